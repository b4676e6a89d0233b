// The engine writes the history tape itself, with no shell: the lines come from the commands,
// the readout's texts and the names the shell gives the keys; the calculation typed so far is
// the line the tape is making.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/commands.h"
#include "engine/engine.h"
#include "keys/key_faces.h"
#include "numtext/number_format.h"
#include "properties/factory_database.h"
#include "properties/property_database.h"
#include "unit/support/idle_engine_shell.h"

namespace nbx {
namespace {

std::string_view TestNames(int command) {
    switch (command) {
        case kCmdPlus:
            return "+";
        case kCmdMultiply:
            return "\xD7";
        case kCmdSquareRoot:
            return "sqrt";
        case kCmdPi:
            return "pi";
        default:
            return {};
    }
}

class EngineTapeTest : public ::testing::Test {
protected:
    EngineTapeTest() {
        BuildFactoryDatabase();
        engine.Attach(&view, &dialogs, &clock);
        engine.SetNumberMode(kDecimal, 10);
        engine.AllClear();
    }
    ~EngineTapeTest() override { Database().Clear(); }

    void Type(const std::vector<int>& commands) {
        for (int c : commands) engine.Execute(c);
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        const Tape& tape = engine.HistoryTape();
        for (int i = 0; i < tape.Count(); ++i) lines.emplace_back(tape.Line(i));
        return lines;
    }

