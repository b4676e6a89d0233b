// Stopwatch, countdown and clock: all times are doubles in hours, which Time mode shows as
// hours, minutes and seconds.
#pragma once

#include <cstdint>

#include "engine/engine.h"

namespace nbx {

enum StopwatchState : int32_t {
    kStopwatchReset = 0,
    kStopwatchRunning = 1,
    kStopwatchStopped = 2,
    kStopwatchLap = 3,  // display frozen at a lap time, measuring goes on
    kStopwatchCountdown = 4,
    kStopwatchClock = 5,
};

constexpr unsigned kStopwatchTickMs = 100;

// The UTC time in hours since 1998-03-10 11:30:59.9168 UTC, computed from the 100-nanosecond
// tick count since 1601 split into two 32-bit words, so that the double keeps its precision.
// Only differences of it are ever shown.
double HoursSinceReference(const ClockTime& utc);

}  // namespace nbx
