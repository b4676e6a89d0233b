#include "math/scalar_functions.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "math/random.h"

namespace nbx {

namespace {

constexpr double kError = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.141592653589793;
constexpr double kE = 2.718281828459045;
constexpr double kRandomScale = 3.051850947599719e-05;  // 1/32767: both 0 and 1 can come out

// A right angle in any unit lands here after conversion; its sine, cosine and tangent are
// given exactly rather than as the rounded library values.
bool NearRightAngle(double radians) {
    return radians > 1.570796326 && radians < 1.570796328;
}

}  // namespace

double ToRadians(double x, const AngleScale& unit) {
    return (x - unit.offset) * unit.factor;
}

double FromRadians(double r, const AngleScale& unit) {
    return r / unit.factor + unit.offset;
}

double Sine(double x, const AngleScale& unit) {
    const double y = ToRadians(x, unit);
    return NearRightAngle(y) ? 1.0 : std::sin(y);
}

double Cosine(double x, const AngleScale& unit) {
    const double y = ToRadians(x, unit);
    return NearRightAngle(y) ? 0.0 : std::cos(y);
}

double Tangent(double x, const AngleScale& unit) {
    const double y = ToRadians(x, unit);
    return NearRightAngle(y) ? kError : std::tan(y);
}

double ArcSine(double x, const AngleScale& unit) {
    if (x > 1 || x < -1) return kError;
    return FromRadians(std::asin(x), unit);
}

double ArcCosine(double x, const AngleScale& unit) {
    if (x > 1 || x < -1) return kError;
    return FromRadians(std::acos(x), unit);
}

double ArcTangent(double x, const AngleScale& unit) {
    return FromRadians(std::atan(x), unit);
}

double HypSine(double x) {
    return std::sinh(x);
}

double HypCosine(double x) {
    return std::cosh(x);
}

double HypTangent(double x) {
    return std::tanh(x);
}

// The square may leave the double range; extended precision keeps it, so only the logarithm
// has to fit (about 461 for 1e200).
double ArcHypSine(double x) {
    // The formula cancels to ln 0 for large negative x; the function is odd, so use that.
    if (x < 0) return -ArcHypSine(-x);
    const long double v = x;
    return static_cast<double>(std::log(v + std::sqrt(v * v + 1.0L)));
}

double ArcHypCosine(double x) {
    if (x < 1) return kError;
    const long double v = x;
    return static_cast<double>(std::log(v + std::sqrt(v * v - 1.0L)));
}

double ArcHypTangent(double x) {
    if (x > 1 || x < -1) return kError;
    return 0.5 * std::log((1 + x) / (1 - x));
}

double NaturalLog(double x) {
    if (x <= 0) return kError;
    return std::log(x);
}

double Log10(double x) {
    if (x <= 0) return kError;
    return std::log10(x);
}

double Exp(double x) {
    return std::pow(kE, x);
}

double Pow10(double x) {
    return std::pow(10.0, x);
}

double Square(double x) {
    return x * x;
}

double SquareRoot(double x) {
    if (x < 0) return kError;
    return std::sqrt(x);
}

double Reciprocal(double x) {
    if (x == 0) return kError;
    return 1 / x;
}

// Floors first, so 3.7! is 3! = 6. A negative argument has no factorial and is a domain
// error; that also makes nPr and nCr of r > n come out as 0.
double Factorial(double x) {
    const double n = std::floor(x);
    if (n < 0) return kError;
    if (n == 0) return 1.0;
    if (n <= 2) return n;
    if (n > 170) return kError;
    double result = n;
    for (double m = n - 1; m >= 2; m -= 1) result *= m;
    return result;
}

double Negate(double x) {
    return -x;
}

int ToLogicalInteger(double x) {
    // What the processor's truncating conversion gives: out of range (and NaN) is −2^63.
    std::int64_t whole = std::numeric_limits<std::int64_t>::min();
    if (x >= -9223372036854775808.0 && x < 9223372036854775808.0) {
        whole = static_cast<std::int64_t>(x);
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(whole));
}

double LogicalNot(double x) {
    return static_cast<double>(~ToLogicalInteger(x));
}

double Pi(double) {
    return kPi;
}

double Random(double) {
    return RandomDraw() * kRandomScale;
}

double ConvertUnit(double x, const UnitConversion& c) {
    return (x - c.fromOffset) * c.fromFactor / c.toFactor + c.toOffset;
}

double Add(double left, double right) {
    return left + right;
}

double Subtract(double left, double right) {
    return left - right;
}

double Multiply(double left, double right) {
    return left * right;
}

double Divide(double left, double right) {
    if (right == 0) return kError;
    return left / right;
}

double Power(double left, double right) {
    if (left == 0) return kError;
    return std::pow(left, right);
}

double Root(double left, double right) {
    if (right == 0) return kError;
    return std::pow(left, 1 / right);
}

double Permutations(double left, double right) {
    return Factorial(left) / Factorial(left - right);
}

double Combinations(double left, double right) {
    return Factorial(left) / Factorial(right) / Factorial(left - right);
}

double LogicalAnd(double left, double right) {
    return static_cast<double>(ToLogicalInteger(left) & ToLogicalInteger(right));
}

double LogicalOr(double left, double right) {
    return static_cast<double>(ToLogicalInteger(left) | ToLogicalInteger(right));
}

double LogicalXor(double left, double right) {
    return static_cast<double>(ToLogicalInteger(left) ^ ToLogicalInteger(right));
}

double LogicalXnor(double left, double right) {
    return static_cast<double>(~(ToLogicalInteger(left) ^ ToLogicalInteger(right)));
}

}  // namespace nbx
