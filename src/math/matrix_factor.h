// The Crout factorisation of the matrix functions, on lines: a[p][q] at t[p·n + q], so that
// each line of the first index is contiguous. The work is blocked and spread over the pool,
// but every value still receives its terms a[p][k] × a[k][q] one at a time in ascending k,
// after the same pivot choices, so the result is the one of the column-by-column method.
#pragma once

namespace nbx {

// Doubles of scratch FactorLines needs for an n × n block.
long FactorScratchSize(int n);

// What FactorLines leaves below the diagonal.
enum class Lower {
    Exchanged,  // the multipliers with every later exchange applied, as the substitutions need
    Unused,     // the multipliers of earlier blocks without the later exchanges: for the
                // determinant, which reads only the diagonal and the sign
};

enum class Factorisation {
    Regular,
    // Some pivot was zero, or at most n × ε times Σ(k < q) |l[q][k]| × |u[k][q]|, the size of
    // the terms it was taken from, which bounds that sum's rounding: the block is singular to
    // working precision and what the factors would give is rounding noise. The factors are
    // still those of the method (an exact zero pivot −∞); only the verdict is added, so a block
    // that is not near singular keeps every bit.
    Singular,
    // An all-zero line: stopped before anything changed.
    ZeroLine,
};

// Factors t in place (see LuDecompose for the pivots, the sign and an all-zero line, which
// stops it before anything changes).
Factorisation FactorLines(double* t, int n, int* pivots, double* sign, double* scratch,
                          Lower lower);

}  // namespace nbx
