// A moment in the calendar, as the clocks give it: what the stopwatch, the clock keys and the
// date constants read.
#pragma once

namespace nbx {

struct CalendarTime {
    int year = 1970;
    int month = 1;
    int dayOfWeek = 4;  // 0 is Sunday
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milliseconds = 0;
};

}  // namespace nbx
