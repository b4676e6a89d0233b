// The arithmetic keys driven through the command dispatcher, as a user presses them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/commands.h"
#include "keypad/keypad_window.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

// Presses calculator keys through the command dispatcher and checks the value on top of the stack,
// the stack depth, the shown text and the message boxes. An operator waiting for its second
// operand, an open parenthesis and an RPN Enter each take a stack level, so depth tells how much
// work is unfinished. The same keys can give different results in the three precedence modes,
// which is why many tests set a mode and then press All Clear before typing. Later tests cover
// grids, the error state and the data files written on saving and closing.
constexpr double kInf = std::numeric_limits<double>::infinity();
// LimitBoxes compares the whole text, so a change in wording makes its count drop to 0.
constexpr const char* kLimitText = "You have reached the limit on the number of nested parentheses";

// Command ids used below besides the typed characters.
constexpr int kSquareRootKey = 19;
constexpr int kSineKey = 11;
constexpr int kChangeSignKey = 95;
constexpr int kClearEntryKey = 67;
constexpr int kAllClearKey = 111;

class Engine : public testing::CalculatorFixture {
protected:
    // Sets the mode on the engine directly and clears nothing itself; where an earlier case may
    // have left levels behind, the callers press All Clear next.
    void Mode(int mode) { calc->GetEngine().SetPrecedence(static_cast<PrecedenceMode>(mode)); }
    int Depth() const { return calc->GetEngine().Stack().Depth(); }
    std::vector<double> TopCells() const {
        // The level at index Depth() is the top; its cells lie in one row in memory, so two
        // pointers are enough to copy them.
        const ValueStack& s = calc->GetEngine().Stack();
        return std::vector<double>(s.Level(s.Depth()), s.Level(s.Depth()) + s.CellCount());
    }
    // The grid the Mode page would set; showing the top gives the display the new levels and
    // their shape together.
    void Grid(int columns, int rows) {
        const int d[2] = {columns, rows};
        // A failed ASSERT in a helper leaves only the helper; the test that called it goes on.
        ASSERT_TRUE(calc->GetEngine().SetDimensions(d, 2));
        calc->GetEngine().ShowTop();
        ASSERT_EQ(calc->Display().Columns(), columns);
        ASSERT_EQ(calc->Display().Rows(), rows);
    }
    int LimitBoxes() const {
        int n = 0;
        // Each comparison adds 0 or 1, so only boxes with both this text and this caption are
        // counted.
        for (const auto& b : platform.boxes) n += b.text == kLimitText && b.caption == "Warning";
        return n;
    }
};

// One key sequence, its result on the top in each precedence mode. "=" is Enter in RPN.
struct Sequence {
    const char* keys;
    double asEntered;
    double algebraic;
    double rpn;
};

// "2+3*4=" gives (2+3)*4 = 20 as entered and 2+12 = 14 in algebraic mode; in RPN the last 4 is
// simply entered. An operator with no second operand uses a copy of the first, so "2+=" is 4.
// Outside RPN, "%" finishes the waiting operation: 200*15% is 30 and 50/200% is 25, but 10+5% is
// the plain sum 15. In RPN it takes a*b/100, so 10 and 5 give 0.5.
const Sequence kSequences[] = {
    {"2+3*4=", 20, 14, 4},   {"2*3+4*5=", 50, 26, 5}, {"2=3=4*+", 16, 16, 14},
    {"2+=", 4, 4, 2},        {"1-2-3=", -4, -4, 3},   {"1=2-3-", -1, -1, -4},
    {"2*(3+4)=", 14, 14, 4}, {"200*15%", 30, 30, 30}, {"50/200%", 25, 25, 100},
    {"10+5%", 15, 15, 0.5},  {"200=15%", 15, 15, 30}, {"3==+", 3, 3, 6},
};

