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

void Engine::StartTick() {
    if (stopwatch_.timerId == 0 && view_) stopwatch_.timerId = view_->StartTicks();
}

void Engine::StopTick() {
    if (stopwatch_.timerId != 0) {
        if (view_) view_->StopTicks();
        stopwatch_.timerId = 0;
    }
}

double Engine::Now() {
    return clock_ ? HoursSinceReference(clock_->UtcTime()) : 0.0;
}

void Engine::PauseStopwatch() {
    if (stopwatch_.timerId) {
        if (view_) view_->StopTicks();
        stopwatch_.timerId = 0;
        stopwatch_.state = kStopwatchLap;
    }
}

void Engine::StopwatchStart() {
    if (stopwatch_.state == kStopwatchRunning || stopwatch_.state == kStopwatchCountdown) return;
    StartTick();
    // From Lap the start time is kept, so the display jumps to the full elapsed time.
    if (stopwatch_.state != kStopwatchLap) stopwatch_.start = Now();
    stopwatch_.state = kStopwatchRunning;
}

void Engine::StopwatchStop() {
    if (stopwatch_.state != kStopwatchRunning && stopwatch_.state != kStopwatchCountdown) return;
    StopTick();
    const double now = Now();
    if (stopwatch_.state == kStopwatchRunning) {
        stopwatch_.accumulated = now - stopwatch_.start + stopwatch_.accumulated;
    } else {
        // The time left; a later start counts up from it.
        stopwatch_.accumulated = stopwatch_.accumulated - (now - stopwatch_.start);
    }
    ShowValue(stopwatch_.accumulated);
    CommitEntry();
    stopwatch_.state = kStopwatchStopped;
}

void Engine::StopwatchLap() {
    if (stopwatch_.state != kStopwatchRunning && stopwatch_.state != kStopwatchLap) return;
    StopTick();
    ShowValue(Now() - stopwatch_.start + stopwatch_.accumulated);
    CommitEntry();
    stopwatch_.state = kStopwatchLap;
}

void Engine::StopwatchReset() {
    StopTick();
    stopwatch_.start = 0;
    stopwatch_.accumulated = 0;
    ClearEntry();
    stopwatch_.state = kStopwatchReset;
}

void Engine::StopwatchCountdown() {
    if (stopwatch_.state == kStopwatchCountdown || stopwatch_.state == kStopwatchRunning) return;
    StartTick();
    CommitEntry();
    CommitEntry();
    const double* shown = stack_->Level(stack_->Depth());
    const double remaining = shown ? shown[0] : 0.0;
    stopwatch_.start = Now() + remaining;  // the end time
    stopwatch_.accumulated = 0;
    stopwatch_.state = kStopwatchCountdown;
}

void Engine::ShowClock() {
    const ClockTime t = clock_ ? clock_->LocalTime() : ClockTime{};
    ShowValue(t.hour + t.minute / 60.0 + (t.second + t.milliseconds / 1000.0) / 3600.0);
    StopTick();
    stopwatch_.state = kStopwatchClock;
}

void Engine::StopwatchTick() {
    const double now = Now();
    if (stopwatch_.state != kStopwatchCountdown) {
        ShowValue(now - stopwatch_.start + stopwatch_.accumulated);
        return;
    }
    // The clock tells milliseconds; less than half of one left is the end, whatever the
    // rounding of the two times.
    if (stopwatch_.start - now >= kHalfClockStep) {
        ShowValue(stopwatch_.start - now);
        return;
    }
    ShowValue(0.0);
    if (modes_.errorBeep && view_) view_->Beep();
    StopwatchReset();
}

}  // namespace nbx
