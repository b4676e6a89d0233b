#include "math/matrix_functions.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "math/cell_memory.h"
#include "math/function_types.h"
#include "math/matrix_kernels.h"
#include "math/worker_pool.h"

namespace nbx {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Ten dimensions, handed to the functions as a bare pointer; those not given are 1, so they add no
// cells. The first counts columns, the second rows.
std::vector<int> Dims(int columns, int rows, int third = 1) {
    std::vector<int> dims(10, 1);
    dims[0] = columns;
    dims[1] = rows;
    dims[2] = third;
    return dims;
}

// Cells from rows as the display shows them: rows[j][i] is cell (i, j).
std::vector<double> FromRows(const std::vector<std::vector<double>>& rows) {
    // Row after row, so the column index runs fastest and cell (i, j) lands at j × columns + i.
    // The rows must be equally long, or later cells shift.
    std::vector<double> cells;
    for (const auto& row : rows) cells.insert(cells.end(), row.begin(), row.end());
    return cells;
}

// Equal bit for bit, except that any NaN matches any NaN (the formatter shows them alike).
bool Same(double a, double b) {
    // NaN is settled first because its sign and payload bits may differ between two ways of
    // computing it. The byte comparison then tells −0 from +0, which == would not.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectCells(const std::vector<double>& actual, const std::vector<double>& expected,
                 const std::string& what) {
    // The fatal check leaves just this function and keeps the loop inside both vectors. The caller
    // goes on, so loops over many arrays test HasFailure themselves.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t c = 0; c < actual.size(); ++c) {
        EXPECT_TRUE(Same(actual[c], expected[c]))
            << what << ": cell " << c << " is " << actual[c] << ", expected " << expected[c];
    }
}

// ---- The algorithms as written, one value at a time, on a[p][q] = cells[q·I + p]. ----

struct Reference {
    double* cells;
    long columns;
    int n;
    // The first index runs along a displayed row and the second counts rows: with 3 columns, a(1,
    // 2) is cells[7]. The stride is the full width of the array even when n is smaller.
    double& a(int p, int q) const { return cells[static_cast<long>(q) * columns + p]; }

    // False for an all-zero line; *singular (when given) tells whether some pivot was zero or
    // no more than n·ε times the terms it was taken from.
    bool Decompose(int* pivots, double* sign, bool* singular = nullptr) const {
        std::vector<double> scale(n);
        *sign = 1;
        if (singular) *singular = false;
        for (int p = 0; p < n; ++p) {
            double big = 0;
            for (int q = 0; q < n; ++q) {
                if (std::fabs(a(p, q)) > big) big = std::fabs(a(p, q));
            }
            if (big == 0) return false;
            scale[p] = 1 / big;
        }
        for (int q = 0; q < n; ++q) {
            for (int p = 0; p < q; ++p) {
                double sum = a(p, q);
                for (int k = 0; k < p; ++k) sum -= a(p, k) * a(k, q);
                a(p, q) = sum;
            }
            double big = 0;
            int pmax = q;
            for (int p = q; p < n; ++p) {
                double sum = a(p, q);
                for (int k = 0; k < q; ++k) sum -= a(p, k) * a(k, q);
                a(p, q) = sum;
                const double t = scale[p] * std::fabs(sum);
                if (t >= big) {
                    big = t;
                    pmax = p;
                }
            }
            if (pmax != q) {
                for (int k = 0; k < n; ++k) std::swap(a(pmax, k), a(q, k));
                *sign = -*sign;
                scale[pmax] = scale[q];
            }
            pivots[q] = pmax;
            if (a(q, q) == 0) {
                a(q, q) = -kInf;
                if (singular) *singular = true;
            }
            for (int p = q + 1; p < n; ++p) a(p, q) = a(p, q) / a(q, q);
        }
        // A finite pivot within n·ε of the terms it was taken from, Σ |l||u|.
        for (int q = 0; q < n && singular; ++q) {
            double terms = 0;
            for (int k = 0; k < q; ++k) terms += std::fabs(a(q, k)) * std::fabs(a(k, q));
            const double pivot = std::fabs(a(q, q));
            if (std::isfinite(pivot) && std::isfinite(terms) &&
                pivot <= n * std::numeric_limits<double>::epsilon() * terms)
                *singular = true;
        }
        return true;
    }

    // Solves for one right-hand side and leaves the solution in b. The exchanges are applied
    // during the forward pass, in the order in which they were made; the backward pass then
    // divides by the diagonal.
    void BackSubstitute(const int* pivots, double* b) const {
        int first = -1;
        for (int p = 0; p < n; ++p) {
            const int r = pivots[p];
            double sum = b[r];
            b[r] = b[p];
            // Nothing is subtracted until the first value that is not 0 has been met. This is more
            // than a saving: a term 0 × infinity would turn leading zeros into NaN when the
            // factors hold error cells.
            if (first >= 0) {
                for (int k = first; k < p; ++k) sum -= a(p, k) * b[k];
            } else if (sum != 0) {
                first = p;
            }
            b[p] = sum;
        }
        for (int p = n - 1; p >= 0; --p) {
            double sum = b[p];
            for (int k = p + 1; k < n; ++k) sum -= a(p, k) * b[k];
            b[p] = sum / a(p, p);
        }
    }
};

// The square block that is factored has the smaller dimension as its size. The result points into
// the vector, which must outlive it and keep its storage.
Reference RefOf(std::vector<double>& cells, const std::vector<int>& dims) {
    return {cells.data(), dims[0], std::min(dims[0], dims[1])};
}

// Clears the first two dimensions alone; cells of further dimensions keep their values.
void ZeroArray(std::vector<double>& cells, const std::vector<int>& dims) {
    for (long c = 0; c < static_cast<long>(dims[0]) * dims[1]; ++c) cells[c] = 0;
}

void RefDeterminant(std::vector<double>& cells, const std::vector<int>& dims) {
    Reference r = RefOf(cells, dims);
    std::vector<int> pivots(r.n, 0);
    double sign;
    bool singular = false;
    double det = 0;
    if (r.Decompose(pivots.data(), &sign, &singular) && !singular) {
        det = sign;
        for (int j = 0; j < r.n; ++j) det *= r.a(j, j);
    }
    ZeroArray(cells, dims);
    cells[0] = det;
}

void RefInvert(std::vector<double>& cells, const std::vector<int>& dims) {
    Reference r = RefOf(cells, dims);
    std::vector<int> pivots(r.n, 0);
    double sign;
    bool singular = false;
    const bool regular = r.Decompose(pivots.data(), &sign, &singular) && !singular;
    std::vector<double> result(static_cast<size_t>(r.n) * r.n, kInf);
    if (regular) {
        for (int k = 0; k < r.n; ++k) {
            std::vector<double> b(r.n, 0.0);
            b[k] = 1;
            r.BackSubstitute(pivots.data(), b.data());
            for (int p = 0; p < r.n; ++p) result[static_cast<size_t>(k) * r.n + p] = b[p];
        }
    }
    ZeroArray(cells, dims);
    for (int j = 0; j < r.n; ++j) {
        for (int i = 0; i < r.n; ++i)
            cells[static_cast<long>(j) * dims[0] + i] = result[j * r.n + i];
    }
}