TEST_F(Engine, SequencesInEveryPrecedenceMode) {
    const struct {
        int mode;
        const char* name;
    } modes[] = {{kAsEntered, "As Entered"}, {kAlgebraic, "Algebraic"}, {kRpn, "RPN"}};
    for (const auto& m : modes) {
        for (const Sequence& s : kSequences) {
            SCOPED_TRACE(std::string(m.name) + ": " + s.keys);
            Mode(m.mode);
            // Some sequences end with an operator still waiting, which would otherwise run into
            // the next one.
            Key(kAllClearKey);
            Keys(s.keys);
            const double expected = m.mode == kAsEntered   ? s.asEntered
                                    : m.mode == kAlgebraic ? s.algebraic
                                                           : s.rpn;
            EXPECT_DOUBLE_EQ(Top(), expected);
        }
    }
}

// No mode is set, and the results need the algebraic one: 1+(2+3*4)*5 is 1+14*5 = 71, with the
// product done first both inside and outside the group.
TEST_F(Engine, AClosingParenthesisFinishesItsWholeGroup) {
    const struct {
        const char* keys;
        double result;
        int depth;
    } cases[] = {
        {"1+(2+3*4)*5=", 71, 0},
        {"(2+3*4)*5=", 70, 0},
        {"((2+3))*4=", 20, 0},
        {"2*(3+(4*5))=", 46, 0},
        {"(2+3)", 5, 0},
        {"1+(2*3-1)", 5, 1},  // the + before the group still waits
        {"2*(3+4+", 7, 3},    // the group is not closed yet
        {")", 0, 0},          // at depth 0 nothing is evaluated
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Key(kAllClearKey);
        Keys(c.keys);
        EXPECT_DOUBLE_EQ(Top(), c.result);
        EXPECT_EQ(Depth(), c.depth);
    }
}

TEST_F(Engine, AnOperatorInsideParenthesesLeavesTheGroupLevelAlone) {
    // The + finds the group's own level below it and evaluates nothing.
    Keys("2*(3+");
    // Three levels: the waiting 2*, the open parenthesis and the waiting 3+.
    EXPECT_EQ(Depth(), 3);
    Keys("4)");
    // Closing evaluates 3+4 and removes the group's level, so only the 2* still waits.
    EXPECT_EQ(Depth(), 1);
    EXPECT_DOUBLE_EQ(Top(), 7);
    Keys("=");
    EXPECT_EQ(Depth(), 0);
    EXPECT_DOUBLE_EQ(Top(), 14);
}

TEST_F(Engine, FourteenParenthesesThenTheWarningInEveryMode) {
    for (int mode : {kAsEntered, kAlgebraic, kRpn}) {
        SCOPED_TRACE(mode);
        Mode(mode);
        Key(kAllClearKey);
        platform.boxes.clear();
        for (int k = 0; k < 14; ++k) Keys("(");
        EXPECT_EQ(Depth(), 14);
        EXPECT_EQ(LimitBoxes(), 0);
        // Each parenthesis took one level. The fifteenth is refused with a warning, and the depth
        // stays at 14.
        Keys("(");
        EXPECT_EQ(Depth(), 14);
        ASSERT_EQ(LimitBoxes(), 1);
        EXPECT_EQ(platform.boxes.back().style, kMbOk);
    }
}

// The angle unit is set through the engine: the next angle key works in it, none means
// radians, and the Angle mode starts in degrees.
TEST_F(Engine, TheAngleKeysWorkInTheEnginesAngleUnit) {
    Unit* grads = calc->GetEngine().FindAngleUnit("gr");
    // An unknown name gives a null unit, and setting null means radians, so a failed lookup has to
    // stop the test here or the sine below would be checked in the wrong unit.
    ASSERT_NE(grads, nullptr);
    EXPECT_EQ(calc->GetEngine().FindAngleUnit("no such unit"), nullptr);
    calc->GetEngine().SetAngleUnit(grads);
    EXPECT_EQ(calc->GetEngine().AngleUnit(), grads);
    // 100 grads are a right angle, so the sine is 1.
    Keys("100");
    Key(kSineKey);
    EXPECT_DOUBLE_EQ(Top(), 1);
    calc->GetEngine().SetAngleUnit(calc->GetEngine().FindAngleUnit("radians"));
    Keys("100");
    Key(kSineKey);
    EXPECT_DOUBLE_EQ(Top(), std::sin(100.0));
    calc->GetEngine().SetAngleUnit(nullptr);
    EXPECT_EQ(calc->GetEngine().AngleUnit(), nullptr);
    // With no unit set the scale factor is 1, which leaves an angle in radians unchanged.
    EXPECT_EQ(calc->GetEngine().AngleUnitScale().factor, 1.0);
    calc->GetEngine().SetNumberMode(kAngle, 10);
    EXPECT_EQ(calc->GetEngine().AngleUnit(), calc->GetEngine().FindAngleUnit("deg"));
}

