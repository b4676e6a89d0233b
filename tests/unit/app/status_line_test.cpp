// The status line on a whole headless calculator: what it says after each key, where it sits
// in the display's window, what it paints and tells screen readers, and the Layout page's
// switch kept in the "View" record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/calculator.h"
#include "display/display_window.h"
#include "display/status_line.h"
#include "display/view_settings.h"
#include "engine/commands.h"
#include "numtext/number_format.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

// Each test drives the whole calculator by keys or settings and reads the line two ways: Status()
// for the text the calculator holds, StatusHandle() for the child window's place, visibility and
// accessible text.
class StatusLineTest : public testing::CalculatorFixture {
protected:
    void SetUp() override {
        CalculatorFixture::SetUp();
        // A fatal failure in the base SetUp only returns to here, so without this check the lines
        // below would use a calculator that may not exist.
        if (HasFatalFailure()) return;
        // The tape's key, named until the tape is first shown, has a test of its own.
        calc->View().tapeUsed = 1;
        // The flag was written straight into the settings, so the view has to be refreshed before
        // a test reads the line.
        calc->UpdateView();
    }
    // Looked up afresh on every call, so tests can go on using it after Restart().
    HeadlessWindow* StatusHandle() const {
        return platform.FindChild(DisplayHandle(), kStatusLineWindowId);
    }
    std::string Status() const { return calc->Status().Text(); }
    // The script is queued before the key because the sheet takes it while the key is being
    // handled; a script still queued afterwards means that no sheet ran it.
    void Options(SheetScript script) {
        dialogs.sheetScripts.push_back(std::move(script));
        Key(116);
        EXPECT_TRUE(dialogs.sheetScripts.empty()) << "the sheet did not open";
    }
};

