/*
 * Checks the calculator's scalar functions against fixed numbers, mostly as tables of cases whose
 * results are already computed when Check compares them. Errors are expected to come back as
 * infinities or NaN, and Check sorts these into the two error texts. The angle tests work through
 * the current unit of the process-wide property database, so a unit has to be chosen before
 * CurrentAngleScale() is called. The random tests share one process-wide generator: they either
 * continue from its present state or run in a child process to see its start.
 */
#include "math/scalar_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "math/function_types.h"
#include "math/random.h"
#include "properties/property_database.h"

namespace nbx {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Slightly above pi/180 (0.017453292519943295), so a division by it lands slightly low. The
// expected values use this same factor, because a more exact one would change the last bits.
constexpr double kDeg = 0.0174532925199433;
constexpr double kGrad = 0.01570796326794897;
constexpr double kHalfPi = 1.5707963267948966;

// What the display would show for a value: the formatter's two error texts, or a number.
enum class Shows { Exactly, About, Overflow, Underflow };

// The call under test runs while the table is being built, so the current unit must be set before
// the array is declared. For Overflow and Underflow, expected is ignored and the rows just hold 0.
struct Case {
    const char* name;
    Shows shows;
    double expected;
    double actual;
};

void Check(const Case& c) {
    SCOPED_TRACE(c.name);
    switch (c.shows) {
        case Shows::Exactly:
            // Exact comparison of doubles: the last bit counts, though -0.0 passes for 0.0 and a
            // NaN would always fail.
            EXPECT_EQ(c.actual, c.expected);
            break;
        case Shows::About:
            // The relative part dominates for ordinary values (about 9e-8 for 90), and the
            // absolute part keeps a usable tolerance when the expected value is 0.
            EXPECT_NEAR(c.actual, c.expected, std::fabs(c.expected) * 1e-9 + 1e-12);
            break;
        case Shows::Overflow:
            // NaN from a domain error and positive infinity count as the same outcome. Negative
            // infinity fails here, as it belongs to Underflow.
            EXPECT_TRUE(c.actual == kInf || std::isnan(c.actual)) << c.actual;
            break;
        case Shows::Underflow:
            EXPECT_EQ(c.actual, -kInf);
            break;
    }
}

// Puts an "angle" property with the calculator's three units in the process-wide database and
// makes the named one current; the database is emptied again afterwards.
class AngleUnit : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared first as well as afterwards, so that properties left by an earlier test cannot
        // mix with these units.
        Database().Clear();
        angle_ = Database().AddProperty("angle");
        // The arguments are name, factor and offset; a value becomes radians as (value - offset) *
        // factor.
        angle_->AddUnit("radians", 1, 0);
        angle_->AddUnit("deg", kDeg, 0);
        angle_->AddUnit("gr", kGrad, 0);
    }
    void TearDown() override { Database().Clear(); }
    // The name must match one given to AddUnit exactly, since the unit is looked up by it.
    void Use(const char* unit) { angle_->SetCurrentUnit(angle_->FindUnit(unit)); }

    Property* angle_ = nullptr;
};

TEST_F(AngleUnit, DegreesSnapAtTheRightAngle) {
    Use("deg");
    const Case cases[] = {
        {"sin 90", Shows::Exactly, 1.0, Sine(90, CurrentAngleScale())},
        {"cos 90", Shows::Exactly, 0.0, Cosine(90, CurrentAngleScale())},
        {"tan 90", Shows::Overflow, 0, Tangent(90, CurrentAngleScale())},
        {"sin 30", Shows::About, 0.5, Sine(30, CurrentAngleScale())},
        {"asin 1", Shows::Exactly, std::asin(1.0) / kDeg, ArcSine(1, CurrentAngleScale())},
        {"atan 1", Shows::About, 45, ArcTangent(1, CurrentAngleScale())},
        {"acos 0", Shows::About, 90, ArcCosine(0, CurrentAngleScale())},
    };
    for (const Case& c : cases) Check(c);
    // The stored degree factor is not pi/180, so asin 1 is just below 90.
    EXPECT_LT(ArcSine(1, CurrentAngleScale()), 90.0);
    // Together with the bound above, this pins the result to a gap of at most 1e-13 below 90, so
    // neither rounding to 90 nor a coarser factor passes.
    EXPECT_GT(ArcSine(1, CurrentAngleScale()), 89.9999999999999);
}

