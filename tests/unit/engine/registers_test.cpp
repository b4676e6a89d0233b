// Memories, statistics and the cash-flow present value, as key sequences.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/commands.h"
#include "engine/value_stack.h"
#include "math/financial_functions.h"
#include "numtext/number_format.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

// Plays key sequences on the calculator and checks both the registers they fill and the answers
// they give back. Digits and operators are sent as character codes and the other keys as command
// numbers, so a typed number does nothing to a register until a command key takes it. Answers are
// read as a value through Top() and as text through Shown(), while counts, sums, periods and
// memories are read from the engine itself. The statistics tests clear the registers before the
// points that count, so their figures rest on those points alone.
class Registers : public testing::CalculatorFixture {
protected:
    // Types a whole number and enters it as a data point.
    void EnterData(int value) {
        // Meant for values of zero or more: to_string puts a '-' before a negative one, which
        // would be sent as a key of its own.
        for (char c : std::to_string(value)) Key(c);
        Key(kCmdEnterData);
    }
    void TypeNumber(const std::string& digits) {
        // Without the cast, a character above 127 would turn into a negative key code where char
        // is signed.
        for (char c : digits) Key(static_cast<unsigned char>(c));
    }
};

TEST_F(Registers, StatisticsOfEightPoints) {
    Key(kCmdStatisticsClear);
    // Eight points with sum 40 have mean 5. Their squared distances from it are 9+1+1+1+0+0+4+16 =
    // 32, so the population deviation is sqrt(32/8) = 2 and the sample deviation sqrt(32/7).
    for (int x : {2, 4, 4, 4, 5, 5, 7, 9}) EnterData(x);
    const struct {
        int command;
        double value;
    } results[] = {
        {kCmdMean, 5},    {kCmdPopulationStdDev, 2}, {kCmdSampleStdDev, std::sqrt(32.0 / 7.0)},
        {kCmdMaximum, 9}, {kCmdMinimum, 2},          {kCmdSumX, 40},
        {kCmdSumX2, 232}, {kCmdDataCount, 8},
    };
    for (const auto& r : results) {
        // The keys run one after another with no clearing between them, so a key that altered the
        // registers would spoil the rows after it.
        Key(r.command);
        EXPECT_DOUBLE_EQ(Top(), r.value) << r.command;
        EXPECT_EQ(calc->GetEngine().Entry().State(), EntryState::Idle) << r.command;
    }
    Key(kCmdSampleStdDev);
    char text[kNumberTextSize];
    FormatNumber(text, std::sqrt(32.0 / 7.0), kDecimal, 10, 0, kNormal, 10, 0);
    EXPECT_EQ(Shown(), text);
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    // sqrt(32/7) is about 2.13809, a check that does not lean on FormatNumber as the one above
    // does.
    EXPECT_EQ(Shown().rfind("2.138", 0), 0u) << Shown();
}

TEST_F(Registers, OnePointHasNoSampleDeviation) {
    Key(kCmdStatisticsClear);
    EnterData(7);
    for (int command : {kCmdMean, kCmdMaximum, kCmdMinimum}) {
        Key(command);
        EXPECT_DOUBLE_EQ(Top(), 7) << command;
    }
    Key(kCmdPopulationStdDev);
    EXPECT_DOUBLE_EQ(Top(), 0);
    // The sample deviation divides by count - 1, which is zero for a single point, so the key must
    // report an error; the population deviation divides by 1 and gives 0.
    Key(kCmdSampleStdDev);
    EXPECT_EQ(Shown(), "No Data");
    EXPECT_EQ(calc->GetEngine().Entry().State(), EntryState::Error);
    EXPECT_EQ(calc->GetEngine().StatisticsRegisters().count, 1);  // the registers are unchanged
    EXPECT_DOUBLE_EQ(calc->GetEngine().StatisticsRegisters().sumX, 7);
}

