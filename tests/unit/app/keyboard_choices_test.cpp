// The keys beyond the classic table, on a whole calculator pressed through the key translator:
// Ctrl+V pastes; the Layout page's "Ctrl+C copies" moves the hyperbolic cosine to
// Ctrl+Shift+Alt+C, and its tips and the menus' Copy say so; Ctrl+H shows the history tape,
// and the status line names that key until the tape is first shown (both kept in the "View"
// record); in an array the arrows, Home, End and Tab move the selection among the cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display_window.h"
#include "display/status_line.h"
#include "display/view_settings.h"
#include "engine/commands.h"
#include "engine/value_stack.h"
#include "keypad/keypad_window.h"
#include "resources/layout_page_ids.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

constexpr int kLayoutPage = 2;
constexpr int kCtrlCCopiesBox = layout_page_ids::kCtrlCCopies;

KeyStroke Ctrl(char letter, bool shift = false, bool alt = false) {
    KeyStroke k;
    k.virtualKey = static_cast<unsigned>(letter);
    // What a Ctrl chord types without Alt: the control character.
    k.character = alt ? 0u : static_cast<unsigned>(letter - 'A' + 1);
    k.control = true;
    k.shift = shift;
    k.alt = alt;
    return k;
}

class KeyboardChoicesTest : public testing::CalculatorFixture {
protected:
    std::string Status() const { return calc->Status().Text(); }
    void SetCtrlCCopies(bool on) {
        dialogs.sheetScripts.push_back([on](HeadlessSheet& s) {
            s.ShowPage(kLayoutPage);
            if (s.Page(kLayoutPage)->IsChecked(kCtrlCCopiesBox) != on) {
                s.Page(kLayoutPage)->Click(kCtrlCCopiesBox);
            }
            s.Ok();
        });
        Key(kCmdOptions);
        ASSERT_TRUE(dialogs.sheetScripts.empty());
    }
    // The text of the Copy item in the menu bar and in the window menu, each.
    std::vector<std::string> CopyItems() const {
        std::vector<std::string> texts;
        const auto find = [&](const auto& self, const std::vector<MenuItem>& items) -> void {
            for (const MenuItem& item : items) {
                if (item.command == kCmdCopy) texts.push_back(item.text);
                self(self, item.children);
            }
        };
        find(find, mainWindow->menuBar);
        find(find, mainWindow->systemMenu);
        return texts;
    }
    // The tip of the key now showing face, or "(none)".
    std::string TipOf(const std::string& face) {
        HeadlessWindow* button = ButtonWithText(face);
        if (!button) return "(no key)";
        for (const KeypadWindow* k : {&calc->MainKeys(), &calc->FunctionKeys()}) {
            auto* tips = static_cast<HeadlessTooltip*>(k->TooltipControl());
            if (tips && tips->tips.count(button)) return tips->tips[button];
        }
        return "(none)";
    }
};

TEST_F(KeyboardChoicesTest, CtrlVPastes) {
    platform.clipboard = "12.5";
    EXPECT_TRUE(platform.PressKey(Ctrl('V')));
    EXPECT_EQ(Shown(), "12.5");
    Keys("*2=");
    EXPECT_EQ(Top(), 25.0);
}

TEST_F(KeyboardChoicesTest, CtrlCIsTheHyperbolicCosineUntilChosenToCopy) {
    Keys("12");
    EXPECT_TRUE(platform.PressKey(Ctrl('C')));
    EXPECT_NEAR(Top(), 81377.395712, 1e-5);
    EXPECT_FALSE(platform.clipboard.has_value());
    Key(kCmdHyperbolic);
    EXPECT_EQ(TipOf("cosh"), "hyperbolic cosine (Ctrl+C)");

    SetCtrlCCopies(true);
    Key(kCmdAllClear);
    Keys("12");
    EXPECT_TRUE(platform.PressKey(Ctrl('C')));
    EXPECT_EQ(platform.clipboard, "12");
    EXPECT_EQ(Shown(), "12");
    // The cosine keeps its key on the keypad and a chord of its own, which its tip names.
    EXPECT_TRUE(platform.PressKey(Ctrl('C', true, true)));
    EXPECT_NEAR(Top(), 81377.395712, 1e-5);
    Key(kCmdHyperbolic);
    EXPECT_EQ(TipOf("cosh"), "hyperbolic cosine (Ctrl+Shift+Alt+C)");
    Key(kCmdHyperbolic);

    // Kept for the next start.
    Restart();
    EXPECT_EQ(LoadViewSettings().ctrlCCopies, 1);
    Keys("7");
    EXPECT_TRUE(platform.PressKey(Ctrl('C')));
    EXPECT_EQ(platform.clipboard, "7");
    Key(kCmdHyperbolic);
    EXPECT_EQ(TipOf("cosh"), "hyperbolic cosine (Ctrl+Shift+Alt+C)");
    Key(kCmdHyperbolic);

    // And switched off again.
    SetCtrlCCopies(false);
    Key(kCmdAllClear);
    Keys("12");
    EXPECT_TRUE(platform.PressKey(Ctrl('C')));
    EXPECT_NEAR(Top(), 81377.395712, 1e-5);
    Key(kCmdHyperbolic);
    EXPECT_EQ(TipOf("cosh"), "hyperbolic cosine (Ctrl+C)");
}