TEST_F(AngleUnit, NoOtherAngleIsSpecial) {
    Use("deg");
    // Only the positive right angle is replaced by exact values. Here the rounding residue must
    // survive, tiny but not zero, so a wider snap to zero would fail.
    EXPECT_NE(Sine(180, CurrentAngleScale()), 0.0);
    EXPECT_LT(std::fabs(Sine(180, CurrentAngleScale())), 1e-15);
    EXPECT_NE(Cosine(270, CurrentAngleScale()), 0.0);
    EXPECT_LT(std::fabs(Cosine(270, CurrentAngleScale())), 1e-15);
    // At -90 the tangent stays a huge finite number, whereas at +90 it is an error.
    EXPECT_TRUE(std::isfinite(Tangent(-90, CurrentAngleScale())));
    EXPECT_GT(std::fabs(Tangent(-90, CurrentAngleScale())), 1e10);
}

TEST_F(AngleUnit, RadiansAndGrads) {
    Use("radians");
    EXPECT_EQ(Sine(kHalfPi, CurrentAngleScale()), 1.0);
    // A plain cosine of this double gives about 6e-17, so the exact 0 shows that the snap works in
    // radians too.
    EXPECT_EQ(Cosine(kHalfPi, CurrentAngleScale()), 0.0);
    EXPECT_EQ(ArcSine(1, CurrentAngleScale()), std::asin(1.0));
    Use("gr");
    EXPECT_EQ(Cosine(100, CurrentAngleScale()), 0.0);
    EXPECT_EQ(Sine(100, CurrentAngleScale()), 1.0);
    EXPECT_NEAR(ArcTangent(1, CurrentAngleScale()), 50, 1e-12);
}

TEST_F(AngleUnit, UnitIsReadOnEveryCall) {
    Use("radians");
    // Kept to prove that the scale is not cached: the same argument gives about 0.785 here and 45
    // once the unit changes.
    const double inRadians = ArcTangent(1, CurrentAngleScale());
    Use("deg");
    EXPECT_NEAR(ArcTangent(1, CurrentAngleScale()), 45, 1e-12);
    EXPECT_NE(ArcTangent(1, CurrentAngleScale()), inRadians);
}

TEST_F(AngleUnit, OffsetAndMissingCurrentUnit) {
    angle_->AddUnit("shifted", 2, 1);
    Use("shifted");
    // (4 - 1) * 2 = 6, and back again 6 / 2 + 1 = 4. The offset is subtracted before scaling,
    // otherwise the result would be 9.
    EXPECT_EQ(ToRadians(4, CurrentAngleScale()), 6.0);
    EXPECT_EQ(FromRadians(6, CurrentAngleScale()), 4.0);
    angle_->SetCurrentUnit(nullptr);  // counts as radians
    EXPECT_EQ(ToRadians(4, CurrentAngleScale()), 4.0);
    EXPECT_EQ(FromRadians(4, CurrentAngleScale()), 4.0);
}

TEST(AngleWithoutProperty, ValuesPassUnchanged) {
    // This test does not use the fixture, so it empties the database itself. Without an "angle"
    // property the scale must act as factor 1 and offset 0.
    Database().Clear();
    EXPECT_EQ(ToRadians(90, CurrentAngleScale()), 90.0);
    EXPECT_EQ(FromRadians(1.25, CurrentAngleScale()), 1.25);
    EXPECT_EQ(Sine(kHalfPi, CurrentAngleScale()), 1.0);
}

