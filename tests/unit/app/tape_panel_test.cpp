// The history tape's panel on a whole headless calculator: the lines it paints and keeps in
// view, selection and recall by mouse and keys, its context menu, where it sits beside or below
// the keypads with the window growing for it, what screen readers hear, and its switch on the
// Layout page and in the window menu kept in the "View" record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/calculator.h"
#include "display/display_window.h"
#include "display/tape_panel.h"
#include "display/view_settings.h"
#include "engine/commands.h"
#include "engine/tape.h"
#include "keypad/keypad_window.h"
#include "keys/accelerators.h"
#include "resources/menu.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

// Right and bottom edges count as outside, so rectangles that merely touch do not overlap: with a
// from 0 to 10 and b from 10 to 20 across, b.left < a.right is 10 < 10 and fails.
bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
// Shared edges are allowed, so a rectangle lies inside itself.
bool Inside(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Looks at the panel from two sides: Panel() is the platform's window, which tells of painting,
// focus and accessible text, and P() is the calculator's own object, which knows the selection and
// the lines in view. Tests act through the platform or the calculator and then check that both
// sides agree.
class TapePanelTest : public testing::CalculatorFixture {
protected:
    // Looked up afresh on each call, because the window comes and goes: null while the panel has
    // not been shown since the start, present but invisible once it has been switched off, and
    // another window after a restart.
    HeadlessWindow* Panel() const { return platform.FindChild(mainWindow, kTapePanelWindowId); }
    TapePanel& P() const { return calc->Panel(); }
    // "1 + 1 = 2", "2 + 1 = 3", ...
    void Calculations(int from, int to) {
        // Digits typed after an equals start a new number, so each turn is a calculation of its
        // own and writes one line.
        for (int i = from; i <= to; ++i) Keys(std::to_string(i) + "+1=");
    }
    // The line that Calculations writes for i. On a tape that began with Calculations(1, n) it
    // stands at index i - 1.
    static std::string LineOf(int i) {
        return std::to_string(i) + " + 1 = " + std::to_string(i + 1);
    }
    std::vector<std::string> PaintedLines() { return PaintedTexts(Panel()); }
    // Reads the engine's tape, where PaintedLines reads what was drawn; comparing the two shows
    // that the panel paints the right stretch of it. The range must lie within the tape.
    std::vector<std::string> TapeLines(int first, int count) const {
        std::vector<std::string> lines;
        for (int i = first; i < first + count; ++i)
            lines.emplace_back(calc->GetEngine().HistoryTape().Line(i));
        return lines;
    }
    // Clicks in the middle of a tape line as the panel shows it.
    void ClickLine(int index) {
        const Rect r = P().LineRect(index);
        // A line scrolled out of view has a rectangle without height. Stopping here keeps the
        // click from landing on some other line.
        ASSERT_GT(r.Height(), 0) << "line " << index << " is not in view";
        platform.ClickAt(Panel(), MouseButton::Left, r.left + 10, (r.top + r.bottom) / 2);
    }
    void DoubleClickLine(int index) {
        const Rect r = P().LineRect(index);
        ASSERT_GT(r.Height(), 0) << "line " << index << " is not in view";
        platform.DoubleClickAt(Panel(), r.left + 10, (r.top + r.bottom) / 2);
    }
    const MenuItem* WindowMenuItem(int command) const {
        // The result points into the menu's own list, so the tests ask again after each switch
        // instead of keeping it.
        for (const MenuItem& m : mainWindow->systemMenu)
            if (m.command == command) return &m;
        return nullptr;
    }
    // The menu bar's View menu item.
    const MenuItem* ViewMenuItem(int command) const {
        // Looks one level down, at the items directly inside each popup of the menu bar.
        for (const MenuItem& popup : mainWindow->menuBar)
            for (const MenuItem& m : popup.children)
                if (m.command == command) return &m;
        return nullptr;
    }
    void Options(SheetScript script) {
        // The script must be queued before the key, because the sheet takes it while the key is
        // being handled. One still in the queue afterwards means that no sheet opened.
        dialogs.sheetScripts.push_back(std::move(script));
        Key(kCmdOptions);
        EXPECT_TRUE(dialogs.sheetScripts.empty()) << "the sheet did not open";
    }
};

TEST_F(TapePanelTest, OffAtFirstTheClassicWindowHasNoPanel) {
    Calculations(1, 3);
    EXPECT_EQ(calc->View().tapeShown, 0);
    // Not merely hidden: no panel window exists until the tape is first shown.
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(mainWindow->ClientRect(), (Rect{0, 0, 234, 328}));
    const MenuItem* item = WindowMenuItem(kCmdHistoryTape);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->checkable);
    EXPECT_FALSE(item->checked);
}