// The menus name the key that copies: Ctrl+C once it does, Ctrl+Shift+C while it is the
// cosine's.
TEST_F(KeyboardChoicesTest, TheCopyItemsNameTheKeyThatCopies) {
    const std::vector<std::string> shiftC{"&Copy\tCtrl+Shift+C", "&Copy\tCtrl+Shift+C"};
    const std::vector<std::string> ctrlC{"&Copy\tCtrl+C", "&Copy\tCtrl+C"};
    EXPECT_EQ(CopyItems(), shiftC);
    SetCtrlCCopies(true);
    EXPECT_EQ(CopyItems(), ctrlC);
    Restart();
    EXPECT_EQ(CopyItems(), ctrlC);
    SetCtrlCCopies(false);
    EXPECT_EQ(CopyItems(), shiftC);
}

TEST_F(KeyboardChoicesTest, CtrlHShowsTheTapeAndTheStatusLineNamesItUntilThen) {
    EXPECT_EQ(Status(), "RAD  ALG  DEC  Ctrl+H: history");
    EXPECT_NE(calc->Status().Tip().find("Ctrl+H"), std::string::npos);
    Keys("2+3=");
    EXPECT_EQ(Status(), "RAD  ALG  DEC  Ctrl+H: history");
    // A restart before the tape was ever shown names it still.
    Restart();
    EXPECT_EQ(Status(), "RAD  ALG  DEC  Ctrl+H: history");

    EXPECT_TRUE(platform.PressKey(Ctrl('H')));
    EXPECT_EQ(calc->View().tapeShown, 1);
    EXPECT_EQ(Status(), "RAD  ALG  DEC");
    EXPECT_TRUE(platform.PressKey(Ctrl('H')));
    EXPECT_EQ(calc->View().tapeShown, 0);
    EXPECT_EQ(Status(), "RAD  ALG  DEC");

    Restart();
    EXPECT_EQ(LoadViewSettings().tapeUsed, 1);
    EXPECT_EQ(Status(), "RAD  ALG  DEC");
}

TEST_F(KeyboardChoicesTest, ATapeShownFromTheLayoutPageIsFoundToo) {
    dialogs.sheetScripts.push_back([](HeadlessSheet& s) {
        s.ShowPage(kLayoutPage);
        s.Page(kLayoutPage)->Click(1042);  // History Tape
        s.Ok();
    });
    Key(kCmdOptions);
    EXPECT_EQ(calc->View().tapeShown, 1);
    EXPECT_EQ(Status(), "RAD  ALG  DEC");
}

KeyStroke Plain(unsigned key, bool shift = false) {
    KeyStroke k;
    k.virtualKey = key;
    k.shift = shift;
    if (key == kVkTab && !shift) k.character = '\t';
    return k;
}

class CellKeysTest : public testing::CalculatorFixture {
protected:
    // The value becomes columns x rows cells 1, 2, 3 ... in cell order.
    void MakeArray(int columns, int rows) {
        const int32_t dims[kDimensionCount] = {columns, rows, 1, 1, 1, 1, 1, 1, 1, 1};
        ASSERT_TRUE(calc->GetEngine().SetDimensions(dims, kDimensionCount));
        std::vector<double> cells(columns * rows);
        for (int i = 0; i < columns * rows; ++i) cells[i] = i + 1;
        calc->GetEngine().SetTopCellsForTesting(cells.data(), cells.size());
        calc->GetEngine().ShowTop();
    }
    std::vector<int> Selection() const {
        const CellSelection& s = calc->Display().Selection();
        return {s[0], s[1], s[2], s[3]};
    }
    std::string Heard() const { return DisplayHandle()->accessibleText; }
};