TEST(ScalarFunctions, DomainErrorsAndOverflow) {
    // The sign decides the text: atanh 1 overflows and atanh -1 underflows. A zero base is an
    // error whatever the exponent in these rows. A negative base works with the whole exponent 2
    // but not with 1/3, so the cube root of -8 is an error and not -2. A result too small for a
    // double, 10^-400, is simply 0.
    const Case cases[] = {
        {"asin 1.0000001", Shows::Overflow, 0, ArcSine(1.0000001, CurrentAngleScale())},
        {"acos -2", Shows::Overflow, 0, ArcCosine(-2, CurrentAngleScale())},
        {"atanh 1", Shows::Overflow, 0, ArcHypTangent(1)},
        {"atanh -1", Shows::Underflow, 0, ArcHypTangent(-1)},
        {"atanh 2", Shows::Overflow, 0, ArcHypTangent(2)},
        {"acosh 0.5", Shows::Overflow, 0, ArcHypCosine(0.5)},
        {"ln 0", Shows::Overflow, 0, NaturalLog(0)},
        {"ln -3", Shows::Overflow, 0, NaturalLog(-3)},
        {"log -1", Shows::Overflow, 0, Log10(-1)},
        {"sqrt -4", Shows::Overflow, 0, SquareRoot(-4)},
        {"1/0", Shows::Overflow, 0, Reciprocal(0)},
        {"5 / 0", Shows::Overflow, 0, Divide(5, 0)},
        {"0 pow 2", Shows::Overflow, 0, Power(0, 2)},
        {"0 pow -1", Shows::Overflow, 0, Power(0, -1)},
        {"0th root", Shows::Overflow, 0, Root(27, 0)},
        {"-8 pow 2", Shows::Exactly, 64, Power(-8, 2)},
        {"-8 pow 1/3", Shows::Overflow, 0, Power(-8, 1.0 / 3)},
        {"3rd root of -8", Shows::Overflow, 0, Root(-8, 3)},
        {"sinh -1000", Shows::Underflow, 0, HypSine(-1000)},
        {"cosh 1000", Shows::Overflow, 0, HypCosine(1000)},
        {"exp 1000", Shows::Overflow, 0, Exp(1000)},
        {"10^-400", Shows::Exactly, 0, Pow10(-400)},
    };
    for (const Case& c : cases) Check(c);
}

TEST(ScalarFunctions, OrdinaryValues) {
    // The large and negative asinh rows rule out the plain ln(x + sqrt(x² + 1)): at 1e200 the
    // square overflows, and at -1e9 the sum cancels to 0. Pi ignores its argument. exp 2 is tied
    // to a power of the rounded e, which need not match std::exp(2) in the last bit.
    const Case cases[] = {
        {"tanh 0.5", Shows::Exactly, std::tanh(0.5), HypTangent(0.5)},
        {"asinh 1", Shows::About, 0.881373587019543, ArcHypSine(1)},
        {"asinh 0", Shows::Exactly, 0, ArcHypSine(0)},
        {"asinh -1", Shows::About, -0.881373587019543, ArcHypSine(-1)},
        {"asinh 1e200", Shows::About, 461.2101657793691, ArcHypSine(1e200)},
        {"asinh -1e200", Shows::About, -461.2101657793691, ArcHypSine(-1e200)},
        {"asinh -1e9", Shows::About, -21.416413017506358, ArcHypSine(-1e9)},
        {"acosh 1", Shows::Exactly, 0, ArcHypCosine(1)},
        {"acosh 1e200", Shows::About, 461.2101657793691, ArcHypCosine(1e200)},
        {"atanh 0.5", Shows::About, 0.5493061443340549, ArcHypTangent(0.5)},
        {"ln e", Shows::About, 1, NaturalLog(2.718281828459045)},
        {"log 1000", Shows::Exactly, 3, Log10(1000)},
        {"exp 1", Shows::Exactly, 2.718281828459045, Exp(1)},
        {"exp 2", Shows::Exactly, std::pow(2.718281828459045, 2), Exp(2)},
        {"10^3", Shows::Exactly, 1000, Pow10(3)},
        {"x^2", Shows::Exactly, 2.25, Square(-1.5)},
        {"sqrt 2", Shows::Exactly, std::sqrt(2.0), SquareRoot(2)},
        {"1/4", Shows::Exactly, 0.25, Reciprocal(4)},
        {"negate", Shows::Exactly, -3.5, Negate(3.5)},
        {"pi", Shows::Exactly, 3.141592653589793, Pi(123)},
        {"2 + 3", Shows::Exactly, 5, Add(2, 3)},
        {"2 - 3", Shows::Exactly, -1, Subtract(2, 3)},
        {"2 * 3", Shows::Exactly, 6, Multiply(2, 3)},
        {"3 / 4", Shows::Exactly, 0.75, Divide(3, 4)},
        {"2 pow 10", Shows::Exactly, 1024, Power(2, 10)},
        {"3rd root of 27", Shows::About, 3, Root(27, 3)},
        {"square root of 16", Shows::Exactly, 4, Root(16, 2)},
    };
    for (const Case& c : cases) Check(c);
}