TEST_F(Engine, AtDepthFifteenFunctionsChangeNothing) {
    for (int k = 0; k < 14; ++k) Keys("(");
    // The parentheses stop at 14, but a waiting operator may still take the fifteenth level.
    Keys("2*");
    EXPECT_EQ(Depth(), 15);
    // At this depth the key is ignored, so the top keeps 2 and not its square root.
    Key(kSquareRootKey);
    EXPECT_DOUBLE_EQ(Top(), 2);
    // A second high operator evaluates the first before it waits itself.
    Keys("3*");
    EXPECT_EQ(Depth(), 15);
    // The waiting 2*3 is worked out first, which frees its level for the new operator, so the
    // depth stays at 15.
    EXPECT_DOUBLE_EQ(Top(), 6);
    Keys("(");
    EXPECT_EQ(LimitBoxes(), 1);
    EXPECT_EQ(Depth(), 15);
}

TEST_F(Engine, RpnEnterAtDepthFifteenDoesNothing) {
    Mode(kRpn);
    for (int k = 0; k < 14; ++k) Keys("(");
    Keys("5=");
    EXPECT_EQ(Depth(), 15);
    // Enter would need a sixteenth level, so it leaves the stack and the 5 as they are.
    Keys("=");
    EXPECT_EQ(Depth(), 15);
    EXPECT_DOUBLE_EQ(Top(), 5);
}

TEST_F(Engine, AnErrorCellStaysUntilAllClear) {
    Keys("5/0=");
    EXPECT_EQ(Top(), kInf);
    EXPECT_EQ(Shown(), "Overflow Error");
    // The sine of infinity would be NaN, so a top that is still infinite shows that the function
    // skipped the cell.
    Key(kSineKey);
    EXPECT_EQ(Top(), kInf);
    Keys("+1=");
    EXPECT_EQ(Top(), kInf);
    // Arithmetic faults are cells, not the error state: keys still work.
    EXPECT_NE(calc->GetEngine().Entry().State(), EntryState::Error);
    Key(kAllClearKey);
    EXPECT_EQ(Top(), 0);
    EXPECT_EQ(Depth(), 0);
}

TEST_F(Engine, RpnOperatorOnAnEmptyStackLeavesZeroAtDepthOne) {
    Mode(kRpn);
    Key(kAllClearKey);
    Keys("+");
    // There is no second operand to take, and the depth ends at 1, not below zero.
    EXPECT_EQ(Depth(), 1);
    EXPECT_EQ(Top(), 0);
}

TEST_F(Engine, RpnTopIsACopyOfTheResultBelow) {
    Mode(kRpn);
    Keys("2=3=4*+");
    EXPECT_EQ(Depth(), 1);
    // The steps are 3*4 = 12 and 2+12 = 14. The result is in level 0 and the top, one level up,
    // holds a copy of it.
    EXPECT_DOUBLE_EQ(calc->GetEngine().Stack().Level(0)[0], 14);
    EXPECT_DOUBLE_EQ(Top(), 14);
    Key(kSquareRootKey);
    EXPECT_EQ(Depth(), 1);
    EXPECT_DOUBLE_EQ(Top(), std::sqrt(14.0));
}

