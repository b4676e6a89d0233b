// The functions and operators the calculator's keys apply to single numbers. None reports an
// error: a domain error or an overflow gives +infinity, the calculator's error value.
#pragma once

namespace nbx {

// Values left behind by the Units Convert dialog (the factor and offset of its From and To
// units) and by the Constants dialog (the value to deliver); ConvertUnit and RecallConstant
// read them when applied. Initially a conversion that changes nothing, and 0.
extern double conversionFromFactor;
extern double conversionFromOffset;
extern double conversionToFactor;
extern double conversionToOffset;
extern double recalledConstant;

// Angle conversions through the current unit of the "angle" property, looked up on every call
// so that a new unit applies to the next key press. Without the property, x is returned.
double ToRadians(double x);
double FromRadians(double r);

// Functions of one argument.
double Sine(double x);
double Cosine(double x);
double Tangent(double x);
double ArcSine(double x);
double ArcCosine(double x);
double ArcTangent(double x);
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
double ConvertUnit(double x);
double RecallConstant(double x);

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