TEST_F(StatusLineTest, FollowsEveryKey) {
    struct Step {
        const char* what;
        // Aggregate initialization keeps each list's backing array alive as long as steps. Filling
        // a container with these rows instead would leave the lists dangling.
        std::initializer_list<int> keys;
        const char* status;
    };
    // The rows are one session, not separate cases: each starts from the state the row before
    // left. The M from "a memory" therefore stays to the end, and a row added or moved changes
    // what later rows must expect.
    const Step steps[] = {
        {"a fresh start counts angles in radians", {}, "RAD  ALG  DEC"},
        {"shift latched", {kCmdShift}, "RAD  ALG  DEC  SHIFT"},
        {"shift ends with the next key", {'2'}, "RAD  ALG  DEC"},
        {"hyp latched", {kCmdHyperbolic}, "RAD  ALG  DEC  HYP"},
        {"two groups open", {kCmdAllClear, 227, '2', '+', 227}, "RAD  ALG  DEC  (2"},
        {"one closed", {'3', 226}, "RAD  ALG  DEC  (1"},
        {"equals closes the rest", {'='}, "RAD  ALG  DEC"},
        {"a memory", {'5', kCmdMemoryInput}, "RAD  ALG  DEC  M"},
        {"hexadecimal", {kCmdModeHexadecimal}, "RAD  ALG  HEX  M"},
        {"statistics, two data",
         {kCmdModeStatistics, '4', kCmdEnterData, '6', kCmdEnterData},
         "RAD  ALG  STAT  M  n=2"},
        {"statistics cleared", {kCmdStatisticsClear}, "RAD  ALG  STAT  M"},
        {"time mode shows the time unit", {kCmdModeTime}, "HR  ALG  TIME  M"},
        {"the stopwatch runs", {kCmdStopwatchStart}, "HR  ALG  TIME  M  RUN"},
        {"and stops", {kCmdStopwatchStop}, "HR  ALG  TIME  M"},
        {"counting down", {'1', kCmdCountdown}, "HR  ALG  TIME  M  COUNT"},
        {"decimal again", {kCmdStopwatchStop, kCmdModeDecimal}, "RAD  ALG  DEC  M"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        for (int k : s.keys) Key(k);
        EXPECT_EQ(Status(), s.status);
        // Screen readers hear what the line shows.
        ASSERT_NE(StatusHandle(), nullptr);
        EXPECT_EQ(StatusHandle()->accessibleText, s.status);
    }
}

TEST_F(StatusLineTest, RpnAndBaseNAreShownAndRpnLevelsAreNotParentheses) {
    calc->GetEngine().SetPrecedence(kRpn);
    calc->GetEngine().SetNumberMode(kBaseN, 7);
    EXPECT_EQ(Status(), "RAD  RPN  BASE 7");
    // If levels counted as open groups, a "(" with a number would follow BASE 7, as it does for
    // the two groups in FollowsEveryKey.
    Keys("2=3=4=");
    EXPECT_EQ(Status(), "RAD  RPN  BASE 7");
}

TEST_F(StatusLineTest, SitsAtTheBottomOfTheDisplayAndPaintsInItsLook) {
    HeadlessWindow* status = StatusHandle();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->visible);
    const Rect display = DisplayHandle()->ClientRect();
    EXPECT_EQ(status->rect.bottom, display.bottom);
    EXPECT_EQ(status->rect.left, 0);
    EXPECT_EQ(status->rect.right, display.right);
    EXPECT_EQ(status->rect.Height(), calc->Status().LineHeight());
    // The cells keep the rest of the window.
    EXPECT_EQ(calc->Display().ReservedBottom(), status->rect.Height());
    // Not an equality: the cells may end above the line, but must not reach into it.
    EXPECT_LE(calc->Display().CellArea().bottom, status->rect.top);

    const auto calls = platform.Paint(status);
    bool drewText = false;
    for (const DrawCall& c : calls) {
        if (c.kind == DrawCall::Fill) {
            EXPECT_EQ(c.colour, calc->Display().BackgroundColour());
        }
        if (c.kind != DrawCall::Text) continue;
        drewText = true;
        // Checked on every text call, so the line has to be drawn as one string, not field by
        // field.
        EXPECT_EQ(c.text, "RAD  ALG  DEC");
        EXPECT_EQ(c.colour, calc->Display().AxisTextColour());
        EXPECT_STREQ(c.font.faceName, calc->Display().DisplayLogFont().faceName);
        // Font heights are negative here, so both are negated to compare sizes: -12 against -40
        // becomes 12 < 40, the status line's being the smaller.
        EXPECT_LT(-c.font.height, -calc->Display().DisplayLogFont().height);
    }
    // Without this, a paint that drew no text would pass, since the loop's checks would never run.
    EXPECT_TRUE(drewText);
}

TEST_F(StatusLineTest, TheLayoutPageSwitchesItAndTheViewRecordKeepsIt) {
    // Kept for the last check: switching the line off and on again, with a restart between, must
    // bring the cells back to exactly this edge.
    const int cellsBottom = calc->Display().CellArea().bottom;
    Options([](HeadlessSheet& s) {
        s.ShowPage(2);
        EXPECT_TRUE(s.Page(2)->IsChecked(1041));
        s.Page(2)->Click(1041);
        s.Ok();
    });
    EXPECT_EQ(calc->View().statusLine, 0);
    EXPECT_FALSE(StatusHandle()->visible);
    EXPECT_EQ(calc->Display().ReservedBottom(), 0);
    EXPECT_GT(calc->Display().CellArea().bottom, cellsBottom);

    Restart();
    // Read from the record itself, apart from the calculator's own copy below, so a failure tells
    // a setting not saved from one not applied.
    EXPECT_EQ(LoadViewSettings().statusLine, 0);
    EXPECT_EQ(calc->View().statusLine, 0);
    EXPECT_FALSE(StatusHandle()->visible);
    Options([](HeadlessSheet& s) {
        s.ShowPage(2);
        EXPECT_FALSE(s.Page(2)->IsChecked(1041));
        // The click toggles, so the unchecked state is asserted first; otherwise this could switch
        // the line off again.
        s.Page(2)->Click(1041);
        s.Ok();
    });
    EXPECT_TRUE(StatusHandle()->visible);
    EXPECT_EQ(calc->Display().CellArea().bottom, cellsBottom);
}