TEST_F(Engine, CellByCellOnAGridAndTheSelection) {
    Grid(3, 1);
    Keys("2+1=");
    EXPECT_EQ(TopCells(), (std::vector<double>{3, 3, 3}));
    // Gives all three cells 9 before the selection is narrowed, so the cells left out are easy to
    // recognise.
    calc->GetEngine().ShowValue(9);
    // The first cell only.
    calc->Display().Select({0, 0, 0, 0});
    Key(kSquareRootKey);
    EXPECT_EQ(TopCells(), (std::vector<double>{3, 9, 9}));
    Keys("+1=");
    // The selection also limits the typed 1 and the sum: the first cell becomes 3+1 = 4 and the
    // others keep 9.
    EXPECT_EQ(TopCells(), (std::vector<double>{4, 9, 9}));
}

TEST_F(Engine, ArrayOperatorsWaitAndAreFinishedByTheNextReduction) {
    constexpr int kMatrixProductKey = 307;
    constexpr int kTransposeKey = 306;
    const struct {
        int mode;
        const char* before;
        const char* after;
        double result;
    } cases[] = {
        // Every cell of [2] x [3] on a 2 x 2 grid is 2 x 3 + 2 x 3.
        {kAsEntered, "2", "3=", 12},
        {kAlgebraic, "2", "3=", 12},
        {kRpn, "2=", "3", 12},
        // "+" after the product evaluates it before it waits itself.
        {kAlgebraic, "2", "3+1=", 13},
        {kAsEntered, "2", "3+1=", 13},
    };
    Grid(2, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.before + " product " + c.after);
        Mode(c.mode);
        Key(kAllClearKey);
        Keys(c.before);
        Key(kMatrixProductKey);
        Keys(c.after);
        // In RPN both operands come before the operator, so the first press of the key, with only
        // "2=" entered, does not finish the product; this one does.
        if (c.mode == kRpn) Key(kMatrixProductKey);
        EXPECT_EQ(TopCells(), std::vector<double>(4, c.result));
    }
    for (int mode : {kAsEntered, kAlgebraic, kRpn}) {
        SCOPED_TRACE(mode);
        Mode(mode);
        Key(kAllClearKey);
        const double cells[4] = {1, 2, 3, 4};
        // Typing would give every cell the same number, and a transpose would then change nothing
        // visible.
        calc->GetEngine().SetTopCellsForTesting(cells, 4);
        Key(kTransposeKey);
        // The rows (1, 2) and (3, 4) become (1, 3) and (2, 4). Transpose needs one operand only,
        // so it is done at once, without "=".
        EXPECT_EQ(TopCells(), (std::vector<double>{1, 3, 2, 4}));
    }
}

TEST_F(Engine, ShowTopGivesTheDisplayTheStacksShape) {
    const int d[2] = {2, 2};
    ASSERT_TRUE(calc->GetEngine().SetDimensions(d, 2));
    Keys("7=");
    EXPECT_EQ(calc->Display().Columns(), 2);
    EXPECT_EQ(calc->Display().Rows(), 2);
    // Compares addresses, not values: the readout must look at the stack's own level 0 and not at
    // a copy.
    EXPECT_EQ(calc->GetEngine().GetReadout().Cells(), calc->GetEngine().Stack().Level(0));
    EXPECT_EQ(TopCells(), std::vector<double>(4, 7));
}

TEST_F(Engine, ChangeSignAndClearEntry) {
    Keys("5");
    Key(kChangeSignKey);
    // During typing the key only changes the text; the value follows at "=".
    EXPECT_EQ(Shown(), "-5");
    Keys("=");
    EXPECT_DOUBLE_EQ(Top(), -5);
    Key(kChangeSignKey);  // not editing: the value itself is negated
    EXPECT_DOUBLE_EQ(Top(), 5);
    Keys("2+3");
    Key(kClearEntryKey);
    // Only the typed 3 is cleared. The 2+ still waits at depth 1, so "=" gives 2+0 = 2.
    EXPECT_EQ(Depth(), 1);
    EXPECT_EQ(Top(), 0);
    Keys("=");
    EXPECT_DOUBLE_EQ(Top(), 2);
}

