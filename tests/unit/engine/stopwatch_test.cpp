// Stopwatch, lap, countdown and clock, driven by the headless clock and its timers.
#include "engine/stopwatch.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/commands.h"
#include "numtext/number_format.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

// Each test presses command keys on a calculator in time mode, moves the headless clock forward
// and then checks the top value, the stopwatch state and the timer list. Times are held in hours,
// so expected values are multiples of one second's share of an hour. Advancing the clock is what
// lets ticks run, so a display that should have moved needs a wait before it is read. The last
// test calls the clock conversion directly, without a calculator.
constexpr double kSecond = 1.0 / 3600.0;  // in hours
// In hours as well: 1e-9 h is 3.6 microseconds, far below the millisecond steps of the clock.
constexpr double kTolerance = 1e-9;

class Stopwatch : public testing::CalculatorFixture {
protected:
    void SetUp() override {
        CalculatorFixture::SetUp();
        // A fatal failure in the base setup only returns from that function, so without this check
        // the key below would be pressed on a calculator that may not exist.
        if (HasFatalFailure()) return;
        // UTC and local time differ by two hours, so a clock reading shows which of them was used.
        platform.utcTime = {2024, 5, 3, 17, 9, 15, 42, 250};
        platform.localTime = {2024, 5, 3, 17, 11, 15, 42, 250};
        Key(kCmdModeTime);
    }
    // The cast cuts to whole milliseconds: 35.9 s becomes 35900, and anything under 0.001 s moves
    // nothing.
    void Wait(double seconds) { platform.AdvanceTime(static_cast<unsigned>(seconds * 1000)); }
    bool Ticking() const {
        for (const auto& t : platform.timers) {
            if (t.id == kStopwatchTimer) return true;
        }
        return false;
    }
    // What the display shows for a time, as Time mode formats it.
    std::string TimeText(double hours) const {
        // The digits, commas and other settings come from the live display, so the expected text
        // follows its current format.
        const DisplayWindow& d = calc->Display();
        char text[kNumberTextSize];
        FormatNumber(text, hours, kTime, d.Format().digits, d.Format().commas,
                     d.Format().decimalFormat, 10, d.Format().signedBase);
        return text;
    }
};

TEST_F(Stopwatch, TicksShowTheRunningTime) {
    Key(kCmdStopwatchStart);
    EXPECT_EQ(calc->GetEngine().Stopwatch().state, kStopwatchRunning);
    EXPECT_TRUE(Ticking());
    Wait(10);
    EXPECT_NEAR(Top(), 10 * kSecond, kTolerance);
    EXPECT_EQ(Shown(), TimeText(10 * kSecond));
}

TEST_F(Stopwatch, LapFreezesAndStartContinuesWithTheFullTime) {
    Key(kCmdStopwatchStart);
    Wait(10);
    Key(kCmdStopwatchLap);
    EXPECT_EQ(calc->GetEngine().Stopwatch().state, kStopwatchLap);
    EXPECT_FALSE(Ticking());
    // Time goes on behind the frozen value, which is why the second lap reads 10 + 5 = 15 s.
    Wait(5);
    EXPECT_NEAR(Top(), 10 * kSecond, kTolerance);
    Key(kCmdStopwatchLap);  // lap again: the current elapsed time
    EXPECT_NEAR(Top(), 15 * kSecond, kTolerance);
    Wait(2);
    Key(kCmdStopwatchStart);
    // A short wait lets a tick refresh the display: 10 + 5 + 2 + 0.1 = 17.1 s.
    Wait(0.1);
    EXPECT_NEAR(Top(), 17.1 * kSecond, kTolerance);
    EXPECT_EQ(calc->GetEngine().Stopwatch().state, kStopwatchRunning);
}

TEST_F(Stopwatch, StopAndStartAccumulate) {
    Key(kCmdStopwatchStart);
    Wait(10);
    Key(kCmdStopwatchStop);
    EXPECT_EQ(calc->GetEngine().Stopwatch().state, kStopwatchStopped);
    EXPECT_NEAR(Top(), 10 * kSecond, kTolerance);
    Wait(30);  // stopped: not counted
    Key(kCmdStopwatchStart);
    Wait(5);
    Key(kCmdStopwatchStop);
    EXPECT_NEAR(Top(), 15 * kSecond, kTolerance);
    EXPECT_EQ(Shown(), TimeText(15 * kSecond));
    EXPECT_EQ(calc->GetEngine().Entry().State(), EntryState::Idle);
}

TEST_F(Stopwatch, CommandsThatDoNotApplyAreIgnored) {
    Key(kCmdStopwatchStop);
    Key(kCmdStopwatchLap);
    EXPECT_EQ(calc->GetEngine().Stopwatch().state, kStopwatchReset);
    Key(kCmdStopwatchStart);
    Wait(3);
    Key(kCmdStopwatchStart);  // running: the start time is kept
    Key(kCmdCountdown);       // running: no countdown
    // 3 + 1 = 4 s; had the second start begun afresh, the display would read 1 s.
    Wait(1);
    EXPECT_NEAR(Top(), 4 * kSecond, kTolerance);
    EXPECT_EQ(calc->GetEngine().Stopwatch().state, kStopwatchRunning);
}

