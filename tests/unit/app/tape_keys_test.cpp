// The history tape on a whole headless calculator: the lines a table of key sequences writes
// (scalar, parentheses, functions, percent, RPN, base modes, Angle mode, arrays), recall of a
// line's result, and the tape kept across a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/calculator.h"
#include "display/display_window.h"
#include "engine/commands.h"
#include "engine/tape.h"
#include "engine/value_stack.h"
#include "files/user_folders.h"
#include "keypad/keypad_window.h"
#include "numtext/number_format.h"
#include "platform/settings_store.h"
#include "properties/property_database.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

// Works on the fixture's calculator through its engine: keys go in as command numbers or typed
// characters, and what is compared are the strings the tape holds, not what a panel paints.
class TapeKeysTest : public testing::CalculatorFixture {
protected:
    // Copies the lines out oldest first, so back() is the one written last and a whole tape
    // compares with a plain vector of strings.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < calc->GetEngine().HistoryTape().Count(); ++i)
            lines.emplace_back(calc->GetEngine().HistoryTape().Line(i));
        return lines;
    }
    // The sine cases need degrees: sin 30 is 0.5 there, but about -0.988 in radians. The assertion
    // keeps a missing property from being dereferenced, and it needs a function that returns void.
    static void DegreesForAngles() {
        Property* angle = Database().FindProperty("angle", true);
        ASSERT_NE(angle, nullptr);
        angle->SetCurrentUnit(angle->FindUnit("deg", true));
    }
};

// The fixture's key map, for building the sequences of the table.
struct Typed : testing::CalculatorEnvironment {
    using CalculatorEnvironment::CommandOf;
};

std::vector<int> K(const std::string& typed) {
    std::vector<int> keys;
    for (char c : typed) {
        // Spaces are layout in the table and press no key.
        if (c != ' ') keys.push_back(Typed::CommandOf(c));
    }
    return keys;
}
// Joins typed keys, commands without a character of their own, and typed keys again: K("2*",
// {kCmdPi}, "=") gives four keys. An empty string adds none, so K("", {kCmdPi}) is pi alone.
std::vector<int> K(const std::string& typed, std::initializer_list<int> then,
                   const std::string& after = "") {
    std::vector<int> keys = K(typed);
    keys.insert(keys.end(), then);
    for (int k : K(after)) keys.push_back(k);
    return keys;
}

TEST_F(TapeKeysTest, LinesOfKeySequences) {
    struct Case {
        const char* what;
        int32_t precedence;
        int mode;  // a mode command, or 0
        std::vector<int> keys;
        const char* line;
    };
    // The hex escapes are single bytes. The space after each one matters, because a digit or a
    // letter from A to F directly behind it would be read as part of the escape.
    const Case cases[] = {
        {"precedence", kAlgebraic, 0, K("2+3*4="), "2 + 3 \xD7 4 = 14"},
        {"as entered", kAsEntered, 0, K("2+3*4="), "(2 + 3) \xD7 4 = 20"},
        {"decimals", kAlgebraic, 0, K("1.5/4="), "1.5 \xF7 4 = 0.375"},
        {"parentheses", kAlgebraic, 0, K("(2+3)*4="), "(2 + 3) \xD7 4 = 20"},
        {"nested, closed by equals", kAlgebraic, 0, K("2*((1+2)*(3+4="),
         "2 \xD7 ((1 + 2) \xD7 (3 + 4)) = 42"},
        {"a function", kAlgebraic, 0, K("30", {kCmdSine}), "sin 30 = 0.5"},
        {"a function inside", kAlgebraic, 0, K("1+30", {kCmdSine}, "="), "1 + sin 30 = 1.5"},
        {"a function of a group, its face drawn as a picture named by a word", kAlgebraic, 0,
         K("2*(4+5)", {kCmdSquareRoot}, "="), "2 \xD7 sqrt (4 + 5) = 6"},
        {"the a'th root by its word", kAlgebraic, 0, K("8", {kCmdRoot}, "3="), "8 root 3 = 2"},
        {"a function whose face is not on the keypad now", kAlgebraic, 0, K("1", {kCmdHypSine}),
         "sinh 1 = 1.1752011936"},
        {"a statistics key in Decimal", kAlgebraic, 0, K("5", {kCmdCombinations}, "2="),
         "5 nCr 2 = 10"},
        {"pi is a value, not a function of the shown one", kAlgebraic, 0, K("7", {kCmdPi}),
         "pi = 3.1415926536"},
        {"pi in a calculation", kAlgebraic, 0, K("2*", {kCmdPi}, "="), "2 \xD7 pi = 6.2831853072"},
        {"pi after a number typed in its place", kAlgebraic, 0, K("2*5", {kCmdPi}, "="),
         "2 \xD7 pi = 6.2831853072"},
        {"rpn pi", kRpn, 0, K("", {kCmdPi}), "pi = 3.1415926536"},
        {"angle mode writes its own texts", kAlgebraic, kCmdModeAngle, K("10+20.5="),
         "10 + 20.5 = 30\xBA 30' 0.\""},
        {"percent", kAlgebraic, 0, K("200*10%"), "200 \xD7 10 % = 20"},
        {"going on from a result", kAlgebraic, 0, K("2+3=*4="), "5 \xD7 4 = 20"},
        {"rpn binary", kRpn, 0, K("2=3+"), "2 + 3 = 5"},
        {"rpn chain", kRpn, 0, K("2=3+4*"), "5 \xD7 4 = 20"},
        {"rpn, the level the operator takes", kRpn, 0, K("2=3=4*+"), "2 + 12 = 14"},
        {"rpn function", kRpn, 0, K("30", {kCmdSine}), "sin 30 = 0.5"},
        {"hexadecimal", kAlgebraic, kCmdModeHexadecimal, K("A+F="), "A + F = 19"},
        {"binary", kAlgebraic, kCmdModeBinary, K("101*11="), "101 \xD7 11 = 1111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops what the previous case left in the calculation before its settings are replaced.
        Key(kCmdAllClear);
        calc->GetEngine().SetPrecedence(static_cast<PrecedenceMode>(c.precedence));
        // Back to decimal, since a case before may have ended in another base. The case's own mode
        // key has to come after this, or it would be undone.
        calc->GetEngine().SetNumberMode(kDecimal, 10);
        DegreesForAngles();
        if (c.mode) Key(c.mode);
        for (int k : c.keys) Key(k);
        // back() of an empty vector is undefined, so a tape without lines ends the test here. Only
        // the newest line is compared because a case can write several: 2=3+4* in RPN writes one
        // for the sum and one for the product.
        ASSERT_GT(calc->GetEngine().HistoryTape().Count(), 0);
        EXPECT_EQ(Lines().back(), c.line);
    }
}

// Each operator with the operands it took: Y is the level it combined with X, not the copy of
// the last result the stack keeps above it.
TEST_F(TapeKeysTest, RpnLinesNameTheLevelsTheyTook) {
    calc->GetEngine().SetPrecedence(kRpn);
    // With 2, 3 and 4 entered, * takes 3 and 4 and leaves 12, which + then combines with the 2
    // below.
    Keys("2=3=4*+");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"3 \xD7 4 = 12", "2 + 12 = 14"}));
}

