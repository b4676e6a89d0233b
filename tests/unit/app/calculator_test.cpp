// The calculator object on the headless back-end: first start, number modes and titles,
// layout, painting, timers, options and shutdown.
#include <gtest/gtest.h>

#include <cstring>

#include "app/calculator.h"
#include "app/main_window.h"
#include "display/display_window.h"
#include "engine/commands.h"
#include "engine/value_stack.h"
#include "files/record.h"
#include "keypad/keypad_window.h"
#include "numtext/number_format.h"
#include "properties/property_database.h"
#include "resources/menu.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

using testing::CalculatorEnvironment;
using testing::CalculatorFixture;

// Each test starts with a running calculator on default settings, in a window of 234 by 328
// pixels. The expected positions below are worked out from that size.
class CalculatorTest : public CalculatorFixture {
protected:
    int Hmain() const {
        return (calc->MainKeys().ButtonHeight() + calc->MainKeys().VSpacing()) * 4;
    }
    std::vector<DrawCall> PaintMain() { return platform.Paint(mainWindow); }
    // Keeps the order of drawing, because the bevel tests pick the lines by index.
    std::vector<DrawCall> Lines(const std::vector<DrawCall>& calls) {
        std::vector<DrawCall> lines;
        for (const DrawCall& c : calls)
            if (c.kind == DrawCall::Line) lines.push_back(c);
        return lines;
    }
};

TEST_F(CalculatorTest, FirstStartWithoutRecordUsesDefaults) {
    // The rectangle holds edges, not sizes: a window at (50, 50), 234 wide and 328 high.
    EXPECT_EQ(mainWindow->WindowRect(), (Rect{50, 50, 50 + 234, 50 + 328}));
    EXPECT_EQ(calc->GetEngine().NumberMode(), kDecimal);
    EXPECT_EQ(calc->GetEngine().Precedence(), kAlgebraic);
    EXPECT_EQ(calc->GetEngine().ErrorBeep(), 1);
    EXPECT_EQ(calc->Settings().commandBar, 0);
    // The menu bar is attached only with the command bar setting, which is 0 here.
    EXPECT_FALSE(mainWindow->menuAttached);
    EXPECT_EQ(calc->Settings().keypadOrientation, 0);
    EXPECT_EQ(calc->Settings().bodyColour, 0x808040u);
    EXPECT_EQ(mainWindow->background, 0x808040u);
    EXPECT_EQ(mainWindow->text, "Numbrix [Dec]");
    EXPECT_EQ(calc->Settings().powerOffSeconds, 300);
    EXPECT_EQ(calc->GetEngine().Base(), 10);
    EXPECT_EQ(std::string(calc->Settings().browserPath), "x-www-browser");
    EXPECT_EQ(calc->StartPage(), "Mode");
    EXPECT_TRUE(mainWindow->visible);
    EXPECT_EQ(Shown(), "0.");
    // The idle timer waits for the first input.
    EXPECT_EQ(calc->IdleTimerId(), 0u);
    EXPECT_TRUE(platform.timers.empty());
}

TEST_F(CalculatorTest, VerticalLayoutStacksTheKeypadsUnderTheDisplay) {
    // A row takes the button's height plus the spacing: 32 * 4 = 128 for the main keypad and 25 *
    // 4 = 100 for the function keypad.
    const int hMain = (30 + 2) * 4;
    const int hFunction = (23 + 2) * 4;
    EXPECT_EQ(calc->MainKeys().OriginX(), 10);
    // The keypads are placed from the bottom up: the main keypad at 328 - 128 - 5 = 195, the
    // function keypad above it at 328 - 128 - 100 - 10 = 90.
    EXPECT_EQ(calc->MainKeys().OriginY(), 328 - hMain - 5);
    EXPECT_EQ(calc->FunctionKeys().OriginX(), 10);
    EXPECT_EQ(calc->FunctionKeys().OriginY(), 328 - hMain - hFunction - 10);
    HeadlessWindow* display = DisplayHandle();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->visible);
    // The display gets what is left over: 328 - 8 - 12 - 100 - 128 = 80, which ends 10 pixels
    // above the function keypad.
    const int bottom = 328 - 8 - 12 - hFunction - hMain;
    EXPECT_EQ(display->rect, (Rect{8, 8, 234 - 8, bottom}));
}