TEST_F(TapePanelTest, PaintsTheLastLinesInOrderWithTheNewestAtTheBottom) {
    Calculations(1, 40);
    // Shown after the calculations, so the panel has to pick up lines that were on the tape before
    // it existed.
    calc->ShowTape(true);
    ASSERT_NE(Panel(), nullptr);
    ASSERT_TRUE(Panel()->visible);
    const int fit = P().LinesInView();
    // More than 3 and fewer than 40 lines must fit, or the checks below would say nothing about
    // scrolling. If 10 fitted, the first shown would be index 30, the line for 31.
    ASSERT_GT(fit, 3);
    ASSERT_LT(fit, 40);
    EXPECT_EQ(P().FirstShown(), 40 - fit);
    const auto calls = platform.Paint(Panel());
    std::vector<std::string> texts;
    const Rect client = Panel()->ClientRect();
    // Carries the bottom of the line before. Each line must start at or below it, which proves the
    // order and that no two overlap, and after the loop it must have reached the panel's bottom
    // edge.
    int lastBottom = 0;
    for (const DrawCall& c : calls) {
        if (c.kind == DrawCall::Fill) {
            EXPECT_EQ(c.colour, calc->Display().BackgroundColour());
        }
        if (c.kind != DrawCall::Text) continue;
        texts.push_back(c.text);
        // The display's family and colour, smaller than the display's own text.
        EXPECT_STREQ(c.font.faceName, calc->Display().DisplayLogFont().faceName);
        // Font heights are negative here, so they are negated to compare sizes.
        EXPECT_LT(-c.font.height, -calc->Display().DisplayLogFont().height);
        EXPECT_EQ(c.colour, calc->Display().AxisTextColour());
        EXPECT_GE(c.rect.top, lastBottom);
        lastBottom = c.rect.bottom;
        // Text must end before the strip that the scroll bar takes at the right.
        EXPECT_LE(c.rect.right, client.right - TapePanel::kScrollBarWidth);
    }
    EXPECT_EQ(texts, TapeLines(40 - fit, fit));
    EXPECT_EQ(texts.back(), LineOf(40));
    EXPECT_EQ(lastBottom, client.bottom);
    // The scroll bar stands at the end of its range.
    Window* bar = P().ScrollBar();
    ASSERT_NE(bar, nullptr);
    // The range counts first lines, not lines: the largest position is the one that puts the
    // newest line at the bottom.
    EXPECT_EQ(bar->ScrollMax(), 40 - fit);
    EXPECT_EQ(bar->ScrollPos(), 40 - fit);
}

TEST_F(TapePanelTest, AShortTapeStandsOnTheBottomEdge) {
    calc->ShowTape(true);
    // An empty tape paints no text at all, not even a placeholder.
    EXPECT_TRUE(PaintedLines().empty());
    Calculations(1, 2);
    // Kept in a variable because the pointers gathered below point into it.
    const auto calls = platform.Paint(Panel());
    std::vector<const DrawCall*> texts;
    for (const DrawCall& c : calls)
        if (c.kind == DrawCall::Text) texts.push_back(&c);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, LineOf(1));
    EXPECT_EQ(texts[1]->text, LineOf(2));
    // Two lines do not fill the panel, and the free space is above them rather than below.
    EXPECT_EQ(texts[1]->rect.bottom, Panel()->ClientRect().bottom);
}