void RefSolve(std::vector<double>& cells, const std::vector<int>& dims) {
    Reference r = RefOf(cells, dims);
    std::vector<double> b(r.n);
    for (int k = 0; k < r.n; ++k) b[k] = r.a(dims[0] - 1, k);
    std::vector<int> pivots(r.n, 0);
    double sign;
    bool singular = false;
    const bool regular = r.Decompose(pivots.data(), &sign, &singular) && !singular;
    if (regular) {
        r.BackSubstitute(pivots.data(), b.data());
    } else {
        b.assign(r.n, kInf);
    }
    ZeroArray(cells, dims);
    for (int p = 0; p < r.n; ++p) cells[p] = b[p];
}

void RefMatrixProduct(std::vector<double>& dest, const std::vector<double>& src,
                      const std::vector<int>& dims) {
    const long columns = dims[0];
    const int n = std::min(dims[0], dims[1]);
    std::vector<double> c(static_cast<size_t>(n) * n);
    for (int p = 0; p < n; ++p) {
        for (int q = 0; q < n; ++q) {
            double sum = 0;
            // In display terms, row q of dest times column p of src: rows 1 2 and 3 4 times rows 0
            // 1 and 1 0 give 2 1 in the first row. The sum starts at 0 and k rises, the order
            // whose rounding the fast form must reproduce.
            for (int k = 0; k < n; ++k) sum += src[k * columns + p] * dest[q * columns + k];
            c[q * n + p] = sum;
        }
    }
    ZeroArray(dest, dims);
    for (int q = 0; q < n; ++q) {
        for (int p = 0; p < n; ++p) dest[q * columns + p] = c[q * n + p];
    }
}

// ---- The examples, cell by cell. ----

struct UnaryCase {
    const char* what;
    ArrayUnaryFn fn;
    int columns, rows;
    std::vector<std::vector<double>> before, after;
};