TEST_F(CalculatorTest, HorizontalLayoutPutsTheKeypadsSideBySide) {
    calc->Settings().keypadOrientation = 1;
    // Writing the setting moves nothing by itself, so the layout is run by hand. The zeros are not
    // taken as a size: the results below follow from the window's own.
    calc->Layout(kSizeRestored, 0, 0);
    // Side by side, the taller keypad decides the height, here 128, and both keypads start at the
    // same top edge.
    const int h = std::max((30 + 2) * 4, (23 + 2) * 4);
    EXPECT_EQ(calc->FunctionKeys().OriginX(), 10);
    EXPECT_EQ(calc->FunctionKeys().OriginY(), 328 - h - 5);
    EXPECT_EQ(calc->MainKeys().OriginX(), (33 + 2) * 6 + 15);
    EXPECT_EQ(calc->MainKeys().OriginY(), 328 - h - 5);
    // The 234-pixel window grew to hold the main keypad beside the function keypad.
    const int width = (33 + 2) * 6 + 15 + (40 + 2) * 5 + 10;
    EXPECT_EQ(mainWindow->ClientRect().Width(), width);
    // With one row of keypads the display reaches down to 328 - 8 - 10 - 128 = 182 instead of 80.
    EXPECT_EQ(DisplayHandle()->rect, (Rect{8, 8, width - 8, 328 - 8 - 10 - h}));
}