TEST(ScalarFunctions, FactorialFloorsAndOverflows) {
    // Arguments are floored, not truncated: 3.7 becomes 3 and gives 6, while -0.5 becomes -1 and
    // is an error. 170! is the largest factorial that fits a double. 171 nCr 1 would be 171 on
    // paper, yet it is expected to overflow just as 171! does. Choosing more than n gives 0.
    const Case cases[] = {
        {"0!", Shows::Exactly, 1, Factorial(0)},
        {"0.5!", Shows::Exactly, 1, Factorial(0.5)},
        {"1!", Shows::Exactly, 1, Factorial(1)},
        {"2!", Shows::Exactly, 2, Factorial(2)},
        {"3.7!", Shows::Exactly, 6, Factorial(3.7)},
        {"10!", Shows::Exactly, 3628800, Factorial(10)},
        {"170!", Shows::About, 7.257415615307994e306, Factorial(170)},
        {"170.9!", Shows::Exactly, Factorial(170), Factorial(170.9)},
        {"171!", Shows::Overflow, 0, Factorial(171)},
        {"1e300!", Shows::Overflow, 0, Factorial(1e300)},
        {"-2.5!", Shows::Overflow, 0, Factorial(-2.5)},
        {"-0.5!", Shows::Overflow, 0, Factorial(-0.5)},
        {"5 nPr 2", Shows::Exactly, 20, Permutations(5, 2)},
        {"5 nCr 2", Shows::Exactly, 10, Combinations(5, 2)},
        {"52 nCr 5", Shows::Exactly, 2598960, Combinations(52, 5)},
        {"171 nCr 1", Shows::Overflow, 0, Combinations(171, 1)},
        {"3 nPr 5", Shows::Exactly, 0, Permutations(3, 5)},
        {"3 nCr 5", Shows::Exactly, 0, Combinations(3, 5)},
    };
    for (const Case& c : cases) Check(c);
    // Multiplied downward from n, in double precision.
    double expected = 170;
    for (int m = 169; m >= 2; --m) expected *= m;
    // The table above allows a tolerance for 170!, but here every bit must agree. Each product is
    // rounded once it outgrows 53 bits, so another order of multiplication could end in different
    // last bits.
    EXPECT_EQ(Factorial(170), expected);
}

TEST(ScalarFunctions, LogicalOperatorsOnThirtyTwoBits) {
    // Operands are cut toward zero and then reduced to their low 32 bits, read as signed. So -7.9
    // becomes -7, not -8; 2^32 + 5 keeps only 5; and 2147483648 turns into -2147483648. Values far
    // outside the 64-bit range, such as 1e30, count as 0.
    const Case cases[] = {
        {"NOT 5", Shows::Exactly, -6, LogicalNot(5)},
        {"NOT 0", Shows::Exactly, -1, LogicalNot(0)},
        {"12 AND 10", Shows::Exactly, 8, LogicalAnd(12, 10)},
        {"12 OR 3", Shows::Exactly, 15, LogicalOr(12, 3)},
        {"12 XOR 10", Shows::Exactly, 6, LogicalXor(12, 10)},
        {"12 XNOR 10", Shows::Exactly, -7, LogicalXnor(12, 10)},
        {"7.9 AND 3", Shows::Exactly, 3, LogicalAnd(7.9, 3)},
        {"-7.9 AND -1", Shows::Exactly, -7, LogicalAnd(-7.9, -1)},
        {"4294967295 AND 255", Shows::Exactly, 255, LogicalAnd(4294967295.0, 255)},
        {"2147483648 OR 0", Shows::Exactly, -2147483648.0, LogicalOr(2147483648.0, 0)},
        {"2^32 + 5 OR 0", Shows::Exactly, 5, LogicalOr(4294967301.0, 0)},
        {"1e30 OR 0", Shows::Exactly, 0, LogicalOr(1e30, 0)},
        {"-1e30 OR 1", Shows::Exactly, 1, LogicalOr(-1e30, 1)},
    };
    for (const Case& c : cases) Check(c);
    EXPECT_EQ(ToLogicalInteger(std::nan("")), 0);  // −2^63 keeps no low bits
    // One below the smallest 32-bit integer wraps round to the largest, instead of being clamped.
    EXPECT_EQ(ToLogicalInteger(-2147483649.0), 2147483647);
}