TEST_F(TapePanelTest, ScrollingMovesTheLinesAndANewLineBringsTheNewestBack) {
    Calculations(1, 60);
    calc->ShowTape(true);
    const int fit = P().LinesInView();
    // The first line shown when the newest stands at the bottom, and so the furthest the panel can
    // scroll.
    const int last = 60 - fit;
    struct Step {
        const char* what;
        std::function<void()> act;
        int first;
    };
    Window* bar = P().ScrollBar();
    // Calls the panel's handler as its scroll bar would. The position counts for the dragged
    // thumb; the other codes leave it 0.
    auto scroll = [&](int code, int position = 0) {
        Panel()->handler->OnScroll(true, code, position, bar);
    };
    // The steps run in order, each from where the one before stopped. If 10 lines fitted, last
    // would be 50, a line up gives 49, a page up 39 and three lines down by the wheel 42. The ends
    // are tried twice to show that scrolling stops there.
    const Step steps[] = {
        {"a line up", [&] { scroll(kSbLineUp); }, last - 1},
        {"a page up", [&] { scroll(kSbPageUp); }, last - 1 - fit},
        {"the wheel, three lines down", [&] { platform.Wheel(Panel(), -3); }, last - 1 - fit + 3},
        {"the thumb dragged", [&] { scroll(kSbThumbTrack, 7); }, 7},
        {"the top", [&] { scroll(kSbTop); }, 0},
        {"never above the first line", [&] { scroll(kSbLineUp); }, 0},
        {"the bottom", [&] { scroll(kSbBottom); }, last},
        {"never past the newest", [&] { scroll(kSbPageDown); }, last},
        {"up again, then a new line",
         [&] {
             // From the top, so that the new line has the whole way to bring the view back. With
             // 61 lines the furthest position is one more than before.
             scroll(kSbTop);
             Calculations(61, 61);
         },
         last + 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(P().FirstShown(), s.first);
        EXPECT_EQ(bar->ScrollPos(), s.first);
        // Read again in each step, because the last one adds a line.
        const int count = calc->GetEngine().HistoryTape().Count();
        EXPECT_EQ(PaintedLines(), TapeLines(s.first, std::min(fit, count - s.first)));
    }
    EXPECT_EQ(PaintedLines().back(), LineOf(61));
    // A taller window shows more lines, the newest still at the bottom.
    const Rect outer = mainWindow->WindowRect();
    mainWindow->Move(outer.left, outer.top, outer.Width(), outer.Height() + 200, true);
    // With more lines in view the first one shown has to move back by as many, or the newest would
    // leave the bottom edge: if 20 of the 61 fitted instead of 10, it would go from 51 to 41.
    EXPECT_GT(P().LinesInView(), fit);
    EXPECT_EQ(PaintedLines().back(), LineOf(61));
}

TEST_F(TapePanelTest, AFullTapeKeepsItsNewestInViewAsTheOldestGo) {
    // Filled directly, without a calculation for each line.
    for (int i = 0; i < kTapeLines; ++i)
        calc->GetEngine().HistoryTape().Add("x = " + std::to_string(i));
    calc->ShowTape(true);
    Calculations(1, 2);
    // The count stays at its limit while two old lines make way for two new ones. The panel cannot
    // tell from the count that anything changed, so the painted text is checked as well.
    ASSERT_EQ(calc->GetEngine().HistoryTape().Count(), kTapeLines);
    EXPECT_EQ(P().FirstShown(), kTapeLines - P().LinesInView());
    EXPECT_EQ(PaintedLines().back(), LineOf(2));
}

TEST_F(TapePanelTest, SelectAndRecallByMouseAndKeys) {
    Keys("1/3=");   // line 0: 0.3333333333, its exact value kept
    Keys("2*21=");  // line 1: 42
    Keys("5+5=");   // line 2: 10
    calc->ShowTape(true);
    struct Step {
        const char* what;
        std::function<void()> act;
        // Index of the selected line, -1 for none.
        int selected;
        double top;  // the display's value afterwards
        bool panelHasKeys;
    };
    const Step steps[] = {
        {"a click selects and takes the keys", [&] { ClickLine(1); }, 1, 10, true},
        {"up", [&] { platform.PressKey(Stroke(kVkUp)); }, 0, 10, true},
        {"up at the top stays", [&] { platform.PressKey(Stroke(kVkUp)); }, 0, 10, true},
        {"down", [&] { platform.PressKey(Stroke(kVkDown)); }, 1, 10, true},
        {"end", [&] { platform.PressKey(Stroke(kVkEnd)); }, 2, 10, true},
        {"home", [&] { platform.PressKey(Stroke(kVkHome)); }, 0, 10, true},
        {"enter recalls the exact value and gives the keys back",
         [&] { platform.PressKey(Stroke(kVkReturn)); }, 0, 1.0 / 3.0, false},
        {"enter is equals again; the new line drops the selection",
         [&] {
             // The panel gave the keys back in the step before, so * and 3 go to the calculator
             // and Enter works as its equals: 1/3 × 3 = 1.
             Keys("*3");
             platform.PressKey(Stroke(kVkReturn));
         },
         -1, 1, false},
        {"a double click recalls its line", [&] { DoubleClickLine(1); }, 1, 42, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(P().Selected(), s.selected);
        // Allows for the last bits of the double only. A recall of the rounded text 0.3333333333
        // would still fail.
        EXPECT_DOUBLE_EQ(Top(), s.top);
        EXPECT_EQ(Panel()->HasFocus(), s.panelHasKeys);
    }
    // The recalled value takes part as any other.
    Keys("+8=");
    EXPECT_EQ(Shown(), "50.");
    EXPECT_TRUE(platform.beeps.empty());

    // A calculator key typed while the panel has the keys is the calculator's, and so are the
    // keys after it; Tab and a modifier alone leave them where they are.
    ClickLine(0);
    platform.PressKey(Stroke(0x09));
    platform.PressKey(Stroke(0));
    EXPECT_TRUE(Panel()->HasFocus());
    // The stroke carries the typed character as well as the key code.
    KeyStroke seven = Stroke('7');
    seven.character = '7';
    EXPECT_TRUE(platform.PressKey(seven));
    EXPECT_FALSE(Panel()->HasFocus());
    // No decimal point yet: the digit is an entry still being typed. Enter then ends it and "7."
    // appears, which shows that the second key reached the calculator too.
    EXPECT_EQ(Shown(), "7");
    platform.PressKey(Stroke(kVkReturn));
    EXPECT_EQ(Shown(), "7.");
}

TEST_F(TapePanelTest, LinesWithoutAResultBeepAndLeaveTheDisplay) {
    const std::string noResult = "no result";
    const std::string array = "[3 \xD7 3] T = [3 \xD7 3]";
    // Two kinds of line without a number to recall: one with no equals sign, and one whose result
    // is an array's size.
    calc->GetEngine().HistoryTape().Add(noResult);
    calc->GetEngine().HistoryTape().Add(array);
    calc->ShowTape(true);
    Keys("7");
    for (int line : {0, 1}) {
        SCOPED_TRACE(line);
        // Emptied for each line, so that exactly one beep belongs to each double click.
        platform.beeps.clear();
        DoubleClickLine(line);
        EXPECT_EQ(P().Selected(), line);
        // Still without its decimal point, so the refused recall has not even ended the entry.
        EXPECT_EQ(Shown(), "7");
        EXPECT_EQ(platform.beeps.size(), 1u);
        // Keys stay with the panel: nothing was recalled.
        EXPECT_TRUE(Panel()->HasFocus());
    }
    // While it has the keys the panel says so with a frame; Escape gives them back without
    // recalling.
    auto frameLines = [&] {
        int lines = 0;
        // A comparison adds 1 for each drawn line. The panel draws none but its frame, so four
        // means focus and zero means none.
        for (const DrawCall& c : platform.Paint(Panel())) lines += c.kind == DrawCall::Line;
        return lines;
    };
    EXPECT_EQ(frameLines(), 4);
    platform.PressKey(Stroke(kVkEscape));
    EXPECT_FALSE(Panel()->HasFocus());
    EXPECT_EQ(frameLines(), 0);
    // Up and Down without a focused panel are not the panel's.
    const int selected = P().Selected();
    platform.PressKey(Stroke(kVkUp));
    EXPECT_EQ(P().Selected(), selected);
}

TEST_F(TapePanelTest, RecallIsRefusedInTheErrorState) {
    Keys("2+2=");
    calc->ShowTape(true);
    // Statistics without data: the error state, which only All Clear leaves.
    Commands({kCmdModeStatistics, kCmdMean});
    // The rest means nothing unless the mean without data really led to the error state.
    ASSERT_EQ(calc->GetEngine().Entry().State(), EntryState::Error);
    const std::string shown = Shown();
    // Drops beeps from before, such as one for the error itself, so that the one counted is the
    // refusal's.
    platform.beeps.clear();
    DoubleClickLine(0);
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(platform.beeps.size(), 1u);
    EXPECT_EQ(calc->GetEngine().Entry().State(), EntryState::Error);
    // Refused as a key is: without the error beep, silently.
    calc->GetEngine().SetErrorBeep(false);
    // The first refusal left its beep in the list, which has to be empty for the silence to show.
    platform.beeps.clear();
    DoubleClickLine(0);
    EXPECT_EQ(Shown(), shown);
    EXPECT_TRUE(platform.beeps.empty());
}

TEST_F(TapePanelTest, ContextMenuCopiesALineOrItsResultAndClearsTheTape) {
    Keys("2+3*4=");
    // Text without an equals sign, so this line has no result to copy.
    calc->GetEngine().HistoryTape().Add("hand-written");
    calc->ShowTape(true);
    struct Case {
        const char* what;
        int line;    // the line right-clicked
        int answer;  // the command picked
        bool copyEnabled, resultEnabled;
        const char* clipboard;
    };
    // The order matters, as the clipboard keeps its text from case to case: the dismissed menu
    // must leave what the case before it copied.
    const Case cases[] = {
        {"copy a line", 0, kTapeCopyLine, true, true, "2 + 3 \xD7 4 = 14"},
        {"copy its result", 0, kTapeCopyResult, true, true, "14"},
        {"a line without a result has none to copy", 1, kTapeCopyLine, true, false, "hand-written"},
        {"dismissed", 0, 0, true, true, "hand-written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.popups.clear();
        // Answered in advance, because the menu opens and closes within the click.
        platform.popupAnswers = {c.answer};
        const Rect r = P().LineRect(c.line);
        platform.ClickAt(Panel(), MouseButton::Right, r.left + 5, r.top + 2);
        ASSERT_EQ(platform.popups.size(), 1u);
        const std::vector<MenuItem>& items = platform.popups[0];
        ASSERT_EQ(items.size(), 5u);
        EXPECT_EQ(items[0].text, "&Copy Line");
        EXPECT_EQ(items[1].text, "Copy &Result");
        EXPECT_EQ(items[2].text, "&Edit Line");
        EXPECT_EQ(items[4].text, "C&lear Tape");
        EXPECT_EQ(items[0].enabled, c.copyEnabled);
        EXPECT_EQ(items[1].enabled, c.resultEnabled);
        EXPECT_EQ(items[2].enabled, c.copyEnabled);
        EXPECT_TRUE(items[4].enabled);
        // A right click selects the line it hits, and the selection stays even if the menu is
        // dismissed.
        EXPECT_EQ(P().Selected(), c.line);
        // Reading an empty optional is undefined, so this has to stop the test first.
        ASSERT_TRUE(platform.clipboard.has_value());
        EXPECT_EQ(*platform.clipboard, c.clipboard);
    }
    // A clipboard that refuses the text is not a silent success.
    platform.clipboardFails = true;
    platform.beeps.clear();
    platform.popupAnswers = {kTapeCopyLine};
    platform.ClickAt(Panel(), MouseButton::Right, 5, P().LineRect(0).top + 2);
    EXPECT_EQ(platform.beeps.size(), 1u);
    // Put back so that the rest of the test copies normally.
    platform.clipboardFails = false;

    // The menu key opens it for the selected line.
    ClickLine(0);
    platform.popups.clear();
    // The click before gave the panel the keys; without them the menu key would not be its own.
    platform.PressKey(Stroke(kVkApps));
    ASSERT_EQ(platform.popups.size(), 1u);

    // Clearing asks first; No keeps every line.
    platform.popupAnswers = {kTapeClear};
    platform.boxAnswers = {kIdNo};
    // Near the panel's top, where a tape of two lines, standing on the bottom edge, has none.
    // Clearing does not need a line under the mouse.
    platform.ClickAt(Panel(), MouseButton::Right, 5, 5);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Warning");
    // The question names the number of lines, so it depends on the two put on the tape above.
    EXPECT_EQ(platform.boxes[0].text,
              "Clear the history tape? Its 2 lines will be lost, and the tape is cleared for "
              "every Numbrix window.");
    EXPECT_EQ(platform.boxes[0].style, static_cast<unsigned>(kMbYesNo | kMbIconExclamation));
    EXPECT_EQ(calc->GetEngine().HistoryTape().Count(), 2);
    platform.popupAnswers = {kTapeClear};
    platform.boxAnswers = {kIdYes};
    platform.ClickAt(Panel(), MouseButton::Right, 5, 5);
    EXPECT_EQ(calc->GetEngine().HistoryTape().Count(), 0);
    EXPECT_TRUE(PaintedLines().empty());
    // A selection kept past the clearing would point at a line that is gone.
    EXPECT_EQ(P().Selected(), -1);
    EXPECT_EQ(Panel()->accessibleText, "");
    // Nothing left to copy or clear.
    platform.popups.clear();
    platform.ClickAt(Panel(), MouseButton::Right, 5, 5);
    ASSERT_EQ(platform.popups.size(), 1u);
    EXPECT_FALSE(platform.popups[0][0].enabled);
    EXPECT_FALSE(platform.popups[0][1].enabled);
    EXPECT_FALSE(platform.popups[0][2].enabled);
    EXPECT_FALSE(platform.popups[0][4].enabled);
    // The file is written empty at close, and stays empty.
    Restart();
    const std::string path = data.Path() + "/Ondrel/Numbrix/tape.txt";
    ASSERT_TRUE(FileExists(path));
    // The file has to be rewritten even for an empty tape. If it were left alone, the old lines
    // would come back with the next start.
    EXPECT_TRUE(ReadFile(path).empty());
    EXPECT_EQ(calc->GetEngine().HistoryTape().Count(), 0);
}

TEST_F(TapePanelTest, ScreenReadersHearTheSelectedLineOrTheNewest) {
    calc->ShowTape(true);
    EXPECT_EQ(Panel()->text, "History tape");
    EXPECT_EQ(Panel()->accessibleText, "");
    Calculations(1, 3);
    // With nothing selected the newest line is told; once a line is selected, that one takes its
    // place.
    EXPECT_EQ(Panel()->accessibleText, LineOf(3));
    ClickLine(0);
    EXPECT_EQ(Panel()->accessibleText, LineOf(1));
    platform.PressKey(Stroke(kVkDown));
    EXPECT_EQ(Panel()->accessibleText, LineOf(2));
    // A new line drops the selection and is told.
    Calculations(4, 4);
    EXPECT_EQ(P().Selected(), -1);
    EXPECT_EQ(Panel()->accessibleText, LineOf(4));
}

// A reader reads the panel as a list of the tape's lines, hears of each change, and selects a
// line as a click does.
TEST_F(TapePanelTest, ScreenReadersReadTheLinesAsAListAndSelectOne) {
    calc->ShowTape(true);
    EXPECT_EQ(Panel()->accessibleRole, AccessibleRole::List);
    // Asked through the general window interface, the way the platform would reach any window's
    // list.
    WindowHandler& list = P();
    EXPECT_EQ(list.AccessibleItemCount(), 0);
    // Only growth from here is checked, not a number, so the panel is free to report one change
    // more than once.
    const int told = Panel()->accessibleItemChanges;
    Calculations(1, 3);
    EXPECT_GT(Panel()->accessibleItemChanges, told);
    ASSERT_EQ(list.AccessibleItemCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list.AccessibleItem(i), LineOf(i + 1)) << i;
    // One past the last line and -1 give an empty text instead of reading outside the tape.
    EXPECT_EQ(list.AccessibleItem(3), "");
    EXPECT_EQ(list.AccessibleItem(-1), "");
    EXPECT_EQ(list.AccessibleSelectedItem(), -1);
    const int beforeSelect = Panel()->accessibleItemChanges;
    list.OnAccessibleSelect(1);
    EXPECT_EQ(P().Selected(), 1);
    EXPECT_EQ(list.AccessibleSelectedItem(), 1);
    EXPECT_GT(Panel()->accessibleItemChanges, beforeSelect);
    EXPECT_EQ(Panel()->accessibleText, LineOf(2));
    // A line that is not there selects nothing.
    list.OnAccessibleSelect(7);
    EXPECT_EQ(list.AccessibleSelectedItem(), -1);
}

TEST_F(TapePanelTest, BesideOrBelowTheKeypadsTheWindowGrowsForItAndShrinksBack) {
    struct Case {
        const char* what;
        int32_t orientation;
        bool beside;
    };
    const Case cases[] = {{"vertical keypads: beside them", 0, true},
                          {"horizontal keypads: below them", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calc->Settings().keypadOrientation = c.orientation;
        // Lays the window out in the new orientation first, so that the sizes taken next are those
        // without a panel.
        calc->Layout(kSizeRestored, 0, 0);
        const Rect before = mainWindow->ClientRect();
        std::vector<Rect> keysBefore;
        // Kept in the order Buttons() gives, as the checks below pair old and new rectangles by
        // index.
        for (HeadlessWindow* b : Buttons()) keysBefore.push_back(b->rect);

        calc->ShowTape(true);
        const Rect client = mainWindow->ClientRect();
        // The window grows by 8 more than the panel's own extent: a tape size of 160 makes it 168
        // wider or taller. The other direction must not change.
        const int extent = calc->View().tapeSize + 8;
        if (c.beside) {
            EXPECT_EQ(client.Width(), before.Width() + extent);
            EXPECT_EQ(client.Height(), before.Height());
        } else {
            EXPECT_EQ(client.Height(), before.Height() + extent);
            EXPECT_EQ(client.Width(), before.Width());
        }
        ASSERT_NE(Panel(), nullptr);
        ASSERT_TRUE(Panel()->visible);
        const Rect panel = Panel()->rect;
        EXPECT_TRUE(Inside(client, panel));
        EXPECT_EQ(c.beside ? panel.Width() : panel.Height(), calc->View().tapeSize);
        if (c.beside) {
            EXPECT_GE(panel.left, calc->Display().window()->WindowRect().right);
        } else {
            // Below the keypads the panel runs along the window, so it must take more than half
            // the width.
            EXPECT_GT(panel.Width(), client.Width() / 2);
        }
        // Every key keeps its place and size, fully in the window and clear of the panel.
        const std::vector<HeadlessWindow*> buttons = Buttons();
        // An assertion, because the loop reads keysBefore with the same index and would otherwise
        // run past its end.
        ASSERT_EQ(buttons.size(), keysBefore.size());
        for (size_t i = 0; i < buttons.size(); ++i) {
            // Hidden keys may stand anywhere, so only visible ones are held to the window and the
            // panel.
            if (!buttons[i]->visible) continue;
            EXPECT_TRUE(Inside(client, buttons[i]->rect)) << buttons[i]->text;
            EXPECT_FALSE(Overlap(panel, buttons[i]->rect)) << buttons[i]->text;
            EXPECT_EQ(buttons[i]->rect.Width(), keysBefore[i].Width());
            EXPECT_EQ(buttons[i]->rect.Height(), keysBefore[i].Height());
        }
        EXPECT_FALSE(Overlap(panel, calc->Display().window()->WindowRect()));
        // The user cannot make it smaller than keypads and panel need.
        EXPECT_EQ(mainWindow->minimumClient.x, calc->NeededClientSize().x);
        EXPECT_EQ(mainWindow->minimumClient.y, calc->NeededClientSize().y);
        EXPECT_LE(calc->NeededClientSize().x, client.Width());
        EXPECT_LE(calc->NeededClientSize().y, client.Height());

        calc->ShowTape(false);
        // The growth is taken back to the pixel, so switching the tape on and off leaves no trace
        // in the window or in the keys.
        EXPECT_EQ(mainWindow->ClientRect(), before);
        EXPECT_FALSE(Panel()->visible);
        for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->rect, keysBefore[i]);
    }
}

TEST_F(TapePanelTest, TheScreenHoldsTheWindowAndATooLargePanel) {
    struct Case {
        const char* what;
        int32_t tapeSize;
        Rect window;  // where the window stood
    };
    // In the first case the window ends exactly at 1920. Growing to the right from there would
    // leave the screen, so it has to move left. In the second no position would help, and the
    // panel itself has to give way.
    const Case cases[] = {
        {"at the screen's right edge the window moves back onto it",
         160,
         {1920 - 240, 100, 1920, 100 + 328}},
        {"a panel wider than the screen is cut to what it holds", 4000, {50, 50, 284, 378}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hidden before the size and position are set, so that both cases start from a window
        // without a panel and showing it has to do the growing.
        calc->ShowTape(false);
        calc->View().tapeSize = c.tapeSize;
        mainWindow->Move(c.window.left, c.window.top, c.window.Width(), c.window.Height(), true);
        calc->ShowTape(true);
        const Rect outer = mainWindow->WindowRect();
        EXPECT_TRUE(Inside(platform.desktop, outer))
            << outer.left << "," << outer.top << " " << outer.Width() << "x" << outer.Height();
        for (HeadlessWindow* b : Buttons()) {
            // A panel cut to the screen must not push keys out of the window; hidden ones do not
            // count.
            if (b->visible) {
                EXPECT_TRUE(Inside(mainWindow->ClientRect(), b->rect)) << b->text;
            }
        }
        ASSERT_NE(Panel(), nullptr);
        EXPECT_TRUE(Inside(mainWindow->ClientRect(), Panel()->rect));
    }
}

TEST_F(TapePanelTest, TheLayoutPageAndTheWindowMenuSwitchItAndTheViewRecordKeepsIt) {
    Calculations(1, 2);
    const Rect classic = mainWindow->WindowRect();
    Options([](HeadlessSheet& s) {
        s.ShowPage(2);
        // The page must open with the current state, or the click would switch the tape the wrong
        // way.
        EXPECT_FALSE(s.Page(2)->IsChecked(1042));
        s.Page(2)->Click(1042);
        s.Ok();
    });
    EXPECT_EQ(calc->View().tapeShown, 1);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Panel()->visible);
    // Switched on the Layout page, yet both menus have to show the check mark at once.
    EXPECT_TRUE(WindowMenuItem(kCmdHistoryTape)->checked);
    ASSERT_NE(ViewMenuItem(kCmdHistoryTape), nullptr);
    EXPECT_TRUE(ViewMenuItem(kCmdHistoryTape)->checked);
    const Rect withTape = mainWindow->WindowRect();
    EXPECT_GT(withTape.Width(), classic.Width());

    // The next start shows it at once, in the window as it was left: it does not grow again.
    Restart();
    // Reads the stored record itself, where calc->View() is the running calculator's copy.
    EXPECT_EQ(LoadViewSettings().tapeShown, 1);
    EXPECT_EQ(calc->View().tapeShown, 1);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Panel()->visible);
    // The saved size already includes the panel. Growing again at the start would widen the window
    // with each restart.
    EXPECT_EQ(mainWindow->WindowRect(), withTape);
    EXPECT_TRUE(WindowMenuItem(kCmdHistoryTape)->checked);
    EXPECT_EQ(PaintedLines(), (std::vector<std::string>{LineOf(1), LineOf(2)}));

    // The window menu's item switches it off, and the page agrees.
    mainWindow->handler->OnCommand(kCmdHistoryTape, 0);
    EXPECT_EQ(calc->View().tapeShown, 0);
    EXPECT_FALSE(Panel()->visible);
    EXPECT_FALSE(WindowMenuItem(kCmdHistoryTape)->checked);
    EXPECT_FALSE(ViewMenuItem(kCmdHistoryTape)->checked);
    // The width added before the restart is taken off again, although this run never made the
    // window grow.
    EXPECT_EQ(mainWindow->WindowRect(), classic);
    Options([](HeadlessSheet& s) {
        s.ShowPage(2);
        EXPECT_FALSE(s.Page(2)->IsChecked(1042));
        // Cancelled, so that looking at the page changes nothing.
        s.Cancel();
    });
    Restart();
    EXPECT_EQ(LoadViewSettings().tapeShown, 0);
    // While the calculator ran the panel was only hidden; a start with the tape off does not
    // create it.
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(mainWindow->WindowRect(), classic);
}

TEST_F(TapePanelTest, TheSwitchWorksInTheErrorStateAndTheDisplaysLookFollows) {
    Commands({kCmdModeStatistics, kCmdMean});
    ASSERT_EQ(calc->GetEngine().Entry().State(), EntryState::Error);
    // Most keys wait for All Clear in this state, but this one changes the window and not the
    // calculation.
    Key(kCmdHistoryTape);
    EXPECT_EQ(calc->View().tapeShown, 1);
    // The error and the Statistics mode both have to be left before 2+2= can write a line.
    Commands({kCmdAllClear, kCmdModeDecimal});
    // A new display colour and font reach the panel with the next key.
    calc->Display().SetBackgroundColour(Rgb(10, 20, 30));
    calc->Display().SetDisplayFont(LogFont::Make(-30, 400, "DejaVu Sans Mono"));
    Keys("2+2=");
    const auto calls = platform.Paint(Panel());
    ASSERT_FALSE(calls.empty());
    // The background comes first, since a fill after the text would cover it.
    EXPECT_EQ(calls[0].kind, DrawCall::Fill);
    EXPECT_EQ(calls[0].colour, Rgb(10, 20, 30));
    // Without this the loop would also pass for a panel that painted no text.
    bool sawText = false;
    for (const DrawCall& c : calls) {
        if (c.kind != DrawCall::Text) continue;
        sawText = true;
        EXPECT_STREQ(c.font.faceName, "DejaVu Sans Mono");
        // Two thirds of the display's height: 30 × 2 / 3 = 20.
        EXPECT_EQ(c.font.height, -20);
    }
    EXPECT_TRUE(sawText);
}

}  // namespace
}  // namespace nbx