// Whatever the orientation and the keypads' grids, the window shows both keypads and a line of
// the display: too small, it grows, and it moves back onto the screen when growing pushed it off.
TEST_F(CalculatorTest, TheWindowGrowsToHoldBothKeypads) {
    struct Case {
        const char* what;
        int orientation;
        int mainRows, mainColumns, mainWidth, mainHeight;
        Rect desktop;
        Rect window;  // where the window is before the change
    };
    // The cases make the window too small in different ways. With nine columns the main keypad
    // needs 9 * 42 = 378 pixels against a window of 234. With 36 columns it needs 36 * 62 = 2232,
    // more than the 800-pixel screen, so there the window can only become as large as the screen.
    const Case cases[] = {
        {"default grid, vertical", 0, 4, 5, 40, 30, {0, 0, 1920, 1080}, {50, 50, 284, 378}},
        {"horizontal", 1, 4, 5, 40, 30, {0, 0, 1920, 1080}, {50, 50, 284, 378}},
        {"more rows", 0, 7, 5, 40, 30, {0, 0, 1920, 1080}, {50, 50, 284, 378}},
        {"more columns", 0, 4, 9, 40, 30, {0, 0, 1920, 1080}, {50, 50, 284, 378}},
        {"larger buttons", 0, 4, 5, 90, 70, {0, 0, 1920, 1080}, {50, 50, 284, 378}},
        {"horizontal at the right edge", 1, 4, 5, 40, 30, {0, 0, 800, 600}, {700, 50, 934, 378}},
        {"grown past the bottom", 0, 8, 5, 40, 60, {0, 0, 800, 700}, {10, 400, 244, 728}},
        {"larger than the screen", 0, 6, 36, 60, 60, {0, 0, 800, 600}, {10, 10, 244, 338}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The desktop has to be set before the window moves, because the layout limits the window
        // to it.
        platform.desktop = c.desktop;
        mainWindow->Move(c.window.left, c.window.top, c.window.Width(), c.window.Height(), false);
        calc->Settings().keypadOrientation = c.orientation;
        calc->MainKeys().SetGeometry(c.mainRows, c.mainColumns, c.mainWidth, c.mainHeight, 2, 2);
        calc->Layout(kSizeRestored, 0, 0);

        const KeypadWindow& m = calc->MainKeys();
        const KeypadWindow& f = calc->FunctionKeys();
        const Rect client = mainWindow->ClientRect();
        const Rect outer = mainWindow->WindowRect();
        // The width counts the spacing after the last column too: 10 + 5 * 42 = 220 for the
        // default keypad, so at least 228 pixels are needed with the margin of 8.
        const int mainRight = m.OriginX() + m.Columns() * (m.ButtonWidth() + m.HSpacing());
        const int functionRight = f.OriginX() + f.Columns() * (f.ButtonWidth() + f.HSpacing());
        const Point needed = calc->NeededClientSize();
        EXPECT_GE(needed.x, std::max(mainRight, functionRight) + 8);
        // Each way the window holds what is needed, or is as large as the screen allows.
        if (needed.x <= c.desktop.Width()) {
            EXPECT_GE(client.Width(), needed.x);
            // The layout also sets the window's smallest client size, so that a later resize
            // cannot hide the keypads again.
            EXPECT_EQ(mainWindow->minimumClient.x, needed.x);
        } else {
            EXPECT_EQ(outer.Width(), c.desktop.Width());
            // The smallest size is capped at the screen as well, or it would ask for a window that
            // does not fit.
            EXPECT_EQ(mainWindow->minimumClient.x, c.desktop.Width());
        }
        // Width and height are judged separately, since a window can be too wide for the screen
        // and still fit in height.
        if (needed.y <= c.desktop.Height()) {
            EXPECT_GE(client.Height(), needed.y);
            EXPECT_EQ(mainWindow->minimumClient.y, needed.y);
            // Every button inside the client area, the display at least a line tall.
            EXPECT_GE(f.OriginY(), 0);
            EXPECT_GE(m.OriginY(), 0);
            EXPECT_GE(DisplayHandle()->rect.Height(), 19);
        } else {
            EXPECT_EQ(outer.Height(), c.desktop.Height());
            EXPECT_EQ(mainWindow->minimumClient.y, c.desktop.Height());
        }
        // Never shrunk, and on the screen.
        EXPECT_GE(outer.Width(), std::min(c.window.Width(), c.desktop.Width()));
        EXPECT_GE(outer.Height(), std::min(c.window.Height(), c.desktop.Height()));
        EXPECT_GE(outer.left, c.desktop.left);
        EXPECT_GE(outer.top, c.desktop.top);
        // A window that already stuck out on the right may stay there if it did not grow, so its
        // old edge is allowed too.
        EXPECT_LE(outer.right, std::max(c.desktop.right, c.window.right));
        // Once the window has grown this way, it must be pulled back until its edge is on the
        // screen.
        if (outer.Width() > c.window.Width()) {
            EXPECT_LE(outer.right, c.desktop.right);
        }
        if (outer.Height() > c.window.Height()) {
            EXPECT_LE(outer.bottom, c.desktop.bottom);
        }
        // All cases share one calculator, so the default keypad and orientation are put back
        // before the next window is moved.
        calc->MainKeys().SetGeometry(4, 5, 40, 30, 2, 2);
        calc->Settings().keypadOrientation = 0;
    }
}

TEST_F(CalculatorTest, TheDisplayKeepsAtLeastFortyPixels) {
    // Without the status line, whose room the smallest window adds.
    calc->View().statusLine = 0;
    // For a height of 100 the vertical formula gives 100 - 8 - 12 - 100 - 128 = -148 as the
    // display's bottom, yet it must end at 40. No call of Layout is needed: moving the window is
    // enough.
    mainWindow->Move(0, 0, 234, 100, false);
    EXPECT_EQ(DisplayHandle()->rect.bottom, 40);
    EXPECT_EQ(DisplayHandle()->rect.top, 8);
}

TEST_F(CalculatorTest, LayoutAttachesTheMenuBarWithTheCommandBarSetting) {
    calc->Settings().commandBar = 1;
    calc->Layout(kSizeRestored, 0, 0);
    EXPECT_TRUE(mainWindow->menuAttached);
    // Taking the setting back must detach the bar again, not just leave it as it was.
    calc->Settings().commandBar = 0;
    calc->Layout(kSizeRestored, 0, 0);
    EXPECT_FALSE(mainWindow->menuAttached);
}

TEST_F(CalculatorTest, TitleFollowsTheNumberMode) {
    struct Case {
        int mode;
        int base;
        const char* title;
    };
    // The base appears in the title for kBaseN alone; the other modes get 10 and do not show it.
    const Case cases[] = {
        {kDecimal, 10, "Numbrix [Dec]"},      {kBinary, 10, "Numbrix [Bin]"},
        {kOctal, 10, "Numbrix [Oct]"},        {kHexadecimal, 10, "Numbrix [Hex]"},
        {kBaseN, 7, "Numbrix [Base 7]"},      {kBaseN, 36, "Numbrix [Base 36]"},
        {kStatistics, 10, "Numbrix [Stats]"}, {kFinancial, 10, "Numbrix [Fin]"},
        {kAngle, 10, "Numbrix [Angle]"},      {kTime, 10, "Numbrix [Time]"},
    };
    for (const Case& c : cases) {
        calc->GetEngine().SetNumberMode(c.mode, c.base);
        EXPECT_EQ(mainWindow->text, c.title) << c.mode;
        // One call on the engine has to reach the title, the readout and both keypads, or keys and
        // display would work in different modes.
        EXPECT_EQ(calc->GetEngine().GetReadout().NumberMode(), c.mode);
        EXPECT_EQ(calc->MainKeys().Mode(), c.mode);
        EXPECT_EQ(calc->FunctionKeys().Mode(), c.mode);
    }
}

TEST_F(CalculatorTest, SetNumberModeIgnoresUnknownModesAndBases) {
    // Starts from a mode other than the default, so that a wrong fall back to decimal would be
    // noticed.
    calc->GetEngine().SetNumberMode(kHexadecimal, 10);
    calc->GetEngine().SetNumberMode(9, 10);
    calc->GetEngine().SetNumberMode(-1, 10);
    EXPECT_EQ(calc->GetEngine().NumberMode(), kHexadecimal);
    EXPECT_EQ(mainWindow->text, "Numbrix [Hex]");
    // A base the formatter has no digits for is never taken.
    calc->GetEngine().SetNumberMode(kBaseN, 99);
    EXPECT_EQ(calc->GetEngine().Base(), 10);
    calc->GetEngine().SetNumberMode(kBaseN, 2);
    EXPECT_EQ(calc->GetEngine().Base(), 10);
    EXPECT_EQ(mainWindow->text, "Numbrix [Base 10]");
}

TEST_F(CalculatorTest, AngleAndTimeModesPickTheirPropertyAndUnit) {
    calc->GetEngine().SetNumberMode(kAngle, 10);
    // Stops here when no property was picked, because the next line reads through the pointer.
    ASSERT_NE(calc->GetEngine().Remembered().property, nullptr);
    EXPECT_EQ(calc->GetEngine().Remembered().property->DisplayName(), "angle");
    ASSERT_NE(calc->GetEngine().Remembered().unit, nullptr);
    EXPECT_STREQ(calc->GetEngine().Remembered().unit->Name(), "deg");
    calc->GetEngine().SetNumberMode(kTime, 10);
    EXPECT_EQ(calc->GetEngine().Remembered().property->DisplayName(), "time");
    EXPECT_STREQ(calc->GetEngine().Remembered().unit->Name(), "hr");
}

TEST_F(CalculatorTest, ModeKeysSwitchModeAndTitle) {
    Key(kCmdModeBinary);
    EXPECT_EQ(mainWindow->text, "Numbrix [Bin]");
    Key(kCmdModeDecimal);
    EXPECT_EQ(mainWindow->text, "Numbrix [Dec]");
}

// ---------------------------------------------------------------- painting

TEST_F(CalculatorTest, BevelColoursFollowTheBodyColour) {
    struct Case {
        Colour body;
        Colour dark;
        Colour light;
    };
    // The dark colour halves each channel, rounding down, and the light one doubles it up to 0xFF:
    // 0x808040 gives 0x404020 and 0xFFFF80. 0x0000FF is the exception, where the light colour is
    // white, while 0x0000F0 is still doubled to 0x0000FF.
    const Case cases[] = {
        {0x808040, 0x404020, 0xFFFF80},
        {0x808080, 0x404040, 0xFFFFFF},
        {0x0000FF, 0x00007F, 0xFFFFFF},
        {0x000000, 0x000000, 0x000000},
        {0xF0F0F0, 0x787878, 0xFFFFFF},
        {0x0000F0, 0x000078, 0x0000FF},  // channels differ by 240: doubled, not white
    };
    calc->Settings().bevel = 1;
    for (const Case& c : cases) {
        calc->Settings().bodyColour = c.body;
        const auto lines = Lines(PaintMain());
        // Two rings of four lines. The count is checked first because the loop indexes up to the
        // eighth line.
        ASSERT_EQ(lines.size(), 8u);
        for (int ring = 0; ring < 2; ++ring) {
            // A ring starts with its right and bottom sides, which are dark, and ends with the
            // left and top sides, which are light. That makes the body look raised.
            EXPECT_EQ(lines[4 * ring + 0].colour, c.dark) << std::hex << c.body;
            EXPECT_EQ(lines[4 * ring + 1].colour, c.dark) << std::hex << c.body;
            EXPECT_EQ(lines[4 * ring + 2].colour, c.light) << std::hex << c.body;
            EXPECT_EQ(lines[4 * ring + 3].colour, c.light) << std::hex << c.body;
        }
    }
}

TEST_F(CalculatorTest, BevelIsTwoRaisedRingsInsideTheClientArea) {
    calc->Settings().bevel = 1;
    const auto lines = Lines(PaintMain());
    ASSERT_EQ(lines.size(), 8u);
    // The last pixel column and row inside the client area, 233 and 327.
    const int r = 234 - 1;
    const int b = 328 - 1;
    for (int ring = 0; ring < 2; ++ring) {
        const int i = ring;
        const DrawCall* l = &lines[4 * ring];
        // A ring runs as one path from the top right corner down, to the left, up and back to its
        // start. The second ring lies one pixel further in on every side.
        EXPECT_EQ(l[0].from.x, r - i);
        EXPECT_EQ(l[0].from.y, i);
        EXPECT_EQ(l[0].to.x, r - i);
        EXPECT_EQ(l[0].to.y, b - i);
        EXPECT_EQ(l[1].to.x, i);
        EXPECT_EQ(l[1].to.y, b - i);
        EXPECT_EQ(l[2].to.x, i);
        EXPECT_EQ(l[2].to.y, i);
        EXPECT_EQ(l[3].to.x, r - i);
        EXPECT_EQ(l[3].to.y, i);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(l[k].penWidth, 1);
    }
}

TEST_F(CalculatorTest, NoBevelLeavesTheBackgroundToTheBrush) {
    calc->Settings().bevel = 0;
    RecordingPainter painter(mainWindow->ClientRect());
    // Returns false when it has drawn nothing, and true in the next test, where it draws the icon.
    EXPECT_FALSE(calc->Paint(painter));
    EXPECT_TRUE(painter.calls.empty());
}

TEST_F(CalculatorTest, MinimisedWindowShowsTheIconCentred) {
    // The bevel is switched on to show that a minimised window draws the icon instead of it: one
    // call in all.
    calc->Settings().bevel = 1;
    mainWindow->Show(kSwShowMinimized);
    RecordingPainter painter(mainWindow->ClientRect());
    EXPECT_TRUE(calc->Paint(painter));
    ASSERT_EQ(painter.calls.size(), 1u);
    EXPECT_EQ(painter.calls[0].kind, DrawCall::Icon);
    EXPECT_EQ(painter.calls[0].resourceId, 2);
    // Centred with rounding: (234 - 32 + 1) / 2 = 101 across and (328 - 32 + 1) / 2 = 148 down.
    EXPECT_EQ(painter.calls[0].rect.left, (234 - 32 + 1) / 2);
    EXPECT_EQ(painter.calls[0].rect.top, (328 - 32 + 1) / 2);
}

// ---------------------------------------------------------------- timers and input

TEST_F(CalculatorTest, IdleTimerMinimisesAfterThePeriodWhenAutoPowerOff) {
    calc->Settings().autoPowerOff = 1;
    mainWindow->handler->OnInputActivity();
    EXPECT_EQ(calc->IdleTimerId(), kIdleTimer);
    // The default period is 300 seconds, so one millisecond before 300000 nothing may happen yet.
    platform.AdvanceTime(299999);
    EXPECT_FALSE(mainWindow->minimised);
    platform.AdvanceTime(1);
    EXPECT_TRUE(mainWindow->minimised);
    // The timer ends when it fires and is not armed again until there is new input.
    EXPECT_EQ(calc->IdleTimerId(), 0u);
    EXPECT_TRUE(platform.timers.empty());
}

// The end of the session stops both of the main window's timers before anything is freed.
TEST_F(CalculatorTest, StopEndsTheIdleTimerAndTheStopwatchTick) {
    calc->Settings().autoPowerOff = 1;
    mainWindow->handler->OnInputActivity();
    Key(kCmdStopwatchStart);
    ASSERT_EQ(calc->IdleTimerId(), kIdleTimer);
    ASSERT_NE(calc->GetEngine().Stopwatch().timerId, 0u);
    // Both timers must be running before Stop, or the empty list afterwards would prove nothing.
    ASSERT_EQ(platform.timers.size(), 2u);
    calc->Stop();
    EXPECT_TRUE(platform.timers.empty());
    EXPECT_EQ(calc->IdleTimerId(), 0u);
    EXPECT_EQ(calc->GetEngine().Stopwatch().timerId, 0u);
    // Twice the idle period passes, to show that no stopped timer still fires.
    platform.AdvanceTime(600000);
    EXPECT_FALSE(mainWindow->minimised);
}

TEST_F(CalculatorTest, IdleTimerDoesNothingVisibleWithoutAutoPowerOff) {
    mainWindow->handler->OnInputActivity();
    platform.AdvanceTime(600000);
    EXPECT_FALSE(mainWindow->minimised);
    // The timer was armed and ran out all the same; just the minimising is left out.
    EXPECT_EQ(calc->IdleTimerId(), 0u);
}

TEST_F(CalculatorTest, IdleTimerDoesNotMinimiseWhileADialogIsOpen) {
    calc->Settings().autoPowerOff = 1;
    calc->RestartIdleTimer();
    bool ran = false;
    // The ASCII converter (command 342) stays open while the whole period passes.
    dialogs.dialogScripts.push_back([&](HeadlessDialog& d) {
        ran = true;
        EXPECT_TRUE(calc->DialogOpen());
        platform.AdvanceTime(300000);
        EXPECT_FALSE(mainWindow->minimised);
        d.Click(kIdCancel);
    });
    // The dialog runs inside this call, so the script had to be queued first. The flag checked
    // next proves that the script, with its expectations, was run at all.
    Key(342);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(calc->DialogOpen());
}

TEST_F(CalculatorTest, CommandsDoNotRestartTheIdleTimer) {
    calc->Settings().autoPowerOff = 1;
    calc->RestartIdleTimer();
    platform.AdvanceTime(200000);
    Keys("12+");
    // 200000 + 100000 reaches the full period counted from the first start, so the keys in between
    // did not start it anew.
    platform.AdvanceTime(100000);
    EXPECT_TRUE(mainWindow->minimised);
}

TEST_F(CalculatorTest, InputActivityRestartsTheQuietPeriod) {
    calc->Settings().autoPowerOff = 1;
    calc->RestartIdleTimer();
    platform.AdvanceTime(200000);
    mainWindow->handler->OnMouseButton(MouseButton::Left, true, kMkLeft, 5, 5);
    // 400000 milliseconds since the start but 200000 since the click, so the window stays up. The
    // next 100000 complete the period.
    platform.AdvanceTime(200000);
    EXPECT_FALSE(mainWindow->minimised);
    platform.AdvanceTime(100000);
    EXPECT_TRUE(mainWindow->minimised);
}

TEST_F(CalculatorTest, IdlePeriodIsNeverZeroOrOverflowing) {
    struct Case {
        int32_t seconds;
        unsigned period;
    };
    // Less than one second counts as one, so the timer cannot fire without pause. INT32_MAX
    // seconds would overflow as milliseconds, so the value is held to 2147483 seconds, the most
    // whole seconds that fit a signed 32-bit count of milliseconds.
    const Case cases[] = {{300, 300000}, {0, 1000}, {-5, 1000}, {INT32_MAX, 2147483000u}};
    for (const Case& c : cases) {
        calc->Settings().powerOffSeconds = c.seconds;
        calc->RestartIdleTimer();
        // A restart replaces the running timer; after several rounds there is still just one.
        ASSERT_EQ(platform.timers.size(), 1u);
        EXPECT_EQ(platform.timers[0].period, c.period) << c.seconds;
    }
}

TEST_F(CalculatorTest, AutomaticUpdateIsDueAfterTheInterval) {
    struct Case {
        int32_t autoUpdate;
        int32_t days;
        int64_t sinceLast;
        bool due;
    };
    // The interval has to be exceeded: exactly 28 days is not due, one second more is. An interval
    // of 0 days is due after a second, and without autoUpdate even 100 days are not.
    const Case cases[] = {
        {1, 28, 28 * 86400 + 1, true},
        {1, 28, 28 * 86400, false},
        {0, 28, 100 * 86400, false},
        {1, 0, 1, true},
    };
    for (const Case& c : cases) {
        calc->Settings().autoUpdate = c.autoUpdate;
        calc->Settings().updateIntervalDays = c.days;
        // Counts back from the platform's own clock, so the result does not depend on the real
        // time.
        const int32_t last = static_cast<int32_t>(platform.unixSeconds - c.sinceLast);
        calc->Settings().lastUpdateTime = last;
        // The check is made when the idle timer fires, so the handler is called directly instead
        // of letting time pass, which would move the clock.
        calc->OnTimer(kIdleTimer);
        // A due update stamps the present time, otherwise the old time stays. The stamp is how the
        // test sees whether the update ran.
        EXPECT_EQ(calc->Settings().lastUpdateTime,
                  c.due ? static_cast<int32_t>(platform.unixSeconds) : last)
            << c.sinceLast;
    }
}

TEST_F(CalculatorTest, RightButtonOpensOptionsAndRearmsTheIdleTimer) {
    // No script is queued for the sheet, so it opens and closes within this call, and the dialog
    // flag is already off again below.
    mainWindow->handler->OnMouseButton(MouseButton::Right, true, kMkRight, 20, 20);
    EXPECT_FALSE(calc->DialogOpen());
    EXPECT_EQ(calc->IdleTimerId(), kIdleTimer);
}

TEST_F(CalculatorTest, OptionsFreezeATickingStopwatch) {
    Key(kCmdStopwatchStart);
    ASSERT_NE(calc->GetEngine().Stopwatch().timerId, 0u);
    calc->OpenOptions();
    EXPECT_EQ(calc->GetEngine().Stopwatch().timerId, 0u);
    EXPECT_EQ(calc->GetEngine().Stopwatch().state, 3);
    // Looks at the platform's list as well as the engine's field, since a cleared id alone could
    // leave a timer running. The idle timer may be in the list.
    for (const auto& t : platform.timers) EXPECT_NE(t.id, kStopwatchTimer);
}

TEST_F(CalculatorTest, ALargerDisplayFontChosenInTheOptionsGrowsTheWindow) {
    const int before = mainWindow->ClientRect().Height();
    // A negative height asks for characters of that many pixels, so the display needs at least 90.
    calc->Display().SetDisplayFont(LogFont::Make(-90, 0, "Arial"));
    calc->OpenOptions();
    EXPECT_GT(mainWindow->ClientRect().Height(), before);
    EXPECT_GE(mainWindow->ClientRect().Height(), calc->NeededClientSize().y);
    EXPECT_GE(DisplayHandle()->rect.Height(), 90);
}

TEST_F(CalculatorTest, OptionsCommitTheEntry) {
    Keys("42");
    calc->OpenOptions();
    // The point at the end shows that the typed 42 has become a value, which is also on top of the
    // stack.
    EXPECT_EQ(Shown(), "42.");
    EXPECT_DOUBLE_EQ(Top(), 42.0);
}

// ---------------------------------------------------------------- menus

TEST_F(CalculatorTest, MenuBar103HasEveryItemAndCommand) {
    const std::vector<MenuItem>& bar = mainWindow->menuBar;
    ASSERT_EQ(bar.size(), 4u);
    struct Row {
        size_t popup;
        size_t item;
        const char* text;
        int command;
    };
    // An empty text with command 0 is a separator. The 18 rows match the counts 7, 5, 3 and 3
    // below, so no item goes unchecked.
    const Row rows[] = {
        {0, 0, "&Load Data...", 344},
        {0, 1, "Load &Properties...", 74},
        {0, 2, "", 0},
        {0, 3, "Save Data &As...", 345},
        {0, 4, "&Save Properties...", 75},
        {0, 5, "", 0},
        {0, 6, "&Close", 343},
        {1, 0, "&Undo\tCtrl+Z", 440},
        {1, 1, "&Redo\tCtrl+Shift+Z", 441},
        {1, 2, "", 0},
        {1, 3, "&Copy\tCtrl+Shift+C", 38},
        {1, 4, "&Paste\tCtrl+Shift+V", 39},
        {2, 0, "&Options...\tShift+Alt+M", 116},
        {2, 1, "History &Tape\tCtrl+H", 400},
        {2, 2, "&Expression Line\tCtrl+L", 401},
        {3, 0, "&Contents\tF1", 2},
        {3, 1, "", 0},
        {3, 2, "&About...", 1},
    };
    EXPECT_EQ(bar[0].text, "&File");
    EXPECT_EQ(bar[1].text, "&Edit");
    EXPECT_EQ(bar[2].text, "&View");
    EXPECT_EQ(bar[3].text, "&Help");
    const size_t counts[] = {7, 5, 3, 3};
    for (size_t p = 0; p < 4; ++p) EXPECT_EQ(bar[p].children.size(), counts[p]);
    for (const Row& r : rows) {
        const MenuItem& item = bar[r.popup].children[r.item];
        EXPECT_EQ(item.text, r.text);
        EXPECT_EQ(item.command, r.command) << r.text;
        // Only the history tape and the expression line are switches that can carry a check mark.
        EXPECT_EQ(item.checkable, r.command == 400 || r.command == 401) << r.text;
    }
}

TEST_F(CalculatorTest, WindowMenuGainsItsItemsAboveClose) {
    const std::vector<MenuItem>& menu = mainWindow->systemMenu;
    // The order matters: the added items stand before the window's own Close, whose command 0xF060
    // is the Win32 system command for closing.
    const std::vector<std::pair<std::string, int>> expected = {{"&Undo\tCtrl+Z", 440},
                                                               {"&Redo\tCtrl+Shift+Z", 441},
                                                               {"&Copy\tCtrl+Shift+C", 38},
                                                               {"&Paste\tCtrl+Shift+V", 39},
                                                               {"", 0},
                                                               {"&Help\tF1", 2},
                                                               {"&About...", 1},
                                                               {"&Options...\tShift+Alt+M", 116},
                                                               {"History &Tape\tCtrl+H", 400},
                                                               {"&Expression Line\tCtrl+L", 401},
                                                               {"", 0},
                                                               {"C&lose", 0xF060}};
    // The lengths must agree first, because the loop uses one index for both lists.
    ASSERT_EQ(menu.size(), expected.size());
    for (size_t i = 0; i < menu.size(); ++i) {
        EXPECT_EQ(menu[i].text, expected[i].first);
        EXPECT_EQ(menu[i].command, expected[i].second);
        // Only the switches of the tape and the expression line carry a check mark; both are
        // off at first.
        EXPECT_EQ(menu[i].checkable, expected[i].second == 400 || expected[i].second == 401)
            << menu[i].text;
        EXPECT_FALSE(menu[i].checked) << menu[i].text;
    }
}

TEST_F(CalculatorTest, TheWindowSystemsHelpRequestOpensHelpContents) {
    ASSERT_NE(mainWindow->handler, nullptr);
    mainWindow->handler->OnHelp();
    ASSERT_EQ(platform.openedDocuments.size(), 1u);
    const std::string& file = platform.openedDocuments[0];
    // Compares just the end of the path, as the folder depends on where the test program lies.
    EXPECT_EQ(file.substr(file.size() - std::strlen("/numbrix.htm")), "/numbrix.htm");
}

TEST_F(CalculatorTest, KeyPressesGoThroughTheAcceleratorTable) {
    KeyStroke shiftAltB;
    shiftAltB.virtualKey = 'B';
    shiftAltB.shift = true;
    shiftAltB.alt = true;
    // True means that the key stroke was taken as a shortcut; the title then shows that the right
    // command ran.
    EXPECT_TRUE(platform.PressKey(shiftAltB));
    EXPECT_EQ(mainWindow->text, "Numbrix [Bin]");
}

// ---------------------------------------------------------------- shutdown

TEST_F(CalculatorTest, ClosingWithAPendingSumStoresTheResult) {
    // There is no "=" here: closing has to finish the sum itself, and the file then holds 5 and
    // not 3.
    Keys("2+3");
    Close();
    const auto bytes = ReadFile(WorkPath("default.dat"));
    ASSERT_EQ(bytes.size(), 48u);
    RecordReader r(bytes.data(), bytes.size());
    EXPECT_EQ(r.GetInt32(0), 1);
    // The double takes the last 8 of the 48 bytes, from offset 40 on.
    EXPECT_DOUBLE_EQ(r.GetDouble(40), 5.0);
    // Calculator and window are gone after the close, so neither may be used from here on.
    EXPECT_EQ(app->TheCalculator(), nullptr);
    EXPECT_EQ(app->MainWindow(), nullptr);
    EXPECT_TRUE(platform.quit);
}

TEST_F(CalculatorTest, ShutdownWritesTheFourSettingsRecords) {
    Close();
    // The records have fixed sizes, so a field added to one of them changes its number here. The
    // two keypads share one size.
    EXPECT_EQ(ReadFile(SettingsPath("Mode")).size(), 1176u);
    EXPECT_EQ(ReadFile(SettingsPath("Display")).size(), 372u);
    EXPECT_EQ(ReadFile(SettingsPath("MainKeypad")).size(), 92u);
    EXPECT_EQ(ReadFile(SettingsPath("FunctionKeypad")).size(), 92u);
}

TEST_F(CalculatorTest, FileCloseClosesLikeTheCloseBox) {
    Keys("7*6=");
    Key(kCmdClose);
    // The command only posts the close; the window goes away when the posted messages are
    // processed.
    platform.ProcessPosted();
    EXPECT_EQ(app->TheCalculator(), nullptr);
    // This test closes through the menu command, so it clears the fixture's pointer to the closed
    // window itself.
    mainWindow = nullptr;
    const auto bytes = ReadFile(WorkPath("default.dat"));
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_DOUBLE_EQ(RecordReader(bytes.data(), bytes.size()).GetDouble(40), 42.0);
    EXPECT_EQ(ReadFile(SettingsPath("Mode")).size(), 1176u);
}

TEST_F(CalculatorTest, AnErrorStateSavedByTheDisplayIsClearedAtTheNextStart) {
    const struct {
        EntryState savedState;
        const char* shown;
        double top;
    } cases[] = {
        {EntryState::Idle, "7.", 7},
        {EntryState::Editing, "7.", 7},
        {EntryState::Error, "0.", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.savedState));
        // Clears what the previous case left, in particular its restored state, before the 7 is
        // entered.
        Key(kCmdAllClear);
        Keys("7=");
        if (c.savedState == EntryState::Error) calc->GetEngine().ShowMessage("Parenthesis limit");
        // Forces the state to be saved while leaving the text as it is.
        calc->GetEngine().RestoreEntry(c.savedState, calc->GetEngine().Entry().Text());
        Restart();
        EXPECT_EQ(calc->GetEngine().Entry().State(), EntryState::Idle);
        EXPECT_EQ(calc->GetEngine().Entry().Message(), nullptr);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_DOUBLE_EQ(Top(), c.top);
    }
}

