// Whole-array functions: the array's cells are read as a matrix whose rows are the display's
// rows. Cell (i, j), column i and row j, is cells[j × I + i] with I = dims[0], J = dims[1].
// The matrix functions work on the leading square block of n = min(I, J); cells beyond the
// first I × J (further dimensions) are never touched. Error cells are computed with like any
// other value.
//
// Scratch memory: the functions keep their scratch buffers between calls and grow one only
// when a larger block than any before needs it, so repeated use allocates nothing; buffers
// over 8 MB go back to the system when the call returns. Should a buffer ever be refused, the
// function leaves error cells (+infinity) in the array.
#pragma once

namespace nbx {

// Below, a[p][q] is cell (p, q) of the leading block: p is the column of the display.

// Crout factorisation with implicit partial pivoting, exchanging values of the first index,
// in place: for each q the terms a[p][k] × a[k][q] are taken off one by one from k = 0
// upward; on a tie for the pivot the last row wins; a zero pivot becomes −infinity. pivots
// receives n indices and sign ±1. A line that is all zero (every a[p][q] = 0 for one p) stops
// it before anything changes: it returns false with sign +1 and pivots untouched.
//
// Singular: a block with an all-zero line, or whose factorisation meets a pivot that is zero
// or at most n × ε times the sum of the |l| × |u| terms it was taken from (zero to working
// precision: what is left of it is the rounding of that sum).
bool LuDecompose(double* cells, const int* dims, int* pivots, double* sign);
// Solves with the factors left by LuDecompose; b (n doubles) becomes the solution.
void LuBackSubstitute(const double* cells, const int* dims, const int* pivots, double* b);

// Cell (i, j) becomes j × I + i + 1: 1, 2, 3 … in reading order.
void IndexCells(double* cells, const int* dims);
// Exchanges (p, q) and (q, p) within the leading block; other cells and the shape stay.
void Transpose(double* cells, const int* dims);
// The determinant of the leading block in cell (0, 0), every other cell 0; 0 for a singular
// block.
void Determinant(double* cells, const int* dims);
// The inverse of the leading block in its place, every other cell 0. A singular block has no
// inverse: the block is then all +infinity.
void Invert(double* cells, const int* dims);
// Solves Σ(q < n) a[p][q] × x[q] = b[p] with b[p] = cell (I − 1, p), the last column; x goes
// to the first row, every other cell 0. For a singular block the first n cells of the first
// row are +infinity.
void Solve(double* cells, const int* dims);

// dest is the earlier operand and receives the result; src is not changed.
// The sum of all I × J products dest × src, in cell order, in (0, 0); every other cell 0.
void ScalarProduct(double* dest, const double* src, const int* dims);
// Row by row the cross product of two 3-vectors when I = 3; otherwise every cell −infinity.
void VectorProduct(double* dest, const double* src, const int* dims);
// The matrix product dest · src of the leading blocks (rows as the display shows them), each
// result summed from k = 0 upward; every other cell 0. Its scratch does not grow with the
// array past a band of rows of the result (32 MB) and a few packed columns of src (4 MB each).
void MatrixProduct(double* dest, const double* src, const int* dims);

}  // namespace nbx