TEST(MatrixFunctions, Examples) {
    const UnaryCase cases[] = {
        {"det of 5", Determinant, 1, 1, {{5}}, {{5}}},
        {"inverse of 4", Invert, 1, 1, {{4}}, {{0.25}}},
        {"inverse of 0", Invert, 1, 1, {{0}}, {{kInf}}},
        {"transpose of 7", Transpose, 1, 1, {{7}}, {{7}}},
        {"index 1 x 1", IndexCells, 1, 1, {{9}}, {{1}}},
        {"det 2 x 2", Determinant, 2, 2, {{1, 2}, {3, 4}}, {{-2, 0}, {0, 0}}},
        {"inverse 2 x 2", Invert, 2, 2, {{1, 2}, {3, 4}}, {{-2, 1}, {1.5, -0.5}}},
        {"transpose 2 x 2", Transpose, 2, 2, {{1, 2}, {3, 4}}, {{1, 3}, {2, 4}}},
        {"index 3 x 2", IndexCells, 3, 2, {{0, 0, 0}, {0, 0, 0}}, {{1, 2, 3}, {4, 5, 6}}},
        {"transpose 3 x 2", Transpose, 3, 2, {{1, 2, 3}, {4, 5, 6}}, {{1, 4, 3}, {2, 5, 6}}},
        {"det 3 x 2", Determinant, 3, 2, {{1, 2, 3}, {4, 5, 6}}, {{-3, 0, 0}, {0, 0, 0}}},
        {"det singular", Determinant, 2, 2, {{1, 2}, {2, 4}}, {{0, 0}, {0, 0}}},
        {"det of ones", Determinant, 2, 2, {{1, 1}, {1, 1}}, {{0, 0}, {0, 0}}},
        // Its last pivot comes out exactly 0 and becomes −∞.
        {"det 1 … 9",
         Determinant,
         3,
         3,
         {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        // Its last pivot comes out 5.55e-17, not 0: zero to working precision all the same.
        {"det 0.1 … 0.9",
         Determinant,
         3,
         3,
         {{0.1, 0.2, 0.3}, {0.4, 0.5, 0.6}, {0.7, 0.8, 0.9}},
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"det two zero pivots",
         Determinant,
         4,
         4,
         {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}},
         {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"inverse singular", Invert, 2, 2, {{1, 2}, {2, 4}}, {{kInf, kInf}, {kInf, kInf}}},
        {"inverse 1 … 9",
         Invert,
         3,
         3,
         {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
         {{kInf, kInf, kInf}, {kInf, kInf, kInf}, {kInf, kInf, kInf}}},
        {"inverse 0.1 … 0.9 in a wider array",
         Invert,
         4,
         3,
         {{0.1, 0.2, 0.3, 5}, {0.4, 0.5, 0.6, 5}, {0.7, 0.8, 0.9, 5}},
         {{kInf, kInf, kInf, 0}, {kInf, kInf, kInf, 0}, {kInf, kInf, kInf, 0}}},
        // x + 2y = 3 and 2x + 4y = 5 (coefficients by column, b in the last column): no
        // solution, and no plausible numbers either.
        {"solve singular", Solve, 3, 2, {{1, 2, 3}, {2, 4, 5}}, {{kInf, kInf, 0}, {0, 0, 0}}},
        {"solve 1 … 9",
         Solve,
         4,
         3,
         {{1, 2, 3, 1}, {4, 5, 6, 1}, {7, 8, 9, 1}},
         {{kInf, kInf, kInf, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"det zero line", Determinant, 2, 2, {{1, 0}, {2, 0}}, {{0, 0}, {0, 0}}},
        {"inverse zero line", Invert, 2, 2, {{1, 0}, {2, 0}}, {{kInf, kInf}, {kInf, kInf}}},
        {"solve zero line", Solve, 2, 2, {{1, 0}, {2, 0}}, {{kInf, kInf}, {0, 0}}},
        // Equations by column p: 2x + 1y = b0 = 1 (cell (1, 0)), 1x + 3y = b1 = 3.
        {"solve 2 x 2", Solve, 2, 2, {{2, 1}, {1, 3}}, {{0, 1}, {0, 0}}},
        // 3 × 2: coefficients from the leading block, b from the last column, x in row 0.
        {"solve 3 x 2", Solve, 3, 2, {{1, 0, 4}, {0, 2, 6}}, {{4, 3, 0}, {0, 0, 0}}},
        {"inverse 3 x 3",
         Invert,
         3,
         3,
         {{2, 0, 0}, {0, 4, 0}, {0, 0, 8}},
         {{0.5, 0, 0}, {0, 0.25, 0}, {0, 0, 0.125}}},
    };
    for (const UnaryCase& c : cases) {
        const std::vector<int> dims = Dims(c.columns, c.rows);
        std::vector<double> cells = FromRows(c.before);
        c.fn(cells.data(), dims.data());
        ExpectCells(cells, FromRows(c.after), c.what);
    }
}

TEST(MatrixFunctions, SingularSecondPivotBecomesMinusInfinityAndTheDeterminantZero) {
    std::vector<double> cells = FromRows({{1, 2}, {2, 4}});
    const std::vector<int> dims = Dims(2, 2);
    int pivots[2] = {0, 0};
    double sign = 0;
    ASSERT_TRUE(LuDecompose(cells.data(), dims.data(), pivots, &sign));
    EXPECT_EQ(cells[3], -kInf);  // a[1][1]
    std::vector<double> shown = FromRows({{1, 2}, {2, 4}});
    Determinant(shown.data(), dims.data());
    EXPECT_EQ(shown[0], 0.0);
    EXPECT_FALSE(std::signbit(shown[0]));
}

TEST(MatrixFunctions, ZeroLineStopsFactorisationUnchanged) {
    const std::vector<double> before = FromRows({{1, 0, 3}, {2, 0, 4}, {5, 0, 6}});
    std::vector<double> cells = before;
    const std::vector<int> dims = Dims(3, 3);
    // Marks that must survive: the factorisation stops before it chooses a pivot, while the sign,
    // started at −1, is set to 1.
    int pivots[3] = {7, 7, 7};
    double sign = -1;
    EXPECT_FALSE(LuDecompose(cells.data(), dims.data(), pivots, &sign));
    EXPECT_EQ(sign, 1.0);
    ExpectCells(cells, before, "unchanged");
    EXPECT_EQ(pivots[0], 7);
}

TEST(MatrixFunctions, FactorsAndBackSubstitution) {
    // a[p][q] = E(p, q): the block read by columns of the display is [[1 3] [2 4]].
    std::vector<double> cells = FromRows({{1, 2}, {3, 4}});
    const std::vector<int> dims = Dims(2, 2);
    int pivots[2];
    double sign;
    ASSERT_TRUE(LuDecompose(cells.data(), dims.data(), pivots, &sign));
    EXPECT_EQ(sign, -1.0);
    EXPECT_EQ(pivots[0], 1);
    EXPECT_EQ(pivots[1], 1);
    // 1·x0 + 3·x1 = 5, 2·x0 + 4·x1 = 6 → x = (−1, 2).
    double b[2] = {5, 6};
    // The exchange turns (5, 6) into (6, 5); forward gives 5 − 0.5 × 6 = 2, and backward x1 = 2 /
    // 1 and x0 = (6 − 4 × 2) / 2 = −1.
    LuBackSubstitute(cells.data(), dims.data(), pivots, b);
    EXPECT_DOUBLE_EQ(b[0], -1);
    EXPECT_DOUBLE_EQ(b[1], 2);
}

TEST(MatrixFunctions, BinaryExamples) {
    struct BinaryCase {
        const char* what;
        ArrayBinaryFn fn;
        int columns, rows;
        std::vector<std::vector<double>> dest, src, after;
    };
    // dest is the left operand and receives the result: in the second case 2 × 6 − 3 × 5 = −3
    // starts the first row. With two columns there is no cross product, and the cells become
    // −infinity. The scalar product puts its sum in the first cell, 4 + 10 + 18 = 32, and clears
    // the rest.
    const BinaryCase cases[] = {
        {"cross", VectorProduct, 3, 1, {{1, 0, 0}}, {{0, 1, 0}}, {{0, 0, 1}}},
        {"cross two rows",
         VectorProduct,
         3,
         2,
         {{1, 2, 3}, {0, 1, 0}},
         {{4, 5, 6}, {0, 0, 1}},
         {{-3, 6, -3}, {1, 0, 0}}},
        {"cross I = 2",
         VectorProduct,
         2,
         2,
         {{1, 2}, {3, 4}},
         {{5, 6}, {7, 8}},
         {{-kInf, -kInf}, {-kInf, -kInf}}},
        {"product A B", MatrixProduct, 2, 2, {{1, 2}, {3, 4}}, {{0, 1}, {1, 0}}, {{2, 1}, {4, 3}}},
        {"product B A", MatrixProduct, 2, 2, {{0, 1}, {1, 0}}, {{1, 2}, {3, 4}}, {{3, 4}, {1, 2}}},
        {"product 3 x 2 leading block",
         MatrixProduct,
         3,
         2,
         {{1, 2, 9}, {3, 4, 9}},
         {{0, 1, 9}, {1, 0, 9}},
         {{2, 1, 0}, {4, 3, 0}}},
        {"scalar", ScalarProduct, 3, 1, {{1, 2, 3}}, {{4, 5, 6}}, {{32, 0, 0}}},
        {"scalar 2 x 2",
         ScalarProduct,
         2,
         2,
         {{1, 2}, {3, 4}},
         {{1, 1}, {1, 1}},
         {{10, 0}, {0, 0}}},
    };
    for (const BinaryCase& c : cases) {
        const std::vector<int> dims = Dims(c.columns, c.rows);
        std::vector<double> dest = FromRows(c.dest);
        const std::vector<double> src = FromRows(c.src);
        const std::vector<double> srcBefore = src;
        c.fn(dest.data(), src.data(), dims.data());
        ExpectCells(dest, FromRows(c.after), c.what);
        ExpectCells(src, srcBefore, std::string(c.what) + " (source)");
    }
}

TEST(MatrixFunctions, ScalarProductAddsInCellOrder) {
    // Columns outer, rows inner: 1e16 + 1 − 1e16 + 1 in that order.
    const std::vector<int> dims = Dims(2, 2);
    // In the right order 1e16 + 1 rounds back to 1e16, the next term makes 0 and the last 1. Going
    // along the rows would give 0 + 1 + 1 = 2.
    std::vector<double> dest = FromRows({{1e16, -1e16}, {1, 1}});
    const std::vector<double> src(4, 1.0);
    ScalarProduct(dest.data(), src.data(), dims.data());
    double expected = 0;
    for (double v : {1e16, 1.0, -1e16, 1.0}) expected += v;
    EXPECT_EQ(dest[0], expected);
}

TEST(MatrixFunctions, FurtherDimensionsAreLeftAlone) {
    const std::vector<int> dims = Dims(2, 2, 2);  // eight cells, four in the array
    const ArrayUnaryFn unary[] = {IndexCells, Transpose, Determinant, Invert, Solve};
    for (ArrayUnaryFn fn : unary) {
        // The values from 91 on belong to the second layer of the third dimension, which the
        // functions have to leave as it is.
        std::vector<double> cells = {1, 2, 3, 4, 91, 92, 93, 94};
        fn(cells.data(), dims.data());
        EXPECT_EQ(cells[4], 91);
        EXPECT_EQ(cells[7], 94);
    }
    const ArrayBinaryFn binary[] = {ScalarProduct, VectorProduct, MatrixProduct};
    for (ArrayBinaryFn fn : binary) {
        std::vector<double> dest = {1, 2, 3, 4, 91, 92, 93, 94};
        const std::vector<double> src = {1, 0, 0, 1, 5, 5, 5, 5};
        fn(dest.data(), src.data(), dims.data());
        EXPECT_EQ(dest[4], 91);
        EXPECT_EQ(dest[7], 94);
    }
    std::vector<double> cells = {0, 0, 0, 0, 91, 92, 93, 94};
    IndexCells(cells.data(), dims.data());
    ExpectCells(cells, {1, 2, 3, 4, 91, 92, 93, 94}, "index");
}

TEST(MatrixFunctions, ErrorCellsTakePart) {
    const std::vector<int> dims = Dims(2, 2);
    std::vector<double> cells = {kInf, 1, 1, 1};
    Transpose(cells.data(), dims.data());
    EXPECT_EQ(cells[0], kInf);
    std::vector<double> dest = {kInf, 0, 0, 1};
    const std::vector<double> src = {1, 0, 0, 1};
    MatrixProduct(dest.data(), src.data(), dims.data());
    EXPECT_EQ(dest[0], kInf);
    // So a zero factor must not be skipped: the fast form has to carry out the multiplication to
    // get NaN here.
    EXPECT_TRUE(std::isnan(dest[1]));  // ∞ × 0
}

// ---- The fast forms against the reference, bit for bit. ----

enum class Fill {
    // The values, counted from 0, are printed in failure messages, so fill 2 means Singular.
    // RandomCells treats several fills alike; MakeSingular then gives four of them their special
    // shape.
    Uniform,
    SmallIntegers,
    Singular,
    WithZeroLine,
    Wide,
    IllConditioned,
    WithErrors
};

std::vector<double> RandomCells(std::mt19937_64& rng, long count, Fill fill) {
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::uniform_int_distribution<int> small(-3, 3);
    std::uniform_real_distribution<double> exponent(-30, 30);
    std::vector<double> cells(count);
    for (double& v : cells) {
        switch (fill) {
            case Fill::SmallIntegers:
            case Fill::Singular:
            case Fill::WithZeroLine:
                v = small(rng);
                break;
            case Fill::Wide:
                // Magnitudes reach from about 1e-30 up to 1e30, so adding in another order tends
                // to change the rounded sum.
                v = uniform(rng) * std::pow(10.0, exponent(rng));
                break;
            case Fill::Uniform:
            case Fill::IllConditioned:
            case Fill::WithErrors:
                v = uniform(rng);
                break;
        }
    }
    return cells;
}

void MakeSingular(std::vector<double>& cells, const std::vector<int>& dims, Fill fill) {
    const long columns = dims[0];
    const int n = std::min(dims[0], dims[1]);
    if (n < 2) return;
    if (fill == Fill::Singular) {
        // Line 1 of the first index twice line 0: a[1][q] = 2 a[0][q].
        for (int q = 0; q < n; ++q) cells[q * columns + 1] = 2 * cells[q * columns];
    } else if (fill == Fill::WithZeroLine) {
        for (int q = 0; q < n; ++q) cells[q * columns + n / 2] = 0;
    } else if (fill == Fill::WithErrors) {
        // Error cells scattered through the block, so that NaN and infinity reach the pivot
        // searches, the divisions and the updates of every blocked stage.
        const double errors[] = {std::numeric_limits<double>::quiet_NaN(), kInf, -kInf};
        // The multipliers spread six positions over the block, the same ones for a given n, and e
        // % 3 goes through the three kinds of error twice; a position hit again keeps the later
        // value. For n = 255 the first is p = 13, q = 5.
        for (int e = 0; e < 6; ++e) {
            const long p = (e * 7919L + 13) % n;
            const long q = (e * 104729L + 5) % n;
            cells[q * columns + p] = errors[e % 3];
        }
    } else if (fill == Fill::IllConditioned) {
        // Hilbert's matrix, slightly disturbed so that no two lines are alike: its condition
        // number passes 1e17 long before n = 20, so every pivot choice is close.
        for (int q = 0; q < n; ++q) {
            for (int p = 0; p < n; ++p) {
                double& v = cells[q * columns + p];
                // The random value already in the cell supplies the disturbance, at most 1e-15 in
                // size.
                v = 1.0 / (p + q + 1) + v * 1e-15;
            }
        }
    }
}

struct Shape {
    int columns, rows;
};

// Sizes just below, at and just above 8, 32 and 64 reach both full and partial blocks, and the
// uneven ones at the end make the array wider or taller than its square part.
const Shape kShapes[] = {{1, 1},   {2, 2},   {3, 3},     {4, 4},     {5, 5},     {7, 7},
                         {8, 8},   {9, 9},   {31, 31},   {32, 32},   {33, 33},   {63, 63},
                         {64, 64}, {65, 65}, {100, 100}, {129, 129}, {200, 200}, {5, 3},
                         {3, 5},   {70, 66}, {66, 70}};

// A kernel form and the threads the matrix functions may use.
struct Form {
    int kernels;  // 0 portable, 1 AVX, 2 AVX-512
    int threads;
};

// Portable and AVX always (a processor without AVX fails), AVX-512 where the processor has it;
// each on one thread and on more threads than most machines have cores.
std::vector<Form> Forms() {
    std::vector<Form> forms;
    for (int threads : {1, 7}) {
        forms.push_back({0, threads});
        forms.push_back({1, threads});
        if (Avx512Kernels()) forms.push_back({2, threads});
    }
    return forms;
}

// Runs a test body with one kernel form and thread count forced. Both settings lie outside the
// fixture and outlive it, so TearDown gives them back even after a failure.
class KernelForms : public ::testing::TestWithParam<Form> {
protected:
    void SetUp() override {
        if (GetParam().kernels == 0) {
            SelectKernels(&PortableKernels());
        } else if (GetParam().kernels == 1) {
            // A fatal failure leaves SetUp before a null pointer could be selected here, and the
            // test body does not run.
            ASSERT_NE(AvxKernels(), nullptr) << "this processor has no AVX";
            SelectKernels(AvxKernels());
        } else {
            SelectKernels(Avx512Kernels());
        }
        SetWorkerCount(GetParam().threads);
    }
    void TearDown() override {
        SelectKernels(nullptr);
        SetWorkerCount(0);
    }
};

// The whole-array functions of one array and their plain forms.
struct Named {
    const char* name;
    ArrayUnaryFn fast;
    void (*reference)(std::vector<double>&, const std::vector<int>&);
};
const Named kUnaryFunctions[] = {
    {"Determinant", Determinant, RefDeterminant},
    {"Invert", Invert, RefInvert},
    {"Solve", Solve, RefSolve},
};

TEST_P(KernelForms, UnaryFunctionsMatchTheReference) {
    // The seed is fixed inside the test body, so the same arrays come up for each kernel form and
    // thread count, and a failure can be repeated.
    std::mt19937_64 rng(12345);
    const Fill fills[] = {Fill::Uniform,      Fill::SmallIntegers, Fill::Singular,
                          Fill::WithZeroLine, Fill::Wide,          Fill::IllConditioned};
    for (const Shape& shape : kShapes) {
        for (Fill fill : fills) {
            const std::vector<int> dims = Dims(shape.columns, shape.rows);
            std::vector<double> start =
                RandomCells(rng, static_cast<long>(shape.columns) * shape.rows, fill);
            MakeSingular(start, dims, fill);
            for (const Named& f : kUnaryFunctions) {
                std::vector<double> fast = start;
                std::vector<double> expected = start;
                f.fast(fast.data(), dims.data());
                f.reference(expected, dims);
                ExpectCells(fast, expected,
                            std::string(f.name) + " " + std::to_string(shape.columns) + "x" +
                                std::to_string(shape.rows) + " fill " +
                                std::to_string(static_cast<int>(fill)));
                // One array that differs can produce a message per cell, so the test stops at the
                // first combination that fails.
                if (HasFailure()) return;
            }
        }
    }
}

TEST_P(KernelForms, RegularBlocksKeepTheirBits) {
    // Blocks that are not near singular never meet the negligible-pivot test, so their
    // determinant, inverse and solution are the method's as they always were: the reference
    // takes the plain path for each, and the results match it bit for bit.
    std::mt19937_64 rng(4242);
    for (const Shape& shape : kShapes) {
        for (Fill fill : {Fill::Uniform, Fill::Wide}) {
            const std::vector<int> dims = Dims(shape.columns, shape.rows);
            const std::vector<double> start =
                RandomCells(rng, static_cast<long>(shape.columns) * shape.rows, fill);
            std::vector<double> factors = start;
            const int n = std::min(shape.columns, shape.rows);
            std::vector<int> pivots(n, 0);
            double sign = 0;
            bool singular = true;
            const std::string what = std::to_string(shape.columns) + "x" +
                                     std::to_string(shape.rows) + " fill " +
                                     std::to_string(static_cast<int>(fill));
            ASSERT_TRUE(RefOf(factors, dims).Decompose(pivots.data(), &sign, &singular)) << what;
            ASSERT_FALSE(singular) << what;
            for (const Named& f : kUnaryFunctions) {
                std::vector<double> fast = start;
                std::vector<double> expected = start;
                f.fast(fast.data(), dims.data());
                f.reference(expected, dims);
                ExpectCells(fast, expected, std::string(f.name) + " " + what);
            }
            if (HasFailure()) return;
        }
    }
}

TEST_P(KernelForms, NearlySingularBlocksAcrossBlockEdgesAreSingular) {
    // A line a combination of the first two whose coefficients binary cannot hold: its pivot
    // comes out as rounding noise, not 0. Made large, its multipliers are what the noise is
    // measured against, so the test of the determinant (whose earlier blocks' multipliers are
    // left where they were before the later exchanges) must find them in the right line.
    std::mt19937_64 rng(606);
    for (int n : {40, 300, 530}) {
        const std::vector<int> dims = Dims(n, n);
        std::vector<double> start = RandomCells(rng, static_cast<long>(n) * n, Fill::Uniform);
        const int combined = n / 3;
        for (int q = 0; q < n; ++q) {
            double* line = &start[static_cast<size_t>(q) * n];
            line[combined] = 1e8 * (0.1 * line[0] + 0.3 * line[1]);
        }
        for (const Named& f : kUnaryFunctions) {
            std::vector<double> fast = start;
            std::vector<double> expected = start;
            f.fast(fast.data(), dims.data());
            f.reference(expected, dims);
            ExpectCells(fast, expected, std::string(f.name) + " " + std::to_string(n));
        }
        std::vector<double> det = start;
        Determinant(det.data(), dims.data());
        EXPECT_EQ(det[0], 0.0) << n;
        std::vector<double> inverse = start;
        Invert(inverse.data(), dims.data());
        EXPECT_EQ(inverse, std::vector<double>(inverse.size(), kInf)) << n;
        if (HasFailure()) return;
    }
}

TEST_P(KernelForms, FactorsMatchTheReference) {
    std::mt19937_64 rng(777);
    for (const Shape& shape : kShapes) {
        for (Fill fill :
             {Fill::Uniform, Fill::SmallIntegers, Fill::Singular, Fill::IllConditioned}) {
            const std::vector<int> dims = Dims(shape.columns, shape.rows);
            std::vector<double> fast =
                RandomCells(rng, static_cast<long>(shape.columns) * shape.rows, fill);
            MakeSingular(fast, dims, fill);
            std::vector<double> expected = fast;
            const int n = std::min(shape.columns, shape.rows);
            // Filled with 0 because a refused factorisation writes no pivots: the lists then still
            // compare equal and remain valid line numbers for the back-substitution below.
            std::vector<int> fastPivots(n, 0), refPivots(n, 0);
            double fastSign = 0, refSign = 0;
            const bool fastOk = LuDecompose(fast.data(), dims.data(), fastPivots.data(), &fastSign);
            const bool refOk = RefOf(expected, dims).Decompose(refPivots.data(), &refSign);
            ASSERT_EQ(fastOk, refOk);
            EXPECT_EQ(fastPivots, refPivots);
            EXPECT_EQ(fastSign, refSign);
            ExpectCells(fast, expected, "factors " + std::to_string(n));
            std::vector<double> b = RandomCells(rng, n, Fill::Uniform);
            std::vector<double> bRef = b;
            LuBackSubstitute(fast.data(), dims.data(), fastPivots.data(), b.data());
            RefOf(expected, dims).BackSubstitute(refPivots.data(), bRef.data());
            ExpectCells(b, bRef, "back-substitution " + std::to_string(n));
            if (HasFailure()) return;
        }
    }
}

TEST_P(KernelForms, MatrixProductMatchesTheReference) {
    std::mt19937_64 rng(99);
    for (const Shape& shape : kShapes) {
        for (Fill fill : {Fill::Uniform, Fill::Wide, Fill::SmallIntegers}) {
            const std::vector<int> dims = Dims(shape.columns, shape.rows);
            const long count = static_cast<long>(shape.columns) * shape.rows;
            std::vector<double> dest = RandomCells(rng, count, fill);
            const std::vector<double> src = RandomCells(rng, count, fill);
            std::vector<double> expected = dest;
            MatrixProduct(dest.data(), src.data(), dims.data());
            RefMatrixProduct(expected, src, dims);
            ExpectCells(
                dest, expected,
                "product " + std::to_string(shape.columns) + "x" + std::to_string(shape.rows));
            if (HasFailure()) return;
        }
    }
}

TEST_P(KernelForms, LargeProductAcrossDepthPasses) {
    // Deeper than one pass of the product, so partial sums are stored and taken up again.
    std::mt19937_64 rng(5);
    const std::vector<int> dims = Dims(300, 300);
    std::vector<double> dest = RandomCells(rng, 300 * 300, Fill::Wide);
    const std::vector<double> src = RandomCells(rng, 300 * 300, Fill::Wide);
    std::vector<double> expected = dest;
    MatrixProduct(dest.data(), src.data(), dims.data());
    RefMatrixProduct(expected, src, dims);
    ExpectCells(dest, expected, "product 300");
}

TEST_P(KernelForms, ProductAcrossGroupsOfPassesAndBands) {
    // Past 2048 the blocks take the passes eight at a time, group after group, each result
    // stored and taken up again between them, and the rows are made in bands (two of 1050
    // rows here) that replace their rows of the array once done; the packed columns of the
    // right operand go through fewer slots than there are columns of blocks, each packed
    // again for every band and group. Whole rows and columns of the result, across the
    // groups', the bands', the slots' and the blocks' edges, checked against sums taken here
    // in order; a wider array too, whose last column must come out 0.
    std::mt19937_64 rng(21);
    constexpr long n = 2100;
    for (long columns : {n, n + 1}) {
        const std::vector<int> dims = Dims(static_cast<int>(columns), static_cast<int>(n));
        const std::vector<double> left = RandomCells(rng, columns * n, Fill::Wide);
        const std::vector<double> src = RandomCells(rng, columns * n, Fill::Wide);
        std::vector<double> dest = left;
        MatrixProduct(dest.data(), src.data(), dims.data());
        const auto expected = [&](long p, long q) {
            double sum = 0;
            for (long k = 0; k < n; ++k) sum += src[k * columns + p] * left[q * columns + k];
            return sum;
        };
        for (long line : {0L, 95L, 96L, 1023L, 1049L, 1050L, 1919L, 1920L, 2047L, 2048L, 2099L}) {
            for (long other = 0; other < n; ++other) {
                ASSERT_TRUE(Same(dest[line * columns + other], expected(other, line)))
                    << columns << ": " << line << " " << other;
                ASSERT_TRUE(Same(dest[other * columns + line], expected(line, other)))
                    << columns << ": " << other << " " << line;
            }
        }
        for (long q = 0; q < n && columns > n; ++q) ASSERT_EQ(dest[q * columns + n], 0.0) << q;
    }
}

TEST_P(KernelForms, LargeArraysMatchTheReference) {
    // Large enough that the work is spread over the threads: the factorisation's updates, the
    // inverse's columns, the product's rows and the copies all go to the pool.
    std::mt19937_64 rng(2024);
    // The second shape has n = 517, which is not a multiple of 32, and three rows beyond the
    // square that must come out as the reference leaves them.
    for (const Shape& shape : {Shape{300, 300}, Shape{517, 520}}) {
        const std::vector<int> dims = Dims(shape.columns, shape.rows);
        const long count = static_cast<long>(shape.columns) * shape.rows;
        for (Fill fill : {Fill::Uniform, Fill::IllConditioned, Fill::Singular}) {
            std::vector<double> start = RandomCells(rng, count, fill);
            MakeSingular(start, dims, fill);
            for (const Named& f : kUnaryFunctions) {
                std::vector<double> fast = start;
                std::vector<double> expected = start;
                f.fast(fast.data(), dims.data());
                f.reference(expected, dims);
                ExpectCells(fast, expected,
                            std::string(f.name) + " " + std::to_string(shape.columns) + " fill " +
                                std::to_string(static_cast<int>(fill)));
                if (HasFailure()) return;
            }
        }
        std::vector<double> dest = RandomCells(rng, count, Fill::Wide);
        const std::vector<double> src = RandomCells(rng, count, Fill::Wide);
        std::vector<double> expected = dest;
        MatrixProduct(dest.data(), src.data(), dims.data());
        RefMatrixProduct(expected, src, dims);
        ExpectCells(dest, expected, "product " + std::to_string(shape.columns));
    }
}

TEST_P(KernelForms, LargeTransposeAndVectorProduct) {
    std::mt19937_64 rng(8);
    // The square part is 1027 × 1027; the last three columns must stay, and the loop below does
    // not touch them.
    const std::vector<int> dims = Dims(1030, 1027);
    const long count = 1030L * 1027;
    std::vector<double> cells = RandomCells(rng, count, Fill::Uniform);
    std::vector<double> expected = cells;
    for (long q = 1; q < 1027; ++q) {
        for (long p = 0; p < q; ++p) std::swap(expected[q * 1030 + p], expected[p * 1030 + q]);
    }
    Transpose(cells.data(), dims.data());
    ExpectCells(cells, expected, "transpose");

    const std::vector<int> vectors = Dims(3, 400000);
    std::vector<double> x = RandomCells(rng, 1200000, Fill::Uniform);
    const std::vector<double> y = RandomCells(rng, 1200000, Fill::Uniform);
    std::vector<double> cross = x;
    VectorProduct(cross.data(), y.data(), vectors.data());
    // Samples eleven of the 400000 vectors, the last of them at 399990, so that both ends of the
    // range are seen.
    for (long j = 0; j < 400000; j += 39999) {
        const double* a = &x[j * 3];
        const double* b = &y[j * 3];
        EXPECT_EQ(cross[j * 3], a[1] * b[2] - b[1] * a[2]) << j;
        EXPECT_EQ(cross[j * 3 + 1], b[0] * a[2] - b[2] * a[0]) << j;
        EXPECT_EQ(cross[j * 3 + 2], a[0] * b[1] - a[1] * b[0]) << j;
    }
}

TEST_P(KernelForms, FactorisationAcrossBlockEdges) {
    // The factorisation takes 32 columns at a time within blocks of 256: sizes on either side
    // of those edges, and past two blocks, with ties for the pivot (small integers) and
    // error cells reaching every stage.
    std::mt19937_64 rng(31337);
    // 289 is 256 + 32 + 1, one column past a narrow step within the second block, and comes both
    // as width and as height; 530 is 2 × 256 + 18.
    const Shape shapes[] = {{255, 255}, {256, 256}, {257, 257}, {289, 290}, {290, 289}, {530, 530}};
    for (const Shape& shape : shapes) {
        for (Fill fill : {Fill::Uniform, Fill::SmallIntegers, Fill::IllConditioned, Fill::Singular,
                          Fill::WithErrors}) {
            const std::vector<int> dims = Dims(shape.columns, shape.rows);
            std::vector<double> fast =
                RandomCells(rng, static_cast<long>(shape.columns) * shape.rows, fill);
            MakeSingular(fast, dims, fill);
            // Kept because both copies are factored in place, while the solve and the inverse
            // below need the original cells.
            const std::vector<double> start = fast;
            std::vector<double> expected = fast;
            const int n = std::min(shape.columns, shape.rows);
            std::vector<int> fastPivots(n, 0), refPivots(n, 0);
            double fastSign = 0, refSign = 0;
            const std::string what = std::to_string(shape.columns) + "x" +
                                     std::to_string(shape.rows) + " fill " +
                                     std::to_string(static_cast<int>(fill));
            const bool fastOk = LuDecompose(fast.data(), dims.data(), fastPivots.data(), &fastSign);
            const bool refOk = RefOf(expected, dims).Decompose(refPivots.data(), &refSign);
            ASSERT_EQ(fastOk, refOk) << what;
            EXPECT_EQ(fastPivots, refPivots) << what;
            EXPECT_EQ(fastSign, refSign) << what;
            ExpectCells(fast, expected, "factors " + what);
            if (fastOk && fill != Fill::WithErrors) {
                // Right-hand sides that are 0 up to some line, wherever the exchanges put the
                // first value, and one that is not: the forward substitution starts at the
                // first value that is not 0 and takes eight lines at a time.
                for (int k : {0, n / 2, n - 9, n - 1, -1}) {
                    std::vector<double> b(n, 0.0);
                    // k = −1 stands for a side of random values; otherwise the side is a unit
                    // vector. The smallest n here is 255, so n − 9 is not negative.
                    if (k >= 0) {
                        b[k] = 1.0;
                    } else {
                        b = RandomCells(rng, n, Fill::Uniform);
                    }
                    std::vector<double> bRef = b;
                    LuBackSubstitute(fast.data(), dims.data(), fastPivots.data(), b.data());
                    RefOf(expected, dims).BackSubstitute(refPivots.data(), bRef.data());
                    ExpectCells(b, bRef, "back-substitution " + std::to_string(k) + " " + what);
                }
            }
            // The error fill is solved and inverted here, through the whole functions; the shape
            // of 530 is left to the comparisons above.
            if (n < 300 && (fill == Fill::Uniform || fill == Fill::WithErrors)) {
                using Ref = void (*)(std::vector<double>&, const std::vector<int>&);
                const std::pair<ArrayUnaryFn, Ref> functions[] = {{Solve, RefSolve},
                                                                  {Invert, RefInvert}};
                for (auto [fastFn, refFn] : functions) {
                    std::vector<double> cells = start;
                    std::vector<double> reference = start;
                    fastFn(cells.data(), dims.data());
                    refFn(reference, dims);
                    ExpectCells(cells, reference, "solve or inverse " + what);
                }
            }
            if (HasFailure()) return;
        }
    }
}

std::string FormName(const ::testing::TestParamInfo<Form>& info) {
    // Indexed by the kernels number of Form. The names must be distinct and made of letters and
    // digits: AVX gives Avx on one thread and AvxThreads7 on seven.
    static const char* const names[] = {"Portable", "Avx", "Avx512"};
    std::string name = names[info.param.kernels];
    if (info.param.threads > 1) name += "Threads" + std::to_string(info.param.threads);
    return name;
}

// The forms are worked out when the tests are registered, so the AVX-512 tests do not exist on a
// processor without it. The empty first argument gives the suite no prefix.
INSTANTIATE_TEST_SUITE_P(, KernelForms, ::testing::ValuesIn(Forms()), FormName);

TEST(MatrixKernels, PivotSearchTakesTheLastOfTheLargest) {
    // Starting from 0 with "at least": the last of equal largest values, zeros can win, NaN
    // never does, and with nothing but NaN there is no pivot.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::vector<double> scale, x;
        int expected;
    };
    // In the first case −3 and 3 tie in size and the later index wins; in the fifth the scaled
    // values 2 × 1, 1 × 2 and 0.5 × 4 are all 2, so again the last is taken.
    const Case cases[] = {
        {{1, 1, 1, 1}, {1, -3, 3, 2}, 2}, {{1, 1, 1}, {0, 0, 0}, 2},
        {{1, 1, 1}, {nan, nan, nan}, -1}, {{1, 1, 1}, {nan, 0, nan}, 1},
        {{2, 1, 0.5}, {1, 2, 4}, 2},      {{1, 1}, {-kInf, 5}, 0},
    };
    std::vector<const MatrixKernels*> forms = {&PortableKernels()};
    if (AvxKernels()) forms.push_back(AvxKernels());
    if (Avx512Kernels()) forms.push_back(Avx512Kernels());
    for (const MatrixKernels* k : forms) {
        for (const Case& c : cases) {
            EXPECT_EQ(k->findPivot(c.scale.data(), c.x.data(), static_cast<int>(c.x.size())),
                      c.expected)
                << k->name;
        }
        // The line scales: NaN never counts, and a line of zeros (or NaN) gives 0.
        const std::vector<double> line = {nan, -7, 3, nan, 6.5, -0.0};
        EXPECT_EQ(k->largestMagnitude(line.data(), 6), 7.0) << k->name;
        EXPECT_EQ(k->largestMagnitude(line.data() + 3, 1), 0.0) << k->name;
        EXPECT_EQ(k->largestMagnitude(line.data() + 5, 1), 0.0) << k->name;
    }
}

TEST(MatrixKernels, VectorFormsMatchThePortableForm) {
    // Every length up to a few registers, so that whole registers (four at a time in the
    // combination of columns), the partial last one and the pivot search's backward scan all
    // take part; ties, zeros and error values included.
    std::mt19937_64 rng(606);
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_real_distribution<double> uniform(-2.0, 2.0);
    const auto value = [&] {
        switch (pick(rng)) {
            case 0:
                return 0.0;
            case 1:
                return 1.5;  // ties
            case 2:
                return -1.5;
            case 3:
                return std::numeric_limits<double>::quiet_NaN();
            case 4:
                return kInf;
            default:
                return uniform(rng);
        }
    };
    const MatrixKernels& portable = PortableKernels();
    std::vector<const MatrixKernels*> forms;
    if (AvxKernels()) forms.push_back(AvxKernels());
    if (Avx512Kernels()) forms.push_back(Avx512Kernels());
    ASSERT_FALSE(forms.empty()) << "this processor has no AVX";
    for (const MatrixKernels* k : forms) {
        for (int count = 1; count <= 40; ++count) {
            for (int round = 0; round < 20; ++round) {
                std::vector<double> scale(count), x(count), y(count);
                for (int j = 0; j < count; ++j) {
                    scale[j] = std::fabs(uniform(rng)) + (round % 2 ? 0.0 : 1.0);
                    x[j] = value();
                    y[j] = value();
                }
                const std::string what = std::string(k->name) + " length " + std::to_string(count);
                EXPECT_EQ(k->findPivot(scale.data(), x.data(), count),
                          portable.findPivot(scale.data(), x.data(), count))
                    << what;
                EXPECT_TRUE(Same(k->largestMagnitude(x.data(), count),
                                 portable.largestMagnitude(x.data(), count)))
                    << what;
                const double alpha = value();
                // Three columns of count values, count + 3 apart, taken from y, x and scale.
                const long stride = count + 3;
                // The gap cells between columns hold 0.5, not 0, so a kernel that mixed them in
                // would give another result.
                std::vector<double> columns(3 * stride, 0.5), weights = {value(), alpha, 0.25};
                for (int j = 0; j < count; ++j) {
                    columns[j] = x[j];
                    columns[stride + j] = y[j];
                    columns[2 * stride + j] = scale[j];
                }
                std::vector<double> fast = y, expected = y;
                // From no column up to three, on the same target without a reset: with none the
                // target must stay as it is, and the later steps start from the earlier results.
                for (int k2 = 0; k2 <= 3; ++k2) {
                    k->subtractColumns(fast.data(), columns.data(), stride, weights.data(), k2,
                                       count);
                    portable.subtractColumns(expected.data(), columns.data(), stride,
                                             weights.data(), k2, count);
                }
                ExpectCells(fast, expected, "subtractColumns " + what);
                fast = y;
                expected = y;
                k->subtractScaled(fast.data(), x.data(), alpha, count);
                portable.subtractScaled(expected.data(), x.data(), alpha, count);
                ExpectCells(fast, expected, "subtractScaled " + what);
                fast = y;
                expected = y;
                k->divide(fast.data(), alpha, count);
                portable.divide(expected.data(), alpha, count);
                ExpectCells(fast, expected, "divide " + what);
                if (HasFailure()) return;
            }
        }
    }
}

TEST(MatrixFunctions, RepeatedUseGivesTheSameResult) {
    // The scratch buffers are reused; a smaller call after a larger one must not see stale data.
    std::mt19937_64 rng(3);
    const std::vector<int> big = Dims(40, 40);
    const std::vector<int> small = Dims(6, 6);
    const std::vector<double> smallStart = RandomCells(rng, 36, Fill::Uniform);
    std::vector<double> first = smallStart;
    Invert(first.data(), small.data());
    std::vector<double> bigCells = RandomCells(rng, 1600, Fill::Uniform);
    Invert(bigCells.data(), big.data());
    std::vector<double> second = smallStart;
    Invert(second.data(), small.data());
    ExpectCells(second, first, "second inverse");
}

}  // namespace
}  // namespace nbx

namespace nbx {
namespace {

long ResidentKilobytes() {
    long size = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return -1;
    const int read = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    // The second number counts pages: with pages of 4096 bytes, 500 pages are 2000 kB. A result of
    // −1 means that the figures could not be read.
    return read == 2 ? resident * (sysconf(_SC_PAGE_SIZE) / 1024) : -1;
}

// Every thread of the pool, each at once on a task of its own, touches a megabyte of its
// stack: more than the kernels' own scratch there (the product's packed rows, 384 KB), so that
// what the stacks keep is resident before a measurement begins.
void TouchEveryWorkersStack() {
    const int workers = WorkerCount();
    std::atomic<int> arrived{0};
    RunTasks(workers, [&](int) {
        volatile char deep[1 << 20];
        for (size_t i = 0; i < sizeof deep; i += 4096) deep[i] = 0;
        arrived.fetch_add(1);
        while (arrived.load() < workers) CpuPause();
    });
}

TEST(MatrixFunctions, LargeScratchGoesBackToTheSystem) {
    // A product of 1100 x 1100 needs 23 MB of scratch; none of it may stay once it returns.
    std::mt19937_64 rng(4);
    const std::vector<int> dims = Dims(1100, 1100);
    std::vector<double> dest = RandomCells(rng, 1100 * 1100, Fill::Uniform);
    const std::vector<double> src = RandomCells(rng, 1100 * 1100, Fill::Uniform);
    // The pool's threads and their stacks, which stay, come first: otherwise the count of
    // threads that happened to take a block, each with its stack's scratch, moved the figure
    // by a few megabytes.
    TouchEveryWorkersStack();
    const long before = ResidentKilobytes();
    MatrixProduct(dest.data(), src.data(), dims.data());
    const long after = ResidentKilobytes();
    EXPECT_LT(after - before, 4096) << before << " kB before";
    EXPECT_TRUE(std::isfinite(dest[1100 * 1100 - 1]));
}

TEST(MatrixFunctions, SquareArraysAreFactoredWhereTheyAre) {
    // The determinant and the solve write over the cells, so a square array is factored in
    // place: once the small scratch of a first call is there, a second call needs no memory
    // at all (a copy of 1100 x 1100 would be 9.7 MB, more than is kept between calls).
    std::mt19937_64 rng(21);
    const std::vector<int> dims = Dims(1100, 1100);
    const std::vector<double> start = RandomCells(rng, 1100 * 1100, Fill::Uniform);
    for (ArrayUnaryFn f : {Determinant, Solve}) {
        std::vector<double> first = start;
        f(first.data(), dims.data());
        std::vector<double> again = start;
        // From here the next cell allocation would be refused. The −1 afterwards cancels a refusal
        // that was not used up, which would otherwise strike a later allocation.
        FailCellAllocationsForTesting(0);
        f(again.data(), dims.data());
        FailCellAllocationsForTesting(-1);
        // Had the second call been refused memory, its cells would be +infinity and differ from
        // the first result.
        EXPECT_EQ(again, first);
        EXPECT_TRUE(std::isfinite(first[1])) << "refused: every cell is +infinity";
    }
}

TEST(MatrixFunctions, RefusedScratchLeavesErrorCells) {
    // Each call larger than any before, so that it must grow its scratch; the first growth is
    // refused: the array shows +infinity, and with the memory back the same call succeeds.
    std::mt19937_64 rng(11);
    int n = 40;
    for (ArrayUnaryFn f : {Determinant, Invert, Solve}) {
        const std::vector<int> dims = Dims(n, n);
        const std::vector<double> start = RandomCells(rng, n * n, Fill::Uniform);
        // The whole array counts, also for the determinant and the solve, whose normal results
        // fill one cell or one row and leave zeros elsewhere.
        const std::vector<double> refused(n * n, kInf);
        std::vector<double> cells = start;
        FailCellAllocationsForTesting(0);
        f(cells.data(), dims.data());
        FailCellAllocationsForTesting(-1);
        EXPECT_EQ(cells, refused) << n;
        cells = start;
        f(cells.data(), dims.data());
        EXPECT_NE(cells, refused) << n;
        n += 10;
    }
    const std::vector<int> dims = Dims(n, n);
    const std::vector<double> start = RandomCells(rng, n * n, Fill::Uniform);
    std::vector<double> dest = start;
    FailCellAllocationsForTesting(0);
    MatrixProduct(dest.data(), start.data(), dims.data());
    FailCellAllocationsForTesting(-1);
    EXPECT_EQ(dest, std::vector<double>(n * n, kInf));
}

}  // namespace
}  // namespace nbx
