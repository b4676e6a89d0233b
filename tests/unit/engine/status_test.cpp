// The status line's text for a table of calculator states: every field, its order, and what
// is left out when it has nothing to say.
#include "engine/status.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/commands.h"
#include "engine/engine.h"
#include "numtext/number_format.h"
#include "properties/factory_database.h"
#include "properties/property_database.h"
#include "unit/support/idle_engine_shell.h"

namespace nbx {
namespace {

// Checks the status line in two halves: the text made from a state filled in by hand, and the
// state an engine reports after real commands. The hand-made states start from a default one with
// its unit set to "deg", and each case changes only the fields it is about. Fields that have
// something to say are joined by two spaces, in a fixed order from the unit to the stopwatch, and
// the others leave no gap. The engine half works on the global property database, which must be
// filled before the engine is used and is emptied at the end.
StatusState Fresh() {
    StatusState s;
    s.SetUnitName("deg");
    return s;
}

TEST(StatusTextTest, EveryFieldInItsOrder) {
    struct Case {
        const char* what;
        void (*change)(StatusState&);
        const char* text;
    };
    // Unit names are put in capitals. Radians and grads have short forms of their own, while
    // another name is cut to eight characters: "revolutions" becomes "REVOLUTI".
    const Case cases[] = {
        {"a fresh start", [](StatusState&) {}, "DEG  ALG  DEC"},
        {"radians", [](StatusState& s) { s.SetUnitName("radians"); }, "RAD  ALG  DEC"},
        {"grads", [](StatusState& s) { s.SetUnitName("gr"); }, "GRAD  ALG  DEC"},
        {"a user's angle unit, cut short", [](StatusState& s) { s.SetUnitName("revolutions"); },
         "REVOLUTI  ALG  DEC"},
        {"time mode shows the time unit",
         [](StatusState& s) {
             // The state has one unit field for all modes, so in time mode whoever fills the state
             // puts the time unit there.
             s.SetUnitName("hr");
             s.numberMode = 8;
         },
         "HR  ALG  TIME"},
        {"no unit known", [](StatusState& s) { s.SetUnitName(""); }, "ALG  DEC"},
        {"as entered", [](StatusState& s) { s.precedence = 0; }, "DEG  AS  DEC"},
        {"RPN", [](StatusState& s) { s.precedence = 2; }, "DEG  RPN  DEC"},
        {"binary", [](StatusState& s) { s.numberMode = 1; }, "DEG  ALG  BIN"},
        {"octal", [](StatusState& s) { s.numberMode = 2; }, "DEG  ALG  OCT"},
        {"hexadecimal", [](StatusState& s) { s.numberMode = 3; }, "DEG  ALG  HEX"},
        {"base 7 with its base",
         [](StatusState& s) {
             // The base belongs in the text with this mode; decimal, octal and the other named
             // modes show only their name.
             s.numberMode = 4;
             s.base = 7;
         },
         "DEG  ALG  BASE 7"},
        {"statistics", [](StatusState& s) { s.numberMode = 5; }, "DEG  ALG  STAT"},
        {"financial", [](StatusState& s) { s.numberMode = 6; }, "DEG  ALG  FIN"},
        {"angle", [](StatusState& s) { s.numberMode = 7; }, "DEG  ALG  ANGLE"},
        {"a memory", [](StatusState& s) { s.memory = true; }, "DEG  ALG  DEC  M"},
        {"statistics count", [](StatusState& s) { s.statisticsCount = 5; }, "DEG  ALG  DEC  n=5"},
        {"a count taken below zero is still shown", [](StatusState& s) { s.statisticsCount = -1; },
         "DEG  ALG  DEC  n=-1"},
        {"shift", [](StatusState& s) { s.shift = true; }, "DEG  ALG  DEC  SHIFT"},
        {"hyp", [](StatusState& s) { s.hyperbolic = true; }, "DEG  ALG  DEC  HYP"},
        {"two open parentheses", [](StatusState& s) { s.openParentheses = 2; },
         "DEG  ALG  DEC  (2"},
        {"stopwatch running", [](StatusState& s) { s.stopwatch = StopwatchMark::Running; },
         "DEG  ALG  DEC  RUN"},
        {"counting down", [](StatusState& s) { s.stopwatch = StopwatchMark::CountingDown; },
         "DEG  ALG  DEC  COUNT"},
        {"everything at once",
         [](StatusState& s) {
             // With every field set at once, this row fixes the order of the whole line, which the
             // rows with one extra field cannot do.
             s.SetUnitName("radians");
             s.precedence = 2;
             s.numberMode = 4;
             s.base = 36;
             s.memory = true;
             s.statisticsCount = 12;
             s.shift = true;
             s.hyperbolic = true;
             s.openParentheses = 3;
             s.stopwatch = StopwatchMark::Running;
         },
         "RAD  RPN  BASE 36  M  n=12  SHIFT  HYP  (3  RUN"},
        {"out-of-range modes say nothing rather than read past the tables",
         [](StatusState& s) {
             s.precedence = 7;
             s.numberMode = -1;
             // A negative parenthesis count is left out, whereas a negative statistics count is
             // shown. With both modes out of range too, only the unit remains.
             s.openParentheses = -2;
         },
         "DEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new state for each row keeps one row's changes out of the next.
        StatusState s = Fresh();
        c.change(s);
        EXPECT_EQ(StatusText(s), c.text);
    }
}

TEST(StatusTextTest, ShortBuffersAreCutAndStayTerminated) {
    StatusState s = Fresh();
    s.numberMode = 4;
    s.base = 36;
    s.memory = true;
    // The lowest int is written as a subtraction because 2147483648 does not fit in an int. With
    // its sign it is the longest count the line can show.
    s.statisticsCount = -2147483647 - 1;
    s.shift = s.hyperbolic = true;
    s.openParentheses = 2147483647;
    s.stopwatch = StopwatchMark::CountingDown;
    const std::string whole = StatusText(s);
    EXPECT_EQ(whole, "DEG  ALG  BASE 36  M  n=-2147483648  SHIFT  HYP  (2147483647  COUNT");
    // Strictly less, because the terminator needs a place in the buffer as well.
    EXPECT_LT(whole.size(), kStatusTextSize);
    // Size 1 has room for the terminator alone, so the length must be 0. Size 12 has room for
    // eleven characters, which ends just inside "BASE 36".
    for (size_t size : {size_t{1}, size_t{2}, size_t{4}, size_t{5}, size_t{12}, size_t{40}}) {
        SCOPED_TRACE(size);
        char out[kStatusTextSize];
        // The filler makes an untouched byte recognisable. Every size tried is below the array's
        // own, so out[size] can be read.
        std::memset(out, 'x', sizeof out);
        const size_t n = FormatStatus(s, out, size);
        EXPECT_LT(n, size);
        EXPECT_EQ(out[n], '\0');
        EXPECT_EQ(std::string(out, n), whole.substr(0, n));
        EXPECT_EQ(out[size], 'x');  // nothing written past the buffer
    }
    // A unit name longer than the state's field is kept cut, never unterminated.
    s.SetUnitName("a-very-long-unit-name-beyond-the-field");
    EXPECT_EQ(s.unitName[StatusState::kUnitNameSize - 1], '\0');
    // Two separating spaces right after eight letters show that the name was cut there and that
    // the next field still follows.
    EXPECT_EQ(StatusText(s).substr(0, 10), "A-VERY-L  ");
}

// The engine's own state, read with nothing but the engine: the one-shot keys as the engine
// holds them (no keypad to ask), open groups, memory, statistics and the stopwatch.
TEST(EngineStatusTest, ReadFromTheEnginesOwnState) {
    BuildFactoryDatabase();
    testing::IdleEngineView view;
    testing::CancelledEngineDialogs dialogs;
    // Both times are one fixed moment, so nothing here depends on the real date or on how long the
    // test runs.
    struct StillClock : EngineClock {
        ClockTime UtcTime() override { return {2024, 3, 2, 5, 0, 0, 0, 0}; }
        ClockTime LocalTime() override { return UtcTime(); }
    } clock;
    // The engine is given pointers to the view, dialogs and clock, so it is declared after them
    // and destroyed before them.
    Engine engine;
    engine.Attach(&view, &dialogs, &clock);
    // The mode is set and everything cleared first, so the text below starts from a known state.
    // Its unit is RAD, not the DEG that the hand-made states use.
    engine.SetNumberMode(kDecimal, 10);
    engine.AllClear();
    EXPECT_EQ(StatusText(engine.Status()), "RAD  ALG  DEC");

    engine.Execute(kCmdShift);
    engine.Execute(kCmdHyperbolic);
    // The hyperbolic key came after the shift key and did not end it: one one-shot key leaves the
    // other standing.
    EXPECT_TRUE(engine.Status().shift);
    EXPECT_TRUE(engine.Status().hyperbolic);
    // Both end with the next command.
    engine.Execute(kCmdDigit1);
    EXPECT_FALSE(engine.Status().shift);
    EXPECT_FALSE(engine.Status().hyperbolic);

    engine.Execute(kCmdPlus);
    engine.Execute(kCmdLeftParen);
    engine.Execute(kCmdLeftParen);
    // The count is of open parentheses only; the plus waiting in front of them is not included.
    EXPECT_EQ(StatusText(engine.Status()), "RAD  ALG  DEC  (2");
    // All Clear also drops the open groups, so the next text has no parenthesis count. The 2 then
    // goes to the memory and, as a single point, to the statistics, which gives M and n=1.
    engine.Execute(kCmdAllClear);
    engine.Execute(kCmdDigit2);
    engine.Execute(kCmdMemoryInput);
    engine.Execute(kCmdEnterData);
    engine.Execute(kCmdStopwatchStart);
    EXPECT_EQ(StatusText(engine.Status()), "RAD  ALG  DEC  M  n=1  RUN");

    // In RPN the levels are the stack, not groups; Angle mode names its unit.
    engine.SetPrecedence(kRpn);
    engine.SetNumberMode(kAngle, 10);
    EXPECT_EQ(engine.Status().openParentheses, 0);
    // Sixteen characters reach just past "ANGLE", so the memory, count and stopwatch fields still
    // set from above are not compared. The unit has changed from RAD to DEG with the mode.
    EXPECT_EQ(StatusText(engine.Status()).substr(0, 16), "DEG  RPN  ANGLE ");
    Database().Clear();
}

}  // namespace
}  // namespace nbx
