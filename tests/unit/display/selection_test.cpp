// Mouse selection, the context menu and the clipboard.
#include <cstring>
#include <string>

#include "unit/display/display_fixture.h"

namespace nbx::testing {
namespace {

// Drives the display's cell selection with simulated mouse presses, menu choices and command ids,
// then checks the selection, the cells, the entry text and the clipboard. SetUp lays out a 3 x 3
// array holding 1 to 9 row by row, so cell (column, row) is cells[row * 3 + column]. Down and Up
// send left clicks to the window's handler at pixels from X and Y; other tests call the display
// directly. A selection is first column, first row, last column, last row. Message boxes, popups
// and clipboard text collect in platform, so looping tests clear them or look at the latest.
class SelectionTest : public DisplayTest {
protected:
    // A 3 x 3 array of 200 x 30 cells in a 700 x 150 window: cell area (16, 16, 684, 135).
    void SetUp() override {
        // The base fixture comes first, and the array needs its shape before ComputeLayout,
        // because the layout places the cells that X and Y aim at.
        DisplayTest::SetUp();
        Make();
        SetArray(3, 3);
        display->ComputeLayout();
    }
    // Lands 50 pixels inside the column, clear of its edges: column 2 gives 16 + 400 + 50 = 466.
    static int X(int column) { return 16 + column * 200 + 50; }
    // Lands 10 pixels inside a 30 pixel row: row 2 gives 16 + 60 + 10 = 86.
    static int Y(int row) { return 16 + row * 30 + 10; }
    // The left button flag is the default here because the button is held during a press; Up
    // defaults to no flags because it has been let go.
    void Down(int c, int r, unsigned keys = kMkLeft) {
        static_cast<HeadlessWindow*>(display->window())
            ->handler->OnMouseButton(MouseButton::Left, true, keys, X(c), Y(r));
    }
    void Up(int c, int r, unsigned keys = 0) {
        static_cast<HeadlessWindow*>(display->window())
            ->handler->OnMouseButton(MouseButton::Left, false, keys, X(c), Y(r));
    }
    void ExpectSelection(int c0, int r0, int c1, int r1) {
        // The four numbers are compared as stored, so markers such as -1 are checked too and not
        // turned into real cells.
        EXPECT_EQ(display->Selection()[0], c0);
        EXPECT_EQ(display->Selection()[1], r0);
        EXPECT_EQ(display->Selection()[2], c1);
        EXPECT_EQ(display->Selection()[3], r1);
    }
    void Type(const char* keys) {
        // The characters only build up the entry; nothing reaches the cells until CommitEntry or
        // another action that commits.
        for (const char* k = keys; *k; ++k) AddEntryChar(*k);
    }
};

// The corners are sorted separately for columns and rows: pressing at (2, 0) and releasing at (0,
// 2) gives (0, 0) to (2, 2).
TEST_F(SelectionTest, DragSelectsTheRectangleWhateverTheDirection) {
    const struct {
        int downC, downR, upC, upR;
        int c0, r0, c1, r1;
    } cases[] = {
        {0, 0, 2, 1, 0, 0, 2, 1},
        {2, 2, 0, 1, 0, 1, 2, 2},
        {1, 0, 1, 0, 1, 0, 1, 0},
        {2, 0, 0, 2, 0, 0, 2, 2},
    };
    for (const auto& c : cases) {
        Down(c.downC, c.downR);
        Up(c.upC, c.upR);
        ExpectSelection(c.c0, c.r0, c.c1, c.r1);
    }
}

TEST_F(SelectionTest, ShiftClickExtendsFromTheFirstCorner) {
    Down(1, 1);
    Up(1, 1);
    Down(2, 2, kMkLeft | kMkShift);
    Up(2, 2, kMkShift);  // the button going up with Shift does nothing more
    ExpectSelection(1, 1, 2, 2);
    // The fixed corner is still (1, 1), not the (2, 2) of the last Shift click, so the result runs
    // from (0, 0) to (1, 1).
    Down(0, 0, kMkLeft | kMkShift);
    ExpectSelection(0, 0, 1, 1);
}

TEST_F(SelectionTest, LabelStripClickRepaintsButKeepsTheSelection) {
    Down(1, 1);
    Up(1, 1);
    auto* w = static_cast<HeadlessWindow*>(display->window());
    const int before = w->invalidations;
    // The cell area starts at (16, 16), so y = 5 falls in the strip above it and x = 5 in the
    // strip to its left.
    w->handler->OnMouseButton(MouseButton::Left, true, kMkLeft, 100, 5);
    w->handler->OnMouseButton(MouseButton::Left, true, kMkLeft, 5, 60);
    ExpectSelection(1, 1, 1, 1);
    // Exactly one repaint request for each of the two clicks.
    EXPECT_EQ(w->invalidations, before + 2);
}

TEST_F(SelectionTest, ClickBeyondTheLastColumnMakesTheSelectionInvalid) {
    // Columns come first: two columns by three rows, so column 2 no longer exists.
    const int32_t d[2] = {2, 3};
    display->SetArrayDimensions(d, 2);
    Down(2, 1);
    // Only the column is out of range, so both column numbers become -1 while row 1 is kept.
    ExpectSelection(-1, 1, -1, 1);
    EXPECT_FALSE(display->SelectionValid());
}

TEST_F(SelectionTest, ButtonDownCommitsTheEntryIntoTheOldSelection) {
    Down(0, 0);
    Up(0, 0);
    Type("5");
    // The press must commit before it moves the selection. In the other order the 5 would land in
    // cell (2, 2), which is cells[8], and cells[0] would keep its 1.
    Down(2, 2);
    EXPECT_EQ(State(), EntryState::Idle);
    EXPECT_EQ(cells[0], 5);
    EXPECT_EQ(cells[8], 9);
}

TEST_F(SelectionTest, SelectNoneThenCommitChangesNothingAndSelectAllChangesEverything) {
    EXPECT_TRUE(display->OnCommand(kDisplaySelectNone, 0));
    // The first corner (1, 1) lies after the last corner (0, 0), so the range is empty and the
    // commit finds no cell to write.
    ExpectSelection(1, 1, 0, 0);
    Type("7");
    CommitEntry();
    for (int i = 0; i < 9; ++i) EXPECT_EQ(cells[i], i + 1);
    EXPECT_TRUE(display->OnCommand(kDisplaySelectAll, 0));
    // With -1 as the last corner no cell range is named, and the commit then writes the whole
    // array.
    ExpectSelection(1, 1, -1, -1);
    Type("7");
    CommitEntry();
    for (double v : cells) EXPECT_EQ(v, 7);
}

TEST_F(SelectionTest, ContextMenuItemsAndTheirEnabledStates) {
    const struct {
        int32_t selection[4];
        bool cutCopy;
    } cases[] = {
        {{0, 0, 1, 1}, false},    // 2 x 2
        {{1, 2, 1, 2}, true},     // one cell
        {{1, 1, -1, -1}, false},  // not valid
        {{1, 1, 0, 0}, false},    // empty
    };
    for (const auto& c : cases) {
        display->Select({c.selection[0], c.selection[1], c.selection[2], c.selection[3]});
        static_cast<HeadlessWindow*>(display->window())
            ->handler->OnMouseButton(MouseButton::Right, true, kMkRight, 40, 40);
        ASSERT_FALSE(platform.popups.empty());
        const auto& items = platform.popups.back();
        ASSERT_EQ(items.size(), 7u);
        // The ids are plain numbers here, so a changed constant makes the test fail.
        const struct {
            const char* text;
            int command;
            bool enabled;
        } expected[] = {
            {"Cu&t", 303, c.cutCopy},
            {"&Copy\tCtrl+Shift+C", 38, c.cutCopy},
            {"&Paste\tCtrl+Shift+V", 39, true},
            {"Cle&ar\tDelete", 67, true},
            {"", 0, true},
            {"Select A&ll", 301, true},
            {"Select &None", 302, true},
        };
        for (size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(items[i].text, expected[i].text) << i;
            EXPECT_EQ(items[i].command, expected[i].command) << i;
            // Command 0 is the separator, whose enabled state has no meaning.
            if (expected[i].command != 0) {
                EXPECT_EQ(items[i].enabled, expected[i].enabled) << i;
            }
        }
    }
}

TEST_F(SelectionTest, ASingleValueCanBeCopiedAndCutFromTheMenuWithoutASelection) {
    const int32_t one[1] = {1};
    display->SetArrayDimensions(one, 1);
    // A reference to the live cell, so the check after Cut sees the cleared value and not a copy
    // of 42.
    const double& value = SetValue(42);
    // With a single value the selection does not matter: Cut and Copy stay enabled for no valid
    // range, an empty one, and even (0, 0) to (2, 2), which reaches past the only cell.
    const int32_t selections[][4] = {{1, 1, -1, -1}, {0, 0, 0, 0}, {1, 1, 0, 0}, {0, 0, 2, 2}};
    for (const auto& selection : selections) {
        display->Select({selection[0], selection[1], selection[2], selection[3]});
        display->OnRButtonDown(kMkRight, 40, 20);
        ASSERT_FALSE(platform.popups.empty());
        const auto& items = platform.popups.back();
        ASSERT_EQ(items.size(), 7u);
        EXPECT_EQ(items[0].command, kDisplayCut);
        EXPECT_TRUE(items[0].enabled);
        EXPECT_EQ(items[1].command, kDisplayCopy);
        EXPECT_TRUE(items[1].enabled);
    }
    // What the enabled items do: the shown text goes to the clipboard, with no message box.
    display->OnCommand(kDisplaySelectAll, 0);
    // The answer has to be queued before the click, because the popup is shown and its command
    // carried out within OnRButtonDown.
    platform.popupAnswers.push_back(kDisplayCopy);
    display->OnRButtonDown(kMkRight, 40, 20);
    EXPECT_EQ(platform.clipboard.value_or(""), "42.");
    platform.popupAnswers.push_back(kDisplayCut);
    // A new value tells the text put there by Cut from the "42." that Copy left on the clipboard.
    PutValue(7);
    display->OnRButtonDown(kMkRight, 40, 20);
    EXPECT_EQ(platform.clipboard.value_or(""), "7.");
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(SelectionTest, TheChosenMenuCommandIsCarriedOut) {
    platform.popupAnswers.push_back(kDisplaySelectNone);
    display->OnRButtonDown(kMkRight, 40, 40);
    ExpectSelection(1, 1, 0, 0);
    // Dismissed: nothing happens.
    display->OnRButtonDown(kMkRight, 40, 40);
    // The one queued answer was used by the first popup, so the second returned no command.
    ExpectSelection(1, 1, 0, 0);
}

TEST_F(SelectionTest, OtherCommandsAreNotTheDisplays) {
    EXPECT_FALSE(display->OnCommand(kDisplayCornerBoxId, 0));
    EXPECT_FALSE(display->OnCommand(43, 0));
    // The corner box acts through its own click, which gives the same selection as Select All,
    // although OnCommand turns its id down.
    EXPECT_TRUE(platform.Click(Child(kDisplayCornerBoxId)));
    ExpectSelection(1, 1, -1, -1);
}

TEST_F(SelectionTest, CopyOfASingleValueUsesTheDisplayedFormat) {
    const int32_t one[1] = {1};
    display->SetArrayDimensions(one, 1);
    const double& value = SetValue(1234567.891);
    // The current decimal format and digits are passed back unchanged, so this call alters only
    // the last two fields.
    display->SetNumberFormat({display->Format().decimalFormat, display->Format().digits, 1, 0});
    display->SetDecimalFormat(kFixed, 2);
    EXPECT_TRUE(display->OnCommand(kDisplayCopy, 0));
    ASSERT_TRUE(platform.clipboard.has_value());
    EXPECT_EQ(*platform.clipboard, Formatted(value));
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(SelectionTest, CopyWhileTypingPutsTheTypedText) {
    Type("12.50");
    EXPECT_TRUE(display->CopyToClipboard());
    // The clipboard gets the characters as typed, trailing zero included, and the entry is left
    // open and uncommitted.
    EXPECT_EQ(platform.clipboard.value_or(""), "12.50");
    EXPECT_EQ(State(), EntryState::Editing);
}

TEST_F(SelectionTest, CopyFromAnArrayNeedsOneCell) {
    const struct {
        int32_t selection[4];
        bool copies;
    } cases[] = {
        {{1, 1, -1, -1}, false}, {{0, 0, 1, 0}, false},
        {{1, 1, 0, 0}, false},   {{5, 5, 5, 5}, false},  // past the edge
        {{2, 1, 2, 1}, true},
    };
    for (const auto& c : cases) {
        display->Select({c.selection[0], c.selection[1], c.selection[2], c.selection[3]});
        // Both are emptied so that the result of an earlier case cannot satisfy the checks of this
        // one.
        platform.clipboard.reset();
        platform.boxes.clear();
        EXPECT_EQ(display->CopyToClipboard(), c.copies);
        if (c.copies) {
            // Column 2 of row 1 is index 1 * 3 + 2 = 5, which holds 6.
            EXPECT_EQ(platform.clipboard.value_or(""), Formatted(cells[1 * 3 + 2]));
            EXPECT_TRUE(platform.boxes.empty());
        } else {
            EXPECT_FALSE(platform.clipboard.has_value());
            ASSERT_EQ(platform.boxes.size(), 1u);
            EXPECT_EQ(platform.boxes[0].text, "Can only copy from a single cell");
            EXPECT_EQ(platform.boxes[0].caption, "");
            EXPECT_EQ(platform.boxes[0].style, static_cast<unsigned>(kMbIconInformation));
        }
    }
}

TEST_F(SelectionTest, CutCopiesTheCellAndClearsIt) {
    display->Select({1, 0, 1, 0});
    EXPECT_TRUE(display->OnCommand(kDisplayCut, 0));
    EXPECT_EQ(platform.clipboard.value_or(""), Formatted(2));
    // Only the selected cell is zeroed; the neighbours on both sides keep 1 and 3.
    EXPECT_EQ(cells[1], 0);
    EXPECT_EQ(cells[0], 1);
    EXPECT_EQ(cells[2], 3);
    EXPECT_EQ(State(), EntryState::Idle);
}

TEST_F(SelectionTest, CutThatCannotCopyKeepsTheValue) {
    display->Select({1, 0, 1, 0});
    // Cut may clear the cell only after the copy has worked, or the value would be lost from both
    // places.
    platform.clipboardFails = true;
    display->OnCommand(kDisplayCut, 0);
    EXPECT_EQ(cells[1], 2);
    // A multi-cell selection cannot be copied either.
    platform.clipboardFails = false;
    display->OnCommand(kDisplaySelectAll, 0);
    display->OnCommand(kDisplayCut, 0);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(cells[i], i + 1);
}

TEST_F(SelectionTest, ClearPutsZeroIntoTheSelectedCells) {
    // Columns 0 to 1 of rows 1 to 2 are the indexes 3, 4, 6 and 7.
    display->Select({0, 1, 1, 2});
    EXPECT_TRUE(display->OnCommand(kDisplayClear, 0));
    const double expected[9] = {1, 2, 3, 0, 0, 6, 0, 0, 9};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(cells[i], expected[i]) << i;
}

// The entry takes 113 characters at most, so the cases sit on both sides of that limit. A longer
// text is refused and not shortened, since its first 113 digits would be a different value.
TEST_F(SelectionTest, PasteTakesTheTextUpToItsEndOrRefusesItWhole) {
    const struct {
        // A std::string with an explicit length, because the case with a NUL in the middle must
        // keep all 6 of its characters.
        std::string clip;
        bool taken;
        std::string expected;
    } cases[] = {
        {"3.25", true, "3.25"},
        {std::string(113, '9'), true, std::string(113, '9')},
        {std::string(114, '9'), false, "0"},  // cut short it would be another number
        {std::string(200, '9'), false, "0"},
        {"hello %s %n", false, "0"},
        {std::string("12\0 34", 6), true, "12"},  // the text ends at its NUL
        {"", false, "0"},
    };
    int refusals = 0;
    view.onBeep = [&refusals] { ++refusals; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        Refresh();
        // Starting from "0" makes a refusal visible as unchanged text.
        SetEntryText("0");
        platform.clipboard = c.clip;
        const int before = refusals;
        // The command counts as handled even when the text is refused; the refusal shows in the
        // single beep.
        EXPECT_TRUE(display->OnCommand(kDisplayPaste, 0));
        EXPECT_EQ(EntryText(), c.expected);
        EXPECT_EQ(State(), c.taken ? EntryState::Editing : EntryState::Idle);
        EXPECT_EQ(refusals, before + (c.taken ? 0 : 1));
    }
}

TEST_F(SelectionTest, PasteWithNoTextChangesNothing) {
    int refusals = 0;
    view.onBeep = [&refusals] { ++refusals; };
    platform.clipboard.reset();
    // Here the clipboard has no text at all, unlike the empty string above. The direct call
    // reports this with false, and there is one beep as well.
    EXPECT_FALSE(PasteFromClipboard());
    EXPECT_EQ(State(), EntryState::Idle);
    EXPECT_EQ(EntryText(), "0");
    EXPECT_EQ(refusals, 1);
}

TEST_F(SelectionTest, PastedNumberIsParsedAtCommit) {
    display->Select({0, 0, 0, 0});
    platform.clipboard = "42.5";
    PasteFromClipboard();
    // Pasting only fills the entry; the commit turns the characters into 42.5 and writes it to the
    // one selected cell, so cells[1] keeps 2.
    CommitEntry();
    EXPECT_EQ(cells[0], 42.5);
    EXPECT_EQ(cells[1], 2);
}

TEST_F(SelectionTest, SignChangesOnAFullPastedTextStayInTheBuffer) {
    platform.clipboard = std::string(113, '1');
    PasteFromClipboard();
    // A minus sign would be character 114, one more than fits, so the text stays as it is.
    EXPECT_EQ(ChangeEntrySign(), 1);
    EXPECT_EQ(EntryText(), std::string(113, '1'));
    // With its sign this text is 1 + 112 = 113 characters. Removing the sign leaves room to put it
    // back, so both changes work.
    platform.clipboard = "-" + std::string(112, '1');
    PasteFromClipboard();
    ChangeEntrySign();
    EXPECT_EQ(EntryText(), std::string(112, '1'));
    ChangeEntrySign();
    EXPECT_EQ(EntryText(), "-" + std::string(112, '1'));
    // 111 digits and "E1" fill the 113 characters again, so no sign fits, neither in front nor in
    // the exponent.
    platform.clipboard = std::string(111, '1') + "E1";
    PasteFromClipboard();
    ChangeEntrySign();
    EXPECT_EQ(EntryText(), std::string(111, '1') + "E1");
}

}  // namespace
}  // namespace nbx::testing