// The braces hold factor and offset of the source unit, then of the target: 20 becomes 293.15,
// then about 527.67, then about 68.
TEST(ScalarFunctions, ConversionBetweenUnits) {
    // C to F
    EXPECT_DOUBLE_EQ(ConvertUnit(20, {1, -273.15, 0.555556, -459.67}),
                     (20 + 273.15) * 1 / 0.555556 - 459.67);
    EXPECT_EQ(ConvertUnit(2.5, {1000, 0, 1, 0}), 2500.0);  // km to m
}

// The classic generator from its state: one step, bits 16 … 30 of the new state.
int NextDraw(std::uint32_t& state) {
    // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on; a signed type would
    // overflow.
    state = state * 214013u + 2531011u;
    // From state 1 the new state is 2745024, and shifted right by 16 that gives 41. The mask
    // limits a draw to 0 … 32767.
    return static_cast<int>((state >> 16) & 0x7fff);
}

TEST(RandomNumbers, FollowTheClassicGenerator) {
    // Earlier tests may already have drawn numbers, so the local copy starts from the generator's
    // present state and not from a fixed seed.
    std::uint32_t state = RandomState();
    for (int i = 0; i < 1000; ++i) {
        const int expected = NextDraw(state);
        // Stops at the first mismatch, because once the two states part, later draws would only
        // repeat the failure.
        ASSERT_EQ(RandomDraw(), expected) << "draw " << i;
        ASSERT_EQ(RandomState(), state);
    }
    for (int i = 0; i < 1000; ++i) {
        // The factor is 1/32767, so the largest draw maps to 1 itself and the upper bound below is
        // inclusive. The argument 5 has no part in the expected value, and each call uses up one
        // draw.
        const double expected = NextDraw(state) * 3.051850947599719e-05;
        const double r = Random(5);
        ASSERT_EQ(r, expected);
        ASSERT_GE(r, 0.0);
        ASSERT_LE(r, 1.0);
    }
}

// In a fresh process (the death-test child runs this test alone from the start) the sequence
// begins with the classic generator's first numbers.
void DrawFirstFourAndExit() {
    // Must be read before the first draw, which changes the state.
    const bool fresh = RandomState() == 1;
    const int a = RandomDraw(), b = RandomDraw(), c = RandomDraw(), d = RandomDraw();
    // The child reports through its exit code: 0 only if the state and all four draws match.
    std::exit(fresh && a == 41 && b == 18467 && c == 6334 && d == 26500 ? 0 : 1);
}

void RandomFirstTwoAndExit() {
    const double first = Random(0);
    const double second = Random(0);
    // 41/32767 is about 0.00125126 and 18467/32767 about 0.56358, the same two draws that the
    // function above expects first.
    const bool ok = std::fabs(first - 0.0012512589) < 1e-10 &&
                    std::fabs(second - 0.5635853145) < 1e-10 && first == 41 * 3.051850947599719e-05;
    std::exit(ok ? 0 : 1);
}

TEST(RandomNumbersDeathTest, SequenceAfterStartUp) {
    // This style starts the program anew for each child. A plain fork would inherit a state that
    // the tests before may have advanced.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(DrawFirstFourAndExit(), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(RandomFirstTwoAndExit(), ::testing::ExitedWithCode(0), "");
}

TEST(ScalarFunctions, AddAndSubtractAreDistinct) {
    // Addresses are compared here, not results: functions sharing one address could not be told
    // apart through a pointer.
    const ScalarBinaryFn add = Add;
    const ScalarBinaryFn subtract = Subtract;
    EXPECT_NE(add, subtract);
    EXPECT_NE(static_cast<ScalarBinaryFn>(Multiply), static_cast<ScalarBinaryFn>(Divide));
}

}  // namespace
}  // namespace nbx
