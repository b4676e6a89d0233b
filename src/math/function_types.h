// The kinds of function the mathematics supplies and the engine applies.
#pragma once

namespace nbx {

using ScalarUnaryFn = double (*)(double);
using ScalarBinaryFn = double (*)(double left, double right);
// Percent per period, above zero as the Financial Rates dialog keeps them.
struct FinancialRates {
    double bank = 10.0;
    double discount = 10.0;
};
// A financial operator: the rates in force when it is evaluated, not when its key was pressed.
using RatedBinaryFn = double (*)(double left, double right, const FinancialRates& rates);
// Changes the cells of one level in place; dims holds the ten array dimensions.
using ArrayUnaryFn = void (*)(double* cells, const int* dims);
// dest is the left operand and receives the result.
using ArrayBinaryFn = void (*)(double* dest, const double* src, const int* dims);

}  // namespace nbx