// A number followed by equals, a repeated equals and a sum dropped by All Clear before its equals
// calculate nothing. One count at the end is enough, as a line from any of them would make it more
// than zero.
TEST_F(TapeKeysTest, NoLineWithoutACalculation) {
    Keys("5=");
    Keys("=");
    Keys("2+3");
    Key(kCmdAllClear);
    Keys("7=");
    EXPECT_EQ(calc->GetEngine().HistoryTape().Count(), 0);
}

TEST_F(TapeKeysTest, ArraysAreWrittenByTheirSize) {
    calc->GetEngine().SetNumberMode(kDecimal, 10);
    const int dims[2] = {3, 3};
    ASSERT_TRUE(calc->GetEngine().SetDimensions(dims, 2));
    // The display and the function keys are given the engine's dimensions by hand here, before the
    // top of the stack is shown.
    calc->Display().SetArrayDimensions(calc->GetEngine().Stack().Dimensions(), kDimensionCount);
    static_cast<FunctionKeypad*>(&calc->FunctionKeys())
        ->SetMatrixKeys(calc->GetEngine().Stack().Dimensions(), kDimensionCount);
    calc->GetEngine().ShowTop();
    // Zero off the diagonal, so the determinant is the product 2 × 3 × 3 = 18, whichever way the
    // cells are ordered.
    const double cells[9] = {2, 0, 0, 0, 3, 0, 0, 0, 3};
    calc->GetEngine().SetTopCellsForTesting(cells, 9);
    Key(kCmdDeterminant);
    ASSERT_EQ(calc->GetEngine().HistoryTape().Count(), 1);
    EXPECT_EQ(Lines().back(), "[3 \xD7 3] det = 18");
    Key(kCmdTranspose);
    EXPECT_EQ(Lines().back(), "[3 \xD7 3] T = [3 \xD7 3]");
}

TEST_F(TapeKeysTest, RecallPutsTheExactResultInTheDisplay) {
    Keys("1/3=");
    Keys("2+2=");
    ASSERT_EQ(calc->GetEngine().HistoryTape().Count(), 2);
    Keys("9");
    ASSERT_TRUE(calc->RecallTapeLine(0));
    // Compared exactly on purpose: the line's text, 0.3333333333, is a different double from 1.0 /
    // 3.0.
    EXPECT_EQ(Top(), 1.0 / 3.0);  // the value, not its rounded text
    EXPECT_EQ(calc->GetEngine().Entry().State(), EntryState::Idle);
    // A recalled value takes part as any other: 1/3 × 3.
    Keys("*3=");
    // Calculating on from the ten printed digits would give 0.9999999999 instead.
    EXPECT_EQ(Shown(), "1.");
    EXPECT_FALSE(calc->RecallTapeLine(5));
    EXPECT_FALSE(calc->RecallTapeLine(-1));
}

TEST_F(TapeKeysTest, KeptAcrossARestartAtTheDataHome) {
    Keys("2+3*4=");
    Keys("1/3=");
    Restart();
    const std::string path = data.Path() + "/Ondrel/Numbrix/tape.txt";
    EXPECT_EQ(TapePath(), path);
    ASSERT_TRUE(FileExists(path));
    ASSERT_EQ(Lines(), (std::vector<std::string>{"2 + 3 \xD7 4 = 14", "1 \xF7 3 = 0.3333333333"}));
    ASSERT_TRUE(calc->RecallTapeLine(1));
    // The exact value has to survive the file as well, so the ten digits in the line's text would
    // not be enough to restore it.
    EXPECT_EQ(Top(), 1.0 / 3.0);
}

}  // namespace
}  // namespace nbx