TEST_F(CellKeysTest, ArrowsHomeEndAndTabMoveAndShiftExtends) {
    MakeArray(3, 3);
    ASSERT_FALSE(calc->Display().SelectionValid());
    const struct {
        const char* what;
        KeyStroke key;
        std::vector<int> selection;
        const char* heard;  // the cell a screen reader hears
    } steps[] = {
        {"the first press selects the first cell", Plain(kVkRight), {0, 0, 0, 0}, "1."},
        {"right", Plain(kVkRight), {1, 0, 1, 0}, "2."},
        {"down", Plain(kVkDown), {1, 1, 1, 1}, "5."},
        {"end of the row", Plain(kVkEnd), {2, 1, 2, 1}, "6."},
        {"right at the edge stays", Plain(kVkRight), {2, 1, 2, 1}, "6."},
        {"home", Plain(kVkHome), {0, 1, 0, 1}, "4."},
        {"left at the edge stays", Plain(kVkLeft), {0, 1, 0, 1}, "4."},
        {"shift+right extends", Plain(kVkRight, true), {0, 1, 1, 1}, "4."},
        {"shift+end to the row's end", Plain(kVkEnd, true), {0, 1, 2, 1}, "4."},
        {"shift+down", Plain(kVkDown, true), {0, 1, 2, 2}, "4."},
        {"shift+up back again", Plain(kVkUp, true), {0, 1, 2, 1}, "4."},
        {"shift+home to the anchor", Plain(kVkHome, true), {0, 1, 0, 1}, "4."},
        {"shift+left beyond the anchor", Plain(kVkLeft, true), {0, 1, 0, 1}, "4."},
        {"up moves one cell again", Plain(kVkUp), {0, 0, 0, 0}, "1."},
        {"shift+tab at the first cell stays", Plain(kVkTab, true), {0, 0, 0, 0}, "1."},
        {"end", Plain(kVkEnd), {2, 0, 2, 0}, "3."},
        {"tab on to the next row", Plain(kVkTab), {0, 1, 0, 1}, "4."},
        {"shift+tab back to the row before", Plain(kVkTab, true), {2, 0, 2, 0}, "3."},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_TRUE(platform.PressKey(s.key));
        EXPECT_EQ(Selection(), s.selection);
        EXPECT_EQ(Heard(), s.heard);
    }
}

TEST_F(CellKeysTest, ANumberBeingTypedGoesIntoTheCellItWasTypedFor) {
    MakeArray(3, 2);
    platform.PressKey(Plain(kVkRight));
    platform.PressKey(Plain(kVkRight));  // cell (2, 1)
    Keys("42");
    EXPECT_TRUE(platform.PressKey(Plain(kVkDown)));
    EXPECT_EQ(calc->GetEngine().Stack().Level(0)[1], 42.0);
    EXPECT_EQ(calc->GetEngine().Stack().Level(0)[4], 5.0);
    // A selection the mouse made grows from its first corner.
    calc->Display().Select({0, 0, 1, 0});
    EXPECT_TRUE(platform.PressKey(Plain(kVkDown, true)));
    EXPECT_EQ(Selection(), (std::vector<int>{0, 0, 1, 1}));
    // Select None: the keyboard starts at the first cell again.
    calc->Display().OnCommand(kDisplaySelectNone, 0);
    EXPECT_TRUE(platform.PressKey(Plain(kVkDown)));
    EXPECT_EQ(Selection(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(CellKeysTest, TheCellMovedToIsScrolledIntoView) {
    mainWindow->Move(0, 0, 900, 700, true);
    MakeArray(30, 40);
    DisplayWindow& d = calc->Display();
    d.ComputeLayout();
    ASSERT_GT(d.CellArea().Width(), d.CellWidth());
    ASSERT_GT(d.CellArea().Height(), d.CellHeight());
    const auto inView = [&](int column, int row) {
        const int64_t x = int64_t{column} * d.CellWidth() - d.ScrollX();
        const int64_t y = int64_t{row} * d.CellHeight() - d.ScrollY();
        return x >= 0 && x + d.CellWidth() <= d.CellArea().Width() && y >= 0 &&
               y + d.CellHeight() <= d.CellArea().Height();
    };
    platform.PressKey(Plain(kVkEnd));
    platform.PressKey(Plain(kVkEnd));
    EXPECT_EQ(Selection(), (std::vector<int>{29, 0, 29, 0}));
    EXPECT_GT(d.ScrollX(), 0);
    EXPECT_TRUE(inView(29, 0));
    for (int i = 0; i < 30; ++i) platform.PressKey(Plain(kVkDown));
    EXPECT_TRUE(inView(29, 30));
    platform.PressKey(Plain(kVkHome));
    EXPECT_EQ(d.ScrollX(), 0);
    EXPECT_TRUE(inView(0, 30));
    for (int i = 0; i < 30; ++i) platform.PressKey(Plain(kVkUp));
    EXPECT_EQ(d.ScrollY(), 0);
}

TEST_F(CellKeysTest, OutsideArraysTheKeysAreLeftToTheWindow) {
    Keys("7");
    for (const unsigned key : {kVkLeft, kVkRight, kVkUp, kVkDown, kVkHome, kVkEnd, kVkTab}) {
        EXPECT_FALSE(platform.PressKey(Plain(key))) << key;
        EXPECT_FALSE(platform.PressKey(Plain(key, true))) << key;
    }
    EXPECT_EQ(Shown(), "7");
    EXPECT_FALSE(calc->Display().SelectionValid());
}

}  // namespace
}  // namespace nbx