TEST_F(Registers, ClearedStatisticsHaveNoData) {
    // A point goes in first so that the clear has something to remove.
    EnterData(3);
    Key(kCmdStatisticsClear);
    // The extremes start crossed, the maximum at the lowest finite double and the minimum at the
    // highest, so the first ordinary point replaces both.
    EXPECT_DOUBLE_EQ(calc->GetEngine().StatisticsRegisters().maxX, -1.7976931348623157e308);
    EXPECT_DOUBLE_EQ(calc->GetEngine().StatisticsRegisters().minX, 1.7976931348623157e308);
    EXPECT_EQ(calc->GetEngine().CashFlow().npvPeriod, 1);
    for (int command : {kCmdMaximum, kCmdMinimum, kCmdMean, kCmdPopulationStdDev, kCmdSumX,
                        kCmdSumX2, kCmdSampleStdDev}) {
        Key(command);
        EXPECT_EQ(Shown(), "No Data") << command;
        EXPECT_EQ(calc->GetEngine().Entry().State(), EntryState::Error) << command;
        // All Clear ends the error state, so each key has to raise "No Data" by itself. It does
        // not bring any points back.
        Key(kCmdAllClear);
    }
    // Unlike the other keys, the count has a proper answer with no points: zero, and no error.
    Key(kCmdDataCount);
    EXPECT_DOUBLE_EQ(Top(), 0);
    EXPECT_EQ(Shown(), "0.");
    EXPECT_EQ(calc->GetEngine().Entry().State(), EntryState::Idle);
}

TEST_F(Registers, EqualPointsHaveZeroDeviation) {
    // Rounding can leave the sums' difference a hair below zero for such points.
    Key(kCmdStatisticsClear);
    for (int i = 0; i < 3; ++i) {
        // 0.1 has no exact binary form, so its sums are rounded. The square root of a difference
        // below zero would be NaN, which EXPECT_DOUBLE_EQ never accepts.
        TypeNumber("0.1");
        Key(kCmdEnterData);
    }
    Key(kCmdPopulationStdDev);
    EXPECT_DOUBLE_EQ(Top(), 0);
    Key(kCmdSampleStdDev);
    EXPECT_DOUBLE_EQ(Top(), 0);
}

TEST_F(Registers, ErrorCellsMakeTheSumsErrors) {
    Key(kCmdStatisticsClear);
    // 5 / 0 leaves an infinity on top, which is entered like any other point. Adding finite points
    // could not bring the sum back, so recalling it shows the error text.
    Commands({kCmdDigit5, '/', kCmdDigit0, '='});
    Key(kCmdEnterData);
    EXPECT_TRUE(std::isinf(calc->GetEngine().StatisticsRegisters().sumX));
    EXPECT_TRUE(std::isinf(calc->GetEngine().StatisticsRegisters().maxX));
    Key(kCmdSumX);
    EXPECT_EQ(Shown(), "Overflow Error");
}

TEST_F(Registers, CashFlowsAreDiscountedOnePeriodMore) {
    // The bank rate is passed back as it was; only the second rate is set, to 10 percent a period.
    calc->GetEngine().SetRates({calc->GetEngine().Stack().Rates().bank, 10});
    Key(kCmdModeFinancial);
    TypeNumber("110");
    Key(kCmdCashFlow);
    // 110 / 1.1 = 100 for the first period. The next flow adds 121 / 1.21 = 100, and the top shows
    // the running total of 200.
    EXPECT_NEAR(Top(), 100, 1e-9);
    EXPECT_EQ(calc->GetEngine().CashFlow().npvPeriod, 2);
    TypeNumber("121");
    Key(kCmdCashFlow);
    EXPECT_NEAR(Top(), 200, 1e-9);
    EXPECT_EQ(calc->GetEngine().CashFlow().npvPeriod, 3);
    // All Clear starts a new series.
    Key(kCmdAllClear);
    EXPECT_EQ(calc->GetEngine().CashFlow().npvPeriod, 1);
    TypeNumber("55");
    Key(kCmdCashFlow);
    // 55 / 1.1 = 50 needs both the period and the total to have restarted: period 3 would give 55
    // / 1.331, about 41.3, and the old total would add 200.
    EXPECT_NEAR(Top(), 50, 1e-9);
    EXPECT_NEAR(calc->GetEngine().CashFlow().npv, 50, 1e-9);
}

