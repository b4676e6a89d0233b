// The stopwatch commands and the 100 ms tick that shows the running time.
#include "engine/stopwatch.h"

namespace nbx {
namespace {

// High word of the reference tick count; its low word is 0.
constexpr double kReferenceHighWord = 29183000.0;
// Hours of one unit of the high word: 2^32 ticks of 100 ns.
constexpr double kSecondsPerHighWord = 429.4967296;
constexpr double kHalfClockStep = 0.0005 / 3600.0;  // hours

// Days from 1601-01-01 to the given date of the proleptic Gregorian calendar.
int64_t DaysSince1601(int year, int month, int day) {
    // Shift the year to start in March so the leap day is the last day of the year.
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    const int64_t m = month > 2 ? month - 3 : month + 9;
    const int64_t dayOfYear = (153 * m + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const int64_t daysSince1970 = era * 146097 + dayOfEra - 719468;
    return daysSince1970 + 134774;  // 1601-01-01 is 134774 days before 1970-01-01
}

void StartTick(Engine& c) {
    if (c.stopwatchTimerId == 0 && c.View()) c.stopwatchTimerId = c.View()->StartTicks();
}

void StopTick(Engine& c) {
    if (c.stopwatchTimerId != 0) {
        if (c.View()) c.View()->StopTicks();
        c.stopwatchTimerId = 0;
    }
}

}  // namespace

double HoursSinceReference(const ClockTime& utc) {
    const int64_t days = DaysSince1601(utc.year, utc.month, utc.day);
    const int64_t milliseconds =
        ((days * 24 + utc.hour) * 60 + utc.minute) * 60000 + utc.second * 1000 + utc.milliseconds;
    const uint64_t ticks = static_cast<uint64_t>(milliseconds) * 10000;
    const uint32_t low = static_cast<uint32_t>(ticks);
    const uint32_t high = static_cast<uint32_t>(ticks >> 32);
    // The high word is taken as a signed difference, so a clock before the reference gives a
    // negative time instead of a wrapped one.
    return (low * 1e-7 + (high - kReferenceHighWord) * kSecondsPerHighWord) * (1.0 / 3600.0);
}

double Engine::Now() {
    return clock_ ? HoursSinceReference(clock_->UtcTime()) : 0.0;
}

void Engine::PauseStopwatch() {
    if (stopwatchTimerId) {
        if (view_) view_->StopTicks();
        stopwatchTimerId = 0;
        stopwatchState = kStopwatchLap;
    }
}

void Engine::StopwatchStart() {
    if (stopwatchState == kStopwatchRunning || stopwatchState == kStopwatchCountdown) return;
    StartTick(*this);
    // From Lap the start time is kept, so the display jumps to the full elapsed time.
    if (stopwatchState != kStopwatchLap) stopwatchStart = Now();
    stopwatchState = kStopwatchRunning;
}

void Engine::StopwatchStop() {
    if (stopwatchState != kStopwatchRunning && stopwatchState != kStopwatchCountdown) return;
    StopTick(*this);
    const double now = Now();
    if (stopwatchState == kStopwatchRunning) {
        stopwatchAccumulated = now - stopwatchStart + stopwatchAccumulated;
    } else {
        // The time left; a later start counts up from it.
        stopwatchAccumulated = stopwatchAccumulated - (now - stopwatchStart);
    }
    ShowValue(stopwatchAccumulated);
    CommitEntry();
    stopwatchState = kStopwatchStopped;
}

void Engine::StopwatchLap() {
    if (stopwatchState != kStopwatchRunning && stopwatchState != kStopwatchLap) return;
    StopTick(*this);
    ShowValue(Now() - stopwatchStart + stopwatchAccumulated);
    CommitEntry();
    stopwatchState = kStopwatchLap;
}

void Engine::StopwatchReset() {
    StopTick(*this);
    stopwatchStart = 0;
    stopwatchAccumulated = 0;
    ClearEntry();
    stopwatchState = kStopwatchReset;
}

void Engine::StopwatchCountdown() {
    if (stopwatchState == kStopwatchCountdown || stopwatchState == kStopwatchRunning) return;
    StartTick(*this);
    CommitEntry();
    CommitEntry();
    const double* shown = stack->levels[stack->depth];
    const double remaining = shown ? shown[0] : 0.0;
    stopwatchStart = Now() + remaining;  // the end time
    stopwatchAccumulated = 0;
    stopwatchState = kStopwatchCountdown;
}

void Engine::ShowClock() {
    const ClockTime t = clock_ ? clock_->LocalTime() : ClockTime{};
    ShowValue(t.hour + t.minute / 60.0 + (t.second + t.milliseconds / 1000.0) / 3600.0);
    StopTick(*this);
    stopwatchState = kStopwatchClock;
}

void Engine::StopwatchTick() {
    const double now = Now();
    if (stopwatchState != kStopwatchCountdown) {
        ShowValue(now - stopwatchStart + stopwatchAccumulated);
        return;
    }
    // The clock tells milliseconds; less than half of one left is the end, whatever the
    // rounding of the two times.
    if (stopwatchStart - now >= kHalfClockStep) {
        ShowValue(stopwatchStart - now);
        return;
    }
    ShowValue(0.0);
    if (errorBeep && view_) view_->Beep();
    StopwatchReset();
}

}  // namespace nbx