TEST_F(StatusLineTest, HiddenItFollowsNoKeyAndShownAgainItTellsTheStateOfNow) {
    calc->View().statusLine = 0;
    calc->Layout(kSizeRestored, 0, 0);
    const std::string before = Status();
    // Counted after the layout that hides the line, so any repaint from the hiding itself is not
    // held against the keys below.
    const int paints = StatusHandle()->invalidations;
    const std::string told = StatusHandle()->accessibleText;
    Commands({kCmdModeHexadecimal, kCmdMemoryInput, kCmdShift});
    calc->Display().SetBackgroundColour(Rgb(1, 2, 3));
    // Hidden, it neither repaints nor tells screen readers anything.
    EXPECT_EQ(Status(), before);
    EXPECT_EQ(StatusHandle()->invalidations, paints);
    EXPECT_EQ(StatusHandle()->accessibleText, told);
    calc->View().statusLine = 1;
    calc->Layout(kSizeRestored, 0, 0);
    EXPECT_TRUE(StatusHandle()->visible);
    // No M, although kCmdMemoryInput was sent: no number had been typed before it, unlike the 5 in
    // FollowsEveryKey.
    EXPECT_EQ(Status(), "RAD  ALG  HEX  SHIFT");
    EXPECT_EQ(StatusHandle()->accessibleText, "RAD  ALG  HEX  SHIFT");
    // The colour was changed while the line was hidden, so showing it must also pick up the
    // display's present look.
    EXPECT_EQ(StatusHandle()->background, Rgb(1, 2, 3));
}

// The smallest window holds the keypads, a line of the value and the status line, in both
// arrangements; switched off, the line gives its height back.
TEST_F(StatusLineTest, AWindowAtItsSmallestShowsTheValueAndTheStatusLine) {
    for (int orientation : {0, 1}) {
        SCOPED_TRACE(orientation == 0 ? "Vertical" : "Horizontal");
        calc->Settings().keypadOrientation = orientation;
        // Set again on each pass, because the pass before ended with the line switched off.
        calc->View().statusLine = 1;
        // Far less than the window allows, so it stops at its minimum size, which the next line
        // reads back.
        mainWindow->Move(0, 0, 50, 50, false);
        const Rect smallest = mainWindow->ClientRect();
        EXPECT_TRUE(StatusHandle()->visible);
        EXPECT_EQ(calc->Display().ReservedBottom(), calc->Status().LineHeight());
        EXPECT_EQ(StatusHandle()->rect.Height(), calc->Status().LineHeight());
        // The value's text fits above it.
        EXPECT_GE(calc->Display().CellArea().Height(),
                  std::abs(calc->Display().DisplayLogFont().height));
        EXPECT_LE(calc->Display().CellArea().bottom, StatusHandle()->rect.top);

        calc->View().statusLine = 0;
        // The same request again: the minimum is worked out anew from the current settings, and
        // must now be smaller by just the line's height.
        mainWindow->Move(0, 0, 50, 50, false);
        EXPECT_EQ(mainWindow->ClientRect().Height(),
                  smallest.Height() - calc->Status().LineHeight());
        EXPECT_FALSE(StatusHandle()->visible);
    }
}

// On a screen too small for the whole minimum, the value's line comes first.
TEST_F(StatusLineTest, OnAScreenTooSmallTheValueLineComesFirst) {
    const Rect client = mainWindow->ClientRect();
    const Rect outer = mainWindow->WindowRect();
    // Outer less client height is what the frame takes, so this screen leaves a client height of
    // 100: with 400 outer and 350 client, the desktop is 150 high.
    platform.desktop = {0, 0, outer.Width(), outer.Height() - client.Height() + 100};
    mainWindow->Move(0, 0, 50, 50, false);
    // The setting is still on; the line gives way only for lack of room, and must then reserve
    // nothing below the cells.
    EXPECT_FALSE(StatusHandle()->visible);
    EXPECT_EQ(calc->Display().ReservedBottom(), 0);
}

}  // namespace
}  // namespace nbx