// The cash-flow key names the period the next cash flow is discounted by, whatever relabelled
// the keys since: a mode change, a change of precedence, a restart, All Clear.
TEST_F(Registers, TheCashFlowKeyAlwaysShowsTheNextPeriod) {
    // Looks for the key by its face, one period further than the test reaches, so a count that is
    // one too high is named in the failure.
    const auto cashFlowFace = [&]() -> std::string {
        for (const char* face : {"V:1", "V:2", "V:3", "V:4"})
            if (ButtonWithText(face)) return face;
        return "(none)";
    };
    calc->GetEngine().SetRates({calc->GetEngine().Stack().Rates().bank, 10});
    Key(kCmdModeFinancial);
    EXPECT_EQ(cashFlowFace(), "V:1");
    TypeNumber("110");
    Key(kCmdCashFlow);
    TypeNumber("121");
    Key(kCmdCashFlow);
    EXPECT_EQ(cashFlowFace(), "V:3");
    Key(kCmdModeDecimal);
    // Decimal mode has no cash-flow key, but the series goes on: the key comes back with period 3.
    EXPECT_EQ(cashFlowFace(), "(none)");
    Key(kCmdModeFinancial);
    EXPECT_EQ(cashFlowFace(), "V:3");
    calc->GetEngine().SetPrecedence(kRpn);
    EXPECT_EQ(cashFlowFace(), "V:3");
    calc->GetEngine().SetPrecedence(kAlgebraic);
    Restart();
    EXPECT_EQ(calc->GetEngine().CashFlow().npvPeriod, 3);
    EXPECT_EQ(cashFlowFace(), "V:3");
    Key(kCmdAllClear);
    EXPECT_EQ(cashFlowFace(), "V:1");
}

TEST_F(Registers, MemoryAddAccumulates) {
    // The first memory add must also end the number being typed. Otherwise the 3 would join the 5
    // and the memory would hold 5 + 53 = 58.
    Commands({kCmdDigit5, kCmdMemoryAdd, kCmdDigit3, kCmdMemoryAdd});
    EXPECT_DOUBLE_EQ(calc->GetEngine().Memory(0), 8);
    Key(kCmdAllClear);
    EXPECT_DOUBLE_EQ(calc->GetEngine().Memory(0), 8);  // All Clear keeps the memories
    Key(kCmdMemoryRecall);
    EXPECT_DOUBLE_EQ(Top(), 8);
    EXPECT_EQ(Shown(), "8.");
}

TEST_F(Registers, MemoryInputStoresTheCommittedEntry) {
    Commands({kCmdDigit4, kCmdDigit2, kCmdMemoryInput});
    EXPECT_DOUBLE_EQ(calc->GetEngine().Memory(0), 42);
    // Entering 7 replaces the 42 on top, so the value read afterwards can only come from the
    // memory.
    Commands({kCmdDigit7, '=', kCmdMemoryRecall});
    EXPECT_DOUBLE_EQ(Top(), 42);
}

TEST_F(Registers, MemoryAddEvaluatesFirst) {
    // The waiting addition is worked out before the memory takes the value: 5 is stored, not the
    // operand 3, and no level is left open.
    Commands({kCmdDigit2, '+', kCmdDigit3, kCmdMemoryAdd});
    EXPECT_DOUBLE_EQ(calc->GetEngine().Memory(0), 5);
    EXPECT_EQ(calc->GetEngine().Stack().Depth(), 0);
}

TEST_F(Registers, RpnQuickRecallOnlyReplacesTheTop) {
    calc->GetEngine().SetPrecedence(kRpn);
    Commands({kCmdDigit9, kCmdMemoryInput, kCmdDigit1, '='});
    // The depth is compared with itself before the recall, as the rule is that recalling 9
    // overwrites the 1 on top and pushes no level.
    const int depth = calc->GetEngine().Stack().Depth();
    Key(kCmdMemoryRecall);
    EXPECT_EQ(calc->GetEngine().Stack().Depth(), depth);
    EXPECT_DOUBLE_EQ(Top(), 9);
}

TEST_F(Registers, RecalledValuesFillEveryCell) {
    const int dims[2] = {3, 1};
    calc->GetEngine().SetDimensions(dims, 2);
    // The display takes its shape from the stack, so the stack has to be resized first.
    calc->Display().SetArrayDimensions(calc->GetEngine().Stack().Dimensions(), kDimensionCount);
    calc->GetEngine().ShowTop();
    calc->GetEngine().SetMemory(0, 6);
    Key(kCmdMemoryRecall);
    // A memory set from one number is spread over all three cells of the top level.
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(calc->GetEngine().Stack().Level(calc->GetEngine().Stack().Depth())[i], 6);
}

}  // namespace
}  // namespace nbx