TEST_F(CalculatorTest, SettingsSurviveARestart) {
    Key(kCmdModeHexadecimal);
    calc->GetEngine().SetMemory(3, 2.5);
    // Set without running the layout, so the menu bar seen after the restart was attached from the
    // stored record.
    calc->Settings().commandBar = 1;
    calc->Settings().bevel = 1;
    calc->Settings().bodyColour = 0x123456;
    // The arguments are position and size, so the right and bottom edges become 100 + 300 = 400
    // and 120 + 400 = 520.
    mainWindow->Move(100, 120, 300, 400, false);
    // Hexadecimal: A + B is 10 + 11 = 21, shown as 15. The display after the restart proves that
    // mode and value came back together.
    Keys("A+B=");
    Restart();
    EXPECT_EQ(calc->GetEngine().NumberMode(), kHexadecimal);
    EXPECT_EQ(mainWindow->text, "Numbrix [Hex]");
    EXPECT_DOUBLE_EQ(calc->GetEngine().Memory(3), 2.5);
    EXPECT_TRUE(mainWindow->menuAttached);
    EXPECT_EQ(mainWindow->background, 0x123456u);
    EXPECT_EQ(mainWindow->WindowRect(), (Rect{100, 120, 400, 520}));
    EXPECT_EQ(Shown(), "15");
}

}  // namespace
}  // namespace nbx
