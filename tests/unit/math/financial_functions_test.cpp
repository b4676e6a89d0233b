/*
 * Compares the loan, savings and depreciation operators with two-decimal results, with exact
 * expressions and with the infinities and NaN that stand for errors. Operators that use a rate
 * take it from a FinancialRates argument. An adapter fixes that argument at its defaults, so that
 * they fit the same table as the depreciation operators, which need no rate.
 */
#include "math/financial_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "math/function_types.h"

namespace nbx {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

class Financial : public ::testing::Test {};

// A financial operator at the default rates, 10 % each.
template <RatedBinaryFn f>
double AtDefaultRates(double left, double right) {
    // The operator is a template argument, so each instantiation is an ordinary function of two
    // numbers and fits the table's function pointer.
    return f(left, right, FinancialRates{});
}

struct Case {
    const char* keys;
    ScalarBinaryFn fn;
    double left, right;
    double shown;  // rounded to the Financial mode's two decimals
};

TEST_F(Financial, DefaultRates) {
    const Case cases[] = {
        {"1000 Mrtg 12", AtDefaultRates<MortgagePayment>, 1000, 12, 146.76},
        {"1000 Inv 2", AtDefaultRates<InvestmentValue>, 1000, 2, 1210.00},
        {"100 Ann 3", AtDefaultRates<AnnuityValue>, 100, 3, 331.00},
        {"1000 Term 2000", AtDefaultRates<Term>, 1000, 2000, 7.27},
        {"1210 NPV 2", AtDefaultRates<NetPresentValue>, 1210, 2, 1000.00},
        {"5 SLD 1", StraightLine, 5, 1, 0.20},
        {"5 DDB 1", DoubleDecliningBalance, 5, 1, 0.40},
        {"5 DDB 2", DoubleDecliningBalance, 5, 2, 0.64},
        {"5 SYD 1", SumOfYearsDigits, 5, 1, 0.33},
        {"5 SYD 5", SumOfYearsDigits, 5, 5, 1.00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const double v = c.fn(c.left, c.right);
        // Exact equality holds because both sides are the double nearest to the same decimal:
        // 146.763 rounds to 14676, and 14676 / 100 is 146.76.
        EXPECT_EQ(std::round(v * 100) / 100, c.shown) << v;
    }
}

TEST_F(Financial, ExactFormulas) {
    // 1 + i is formed as 1 − rate × (−0.01), i as rate × 0.01.
    const double onePlus = 1 - 10.0 * (-0.01);
    EXPECT_EQ(MortgagePayment(1000, 12, {}), 1000 * (10.0 * 0.01) / (1 - std::pow(onePlus, -12)));
    EXPECT_EQ(InvestmentValue(1000, 2, {}), 1000 * std::pow(onePlus, 2));
    EXPECT_EQ(AnnuityValue(100, 3, {}), (std::pow(onePlus, 3) - 1) * 100 / (10.0 * 0.01));
    EXPECT_EQ(Term(1000, 2000, {}), std::log(2.0) / std::log(onePlus));
    EXPECT_EQ(NetPresentValue(1210, 2, {}), 1210 / std::pow(onePlus, 2));
    // Year 1 of 5: 1 × (1 + 10 − 1) / 30, which is a third.
    EXPECT_EQ(SumOfYearsDigits(5, 1), 1 * (1 + 2 * 5.0 - 1) / (5.0 * 6));
}

TEST_F(Financial, ErrorsForNoLife) {
    const Case cases[] = {
        {"0 Term 5", AtDefaultRates<Term>, 0, 5, 0}, {"-1 Term 5", AtDefaultRates<Term>, -1, 5, 0},
        {"0 SLD 1", StraightLine, 0, 1, 0},          {"0 DDB 1", DoubleDecliningBalance, 0, 1, 0},
        {"-3 SYD 1", SumOfYearsDigits, -3, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(c.fn(c.left, c.right), kInf);
    }
    // A logarithm of 0 is −infinity, of a negative number NaN.
    EXPECT_EQ(Term(1000, 0, {}), -kInf);
    EXPECT_TRUE(std::isnan(Term(1000, -5, {})));
}

TEST_F(Financial, EachOperatorTakesItsOwnRate) {
    // The first rate is the bank rate, the second the discount rate: 1000 at 5 % is 1050, at 20 %
    // 1200.
    EXPECT_DOUBLE_EQ(InvestmentValue(1000, 1, {5, 10}), 1050);
    EXPECT_DOUBLE_EQ(InvestmentValue(1000, 1, {20, 10}), 1200);
    EXPECT_DOUBLE_EQ(NetPresentValue(121, 1, {20, 21}), 100);
    // The bank rate does not reach NPV, nor the discount rate the bank operators.
    EXPECT_DOUBLE_EQ(NetPresentValue(121, 1, {5, 21}), 100);
    EXPECT_DOUBLE_EQ(InvestmentValue(1000, 1, {20, 21}), 1200);
    const FinancialRates noBankRate{0, 10};  // only a hand-edited record can do this
    // With a rate of 0 the growth factor is 1, so numerator and denominator are both 0 and the
    // quotient is NaN.
    EXPECT_TRUE(std::isnan(MortgagePayment(1000, 12, noBankRate)));
    EXPECT_TRUE(std::isnan(AnnuityValue(100, 3, noBankRate)));
}

}  // namespace
}  // namespace nbx