TEST_F(Engine, AllClearKeepsDimensionsAndMemoriesAndResetsTheCounters) {
    Grid(2, 1);
    calc->GetEngine().SetMemory(3, 8);
    // Sets the period to 4 and keeps the npv part as it was, so the return to 1 further down is a
    // real change.
    calc->GetEngine().SetCashFlow({4, calc->GetEngine().CashFlow().npv});
    Keys("1+(2*");
    // Two keys refused in an error state that leaves the stack as it was.
    calc->GetEngine().ShowMessage("No Data");
    Keys("77");
    ASSERT_EQ(calc->GetEngine().RefusedKeys(), 2);
    Key(kAllClearKey);
    EXPECT_EQ(Depth(), 0);
    EXPECT_EQ(TopCells(), (std::vector<double>{0, 0}));
    EXPECT_EQ(calc->GetEngine().Stack().Dimensions()[0], 2);
    EXPECT_EQ(calc->GetEngine().Memory(3), 8);
    EXPECT_EQ(calc->GetEngine().CashFlow().npvPeriod, 1);
    EXPECT_EQ(calc->GetEngine().RefusedKeys(), 0);
    EXPECT_EQ(calc->GetEngine().Entry().State(), EntryState::Idle);
    EXPECT_EQ(calc->GetEngine().GetReadout().Cells(), calc->GetEngine().Stack().Level(0));
}

TEST_F(Engine, TheErrorStateRefusesKeysUntilAllClear) {
    calc->GetEngine().SetErrorBeep(1);
    calc->GetEngine().ShowMessage("No Data");
    // Emptied after the message is shown, so only what the refused keys cause is counted.
    platform.beeps.clear();
    platform.boxes.clear();
    // The first five refused keys only beep and leave the message in place.
    for (int k = 0; k < 5; ++k) Keys("7");
    EXPECT_EQ(platform.beeps.size(), 5u);
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(Shown(), "No Data");
    // The sixth brings up the warning box, leaves the error state and sets the count back to 0,
    // without All Clear being pressed.
    Keys("7");
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, "Need to do an All Clear because of Error condition");
    EXPECT_EQ(platform.boxes[0].caption, "Warning");
    EXPECT_EQ(calc->GetEngine().Entry().State(), EntryState::Idle);
    EXPECT_EQ(calc->GetEngine().RefusedKeys(), 0);
    // An earlier All Clear leaves at once and restarts the count.
    calc->GetEngine().ShowMessage("No Data");
    Keys("77");
    Key(kAllClearKey);
    EXPECT_EQ(calc->GetEngine().Entry().State(), EntryState::Idle);
    EXPECT_EQ(calc->GetEngine().RefusedKeys(), 0);
    Keys("2+3=");
    EXPECT_DOUBLE_EQ(Top(), 5);
}

TEST_F(Engine, SaveDataStoresLevelZeroAndClosingEvaluatesFirst) {
    Keys("2+3");
    const std::string saved = WorkPath("saved.dat");
    // Saved while the + still waits: level 0 holds the 2, and the 3 is in the level above, so the
    // file gets 2.
    ASSERT_TRUE(calc->GetEngine().Stack().SaveData(saved.c_str()));
    const std::vector<uint8_t> bytes = ReadFile(saved);
    // The 48 bytes are 40 before the data and one 8 byte double.
    ASSERT_EQ(bytes.size(), 48u);
    double value;
    // memcpy reads the double from the byte buffer without depending on its alignment.
    std::memcpy(&value, bytes.data() + 40, 8);
    EXPECT_EQ(value, 2);
    // Closing finishes 2+3 before it writes default.dat, so that file holds 5.
    Close();
    const std::vector<uint8_t> kept = ReadFile(WorkPath("default.dat"));
    ASSERT_EQ(kept.size(), 48u);
    std::memcpy(&value, kept.data() + 40, 8);
    EXPECT_EQ(value, 5);
}

TEST_F(Engine, DefaultDataIsReadAtStartUp) {
    Grid(2, 1);
    calc->GetEngine().ShowValue(6);
    // The new calculator takes both the two column shape and the cells from the data file written
    // at closing.
    Restart();
    EXPECT_EQ(calc->GetEngine().Stack().CellCount(), 2);
    EXPECT_EQ(TopCells(), (std::vector<double>{6, 6}));
}

}  // namespace
}  // namespace nbx
