// The functions and operators the calculator's keys apply to single numbers. None reports an
// error: a domain error or an overflow gives +infinity, the calculator's error value.
#pragma once

namespace nbx {

// The unit angles are typed and shown in: radians = (x - offset) * factor. The default is
// radians themselves.
struct AngleScale {
    double factor = 1.0;
    double offset = 0.0;
};

double ToRadians(double x, const AngleScale& unit);
double FromRadians(double r, const AngleScale& unit);

// The functions of an angle, and their inverses, in the unit given.
using AngleFn = double (*)(double, const AngleScale&);
double Sine(double x, const AngleScale& unit);
double Cosine(double x, const AngleScale& unit);
double Tangent(double x, const AngleScale& unit);
double ArcSine(double x, const AngleScale& unit);
double ArcCosine(double x, const AngleScale& unit);
double ArcTangent(double x, const AngleScale& unit);

// A value from one unit into another, each given by its factor and offset.
struct UnitConversion {
    double fromFactor = 1.0;
    double fromOffset = 0.0;
    double toFactor = 1.0;
    double toOffset = 0.0;
};
double ConvertUnit(double x, const UnitConversion& conversion);

// Functions of one argument.
double HypSine(double x);
double HypCosine(double x);
double HypTangent(double x);
double ArcHypSine(double x);
double ArcHypCosine(double x);
double ArcHypTangent(double x);
double NaturalLog(double x);
double Log10(double x);
double Exp(double x);
double Pow10(double x);
double Square(double x);
double SquareRoot(double x);
double Reciprocal(double x);
double Factorial(double x);
double Negate(double x);
double LogicalNot(double x);
double Pi(double x);
double Random(double x);

// Operators of two arguments: left is the earlier operand, right the later one.
double Add(double left, double right);
double Subtract(double left, double right);
double Multiply(double left, double right);
double Divide(double left, double right);
double Power(double left, double right);
double Root(double left, double right);
double Permutations(double left, double right);
double Combinations(double left, double right);
double LogicalAnd(double left, double right);
double LogicalOr(double left, double right);
double LogicalXor(double left, double right);
double LogicalXnor(double left, double right);

// The 32-bit integer the logical operators work on: x truncated toward zero to 64 bits (−2^63
// when out of that range), of which the low 32 bits are read as a signed number.
int ToLogicalInteger(double x);

}  // namespace nbx
