// The four kinds of function the mathematics supplies and the engine applies.
#pragma once

namespace nbx {

using ScalarUnaryFn = double (*)(double);
using ScalarBinaryFn = double (*)(double left, double right);
// Changes the cells of one level in place; dims holds the ten array dimensions.
using ArrayUnaryFn = void (*)(double* cells, const int* dims);
// dest is the left operand and receives the result.
using ArrayBinaryFn = void (*)(double* dest, const double* src, const int* dims);

}  // namespace nbx