    struct StillClock : EngineClock {
        ClockTime UtcTime() override { return {2024, 3, 2, 5, 0, 0, 0, 0}; }
        ClockTime LocalTime() override { return UtcTime(); }
    };
    testing::IdleEngineView view;
    testing::CancelledEngineDialogs dialogs;
    StillClock clock;
    Engine engine;
};

TEST_F(EngineTapeTest, LinesFromTheCommandsAndTheNamesGiven) {
    engine.SetTapeFaceNames(TestNames);
    Type({kCmdDigit2, kCmdPlus, kCmdDigit3, kCmdMultiply, kCmdDigit4, kCmdEquals});
    Type({kCmdDigit9, kCmdSquareRoot});
    Type({kCmdDigit2, kCmdMultiply, kCmdPi, kCmdEquals});
    EXPECT_EQ(Lines(), (std::vector<std::string>{"2 + 3 \xD7 4 = 14", "sqrt 9 = 3",
                                                 "2 \xD7 pi = 6.2831853072"}));
}

TEST_F(EngineTapeTest, RpnOperatorsWriteTheLevelsTheyCombine) {
    engine.SetTapeFaceNames(TestNames);
    engine.SetPrecedence(kRpn);
    Type({kCmdDigit2, kCmdEquals, kCmdDigit3, kCmdEquals, kCmdDigit4, kCmdMultiply, kCmdPlus});
    EXPECT_EQ(Lines(), (std::vector<std::string>{"3 \xD7 4 = 12", "2 + 12 = 14"}));
}

TEST_F(EngineTapeTest, AKeyWithoutANameIsAQuestionMark) {
    Type({kCmdDigit5, kCmdCombinations, kCmdDigit2, kCmdEquals});
    EXPECT_EQ(Lines(), (std::vector<std::string>{"5 ? 2 = 10"}));
}

// Keys by one character each: digits, operators, "=", "." and the parentheses as typed; A All
// Clear, E Clear Entry, s sin, p pi, q the square root.
std::vector<int> Keys(std::string_view typed) {
    std::vector<int> keys;
    for (char c : typed) {
        switch (c) {
            case ' ':
                break;
            case '(':
                keys.push_back(kCmdLeftParen);
                break;
            case ')':
                keys.push_back(kCmdRightParen);
                break;
            case 'A':
                keys.push_back(kCmdAllClear);
                break;
            case 'E':
                keys.push_back(kCmdClearEntry);
                break;
            case 's':
                keys.push_back(kCmdSine);
                break;
            case 'p':
                keys.push_back(kCmdPi);
                break;
            case 'q':
                keys.push_back(kCmdSquareRoot);
                break;
            default:
                keys.push_back(static_cast<unsigned char>(c));
                break;
        }
    }
    return keys;
}

TEST_F(EngineTapeTest, TheCalculationSoFarIsTheLineTheTapeIsMaking) {
    engine.SetTapeFaceNames(TapeFaceOf);
    struct Case {
        PrecedenceMode precedence;
        const char* keys;
        const char* soFar;
    };
    const Case cases[] = {
        {kAlgebraic, "", ""},
        {kAlgebraic, "12", ""},  // a number being typed is the display's, not yet the line's
        {kAlgebraic, "2+", "2 +"},
        {kAlgebraic, "2+3*", "2 + 3 \xD7"},
        {kAlgebraic, "(2+3*4)*5", "(2 + 3 \xD7 4) \xD7"},
        {kAlgebraic, "(2+3*4)*5=", ""},
        {kAlgebraic, "2*((1+2", "2 \xD7 ((1 +"},
        {kAlgebraic, "2*((1+2)", "2 \xD7 ((1 + 2)"},
        {kAlgebraic, "2+3 A", ""},
        {kAlgebraic, "2+3 E", "2 +"},  // Clear Entry takes back the number, not the calculation
        {kAlgebraic, "2+30s", "2 + sin 30"},
        {kAlgebraic, "2*p", "2 \xD7 pi"},
        {kAlgebraic, "2+(4+5)q", "2 + sqrt (4 + 5)"},
        {kAlgebraic, "50*10%", ""},        // percent finishes the calculation
        {kAlgebraic, "2+3=*4", "5 \xD7"},  // a result goes on into the next one
        {kAlgebraic, "7=", ""},
        // As typed, and in parentheses where Algebraic would read it otherwise.
        {kAsEntered, "2+3*4", "(2 + 3) \xD7"},
        {kAsEntered, "2*3+4-", "2 \xD7 3 + 4 -"},
        {kAsEntered, "2-3/", "(2 - 3) \xF7"},
        {kAsEntered, "1+(2+3*", "1 + ((2 + 3) \xD7"},
        {kAsEntered, "2+3*4=", ""},
        {kRpn, "2=3+", ""},  // the levels show what waits
        {kRpn, "2=3=4", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        engine.SetPrecedence(c.precedence);
        engine.AllClear();
        Type(Keys(c.keys));
        EXPECT_EQ(engine.CalculationSoFar(), c.soFar);
    }
}

// Other dimensions clear the calculation, and its line with it.
TEST_F(EngineTapeTest, NewDimensionsEndTheCalculationSoFar) {
    engine.SetTapeFaceNames(TapeFaceOf);
    Type(Keys("2+3*"));
    ASSERT_EQ(engine.CalculationSoFar(), "2 + 3 \xD7");
    const int dims[2] = {2, 2};
    ASSERT_TRUE(engine.SetDimensions(dims, 2));
    EXPECT_EQ(engine.CalculationSoFar(), "");
    const int one[2] = {1, 1};
    ASSERT_TRUE(engine.SetDimensions(one, 2));
    Type(Keys("4+5="));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"4 + 5 = 9"}));
}

// The line shown is the one the tape then writes: the two come from the same recorder.
TEST_F(EngineTapeTest, TheTapeWritesTheCalculationSoFarAndItsResult) {
    engine.SetTapeFaceNames(TapeFaceOf);
    Type(Keys("(2+3*4)*5"));
    const std::string soFar(engine.CalculationSoFar());
    Type(Keys("="));
    EXPECT_EQ(Lines(), (std::vector<std::string>{soFar + " 5 = 70"}));
}

// The error box that ends a run of refused keys clears as All Clear does: neither the line
// shown nor the next line of the tape keeps the calculation given up.
TEST_F(EngineTapeTest, AnAllClearAfterRefusedKeysEndsTheCalculationSoFar) {
    engine.SetTapeFaceNames(TapeFaceOf);
    Type({kCmdModeStatistics, kCmdDigit2, kCmdPlus, kCmdMean});
    ASSERT_EQ(engine.Entry().State(), EntryState::Error);
    ASSERT_EQ(engine.CalculationSoFar(), "2 +");
    Type(Keys("111111"));
    ASSERT_NE(engine.Entry().State(), EntryState::Error);
    EXPECT_EQ(engine.CalculationSoFar(), "");
    Type(Keys("3+4="));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"3 + 4 = 7"}));
}

}  // namespace
}  // namespace nbx