TEST_F(Stopwatch, CountdownEndsAtZeroWithABeep) {
    Commands({kCmdDigit0, kCmdDecimalPoint, kCmdDigit0, kCmdDigit1});  // 0.01 h = 36 s
    Key(kCmdCountdown);
    EXPECT_EQ(calc->GetEngine().Stopwatch().state, kStopwatchCountdown);
    Wait(35.9);
    EXPECT_NEAR(Top(), 0.1 * kSecond, kTolerance);
    EXPECT_TRUE(platform.beeps.empty());
    Wait(0.1);
    // Compared exactly: the end must leave a true zero, not a small remainder or a negative
    // overshoot.
    EXPECT_DOUBLE_EQ(Top(), 0);
    EXPECT_EQ(Shown(), TimeText(0));
    ASSERT_EQ(platform.beeps.size(), 1u);
    EXPECT_EQ(platform.beeps[0], kMbIconInformation);
    EXPECT_EQ(calc->GetEngine().Stopwatch().state, kStopwatchReset);
    EXPECT_FALSE(Ticking());
}

TEST_F(Stopwatch, CountdownEndsSilentlyWithoutErrorBeep) {
    calc->GetEngine().SetErrorBeep(0);
    Commands({kCmdDigit0, kCmdDecimalPoint, kCmdDigit0, kCmdDigit1});
    Key(kCmdCountdown);
    // Runs 4 s past the 36 s end, so only the beep may be missing, not the reset.
    Wait(40);
    EXPECT_TRUE(platform.beeps.empty());
    EXPECT_EQ(calc->GetEngine().Stopwatch().state, kStopwatchReset);
}

TEST_F(Stopwatch, CountdownFromZeroEndsAtTheFirstTick) {
    // Nothing was typed, so the countdown starts from the displayed 0 and a tick ends it.
    Key(kCmdCountdown);
    Wait(0.1);
    EXPECT_EQ(calc->GetEngine().Stopwatch().state, kStopwatchReset);
    EXPECT_EQ(platform.beeps.size(), 1u);
}

TEST_F(Stopwatch, StopDuringCountdownShowsTheTimeLeftAndStartCountsUp) {
    Commands({kCmdDigit0, kCmdDecimalPoint, kCmdDigit0, kCmdDigit1});
    Key(kCmdCountdown);
    Wait(6);
    Key(kCmdStopwatchStop);
    EXPECT_NEAR(Top(), 30 * kSecond, kTolerance);
    EXPECT_EQ(calc->GetEngine().Stopwatch().state, kStopwatchStopped);
    // Counting goes up from the 30 s left, giving 32 s rather than 28.
    Key(kCmdStopwatchStart);
    Wait(2);
    EXPECT_NEAR(Top(), 32 * kSecond, kTolerance);
}

TEST_F(Stopwatch, NowShowsTheLocalTimeOnce) {
    Key(kCmdShowClock);
    const double clock = 11 + 15 / 60.0 + 42.25 / 3600.0;  // 11:15:42.250 local
    EXPECT_NEAR(Top(), clock, kTolerance);
    EXPECT_EQ(calc->GetEngine().Stopwatch().state, kStopwatchClock);
    EXPECT_FALSE(Ticking());
    Wait(5);
    EXPECT_NEAR(Top(), clock, kTolerance);  // not updated
    // A following start measures on from the accumulated time, 0 after a reset.
    Key(kCmdStopwatchStart);
    Wait(2);
    EXPECT_NEAR(Top(), 2 * kSecond, kTolerance);
}

TEST_F(Stopwatch, ResetAndAllClearStopEverything) {
    Key(kCmdStopwatchStart);
    Wait(3);
    Key(kCmdStopwatchReset);
    EXPECT_EQ(calc->GetEngine().Stopwatch().state, kStopwatchReset);
    EXPECT_FALSE(Ticking());
    EXPECT_DOUBLE_EQ(Top(), 0);
    EXPECT_DOUBLE_EQ(calc->GetEngine().Stopwatch().accumulated, 0);
    // Started again so that All Clear meets a running stopwatch with a live timer, not one already
    // reset.
    Key(kCmdStopwatchStart);
    Wait(1);
    Key(kCmdAllClear);
    EXPECT_EQ(calc->GetEngine().Stopwatch().state, kStopwatchReset);
    EXPECT_FALSE(Ticking());
    EXPECT_EQ(calc->GetEngine().Stopwatch().timerId, 0u);
}

// The tolerance is one millisecond in hours, enough for the 0.2 ms between 59.917 and the
// reference's 59.9168. The third field is the weekday and the fourth the day. The leap-day case
// spans February 28 to March 1, 2024, which is 48 hours because of February 29.
TEST(StopwatchClock, CountsHoursFromTheReference) {
    // The reference is 1998-03-10 11:30:59.9168 UTC; clocks tell milliseconds.
    EXPECT_NEAR(HoursSinceReference({1998, 3, 2, 10, 11, 30, 59, 917}), 0, 0.001 / 3600);
    EXPECT_NEAR(HoursSinceReference({1998, 3, 3, 11, 11, 30, 59, 917}), 24, 0.001 / 3600);
    EXPECT_NEAR(HoursSinceReference({1998, 3, 2, 10, 12, 30, 59, 917}), 1, 0.001 / 3600);
    // Before the reference the time is negative, not wrapped.
    EXPECT_NEAR(HoursSinceReference({1998, 3, 1, 9, 11, 30, 59, 917}), -24, 0.001 / 3600);
    // Across a leap day.
    EXPECT_NEAR(HoursSinceReference({2024, 3, 5, 1, 0, 0, 0, 0}) -
                    HoursSinceReference({2024, 2, 3, 28, 0, 0, 0, 0}),
                48, 1e-6);
}

}  // namespace
}  // namespace nbx
