#include "math/matrix_factor.h"

#include <atomic>
#include <limits>
#include <utility>

#include "math/matrix_kernels.h"
#include "math/matrix_pool.h"

namespace nbx {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Columns factored before the lines below them are brought up to date: that update is one
// product of this depth, as deep as a pass of the product kernel, so that the rest of the
// block is read and written once per this many columns.
constexpr int kOuter = 256;
// Columns factored one by one, in a copy where each column is contiguous; the rest of the
// outer block is then brought up to date by a product of this depth.
constexpr int kInner = 32;
// Columns per piece when lines are solved against the lines above them.
constexpr int kChunk = 64;

long RoundUp(long count) {
    return (count + 7) / 8 * 8;
}

long PackSize(int n) {
    return PackedSize(n < kOuter ? n : kOuter, n);
}

// Exchanges lines q and pivots[q] for q = q0 … q1 − 1 in turn, within columns [c0, c1).
void ExchangeLines(double* t, long n, const int* pivots, int q0, int q1, long c0, long c1) {
    for (int q = q0; q < q1; ++q) {
        const int r = pivots[q];
        if (r == q) continue;
        double* a = t + q * n;
        double* b = t + r * n;
        for (long c = c0; c < c1; ++c) std::swap(a[c], b[c]);
    }
}

// Lines q0 … n − 1 of columns [q0, q0 + width) to and from panel, one column after another.
// On the calling thread: the columns then stay in its caches for the factoring.
void CopyColumns(double* t, long n, int q0, int width, double* panel, bool back) {
    const long m = n - q0;
    for (long r = 0; r < m; ++r) {
        double* line = t + (q0 + r) * n + q0;
        if (back) {
            for (int c = 0; c < width; ++c) line[c] = panel[c * m + r];
        } else {
            for (int c = 0; c < width; ++c) panel[c * m + r] = line[c];
        }
    }
}

// Factors columns [q0, q0 + width) of lines q0 … n − 1, which already have every term before
// q0. The columns are copied into panel one after another, so that the pivot search, the
// division and the updates run along memory; lines are exchanged within these columns only.
// Column by column, each first takes its terms from the columns before it (its part above the
// diagonal line by line, the rest as one combination of those columns), so that the columns
// to its right are not rewritten at every step.
void FactorColumns(double* t, long n, int q0, int width, int* pivots, double* sign, double* scale,
                   double* panel, const MatrixKernels& kernels) {
    const long m = n - q0;
    CopyColumns(t, n, q0, width, panel, false);
    for (int c = 0; c < width; ++c) {
        const int q = q0 + c;
        double* column = panel + c * m;
        for (int r = 1; r < c; ++r) {
            double sum = column[r];
            for (int k = 0; k < r; ++k) sum = sum - panel[k * m + r] * column[k];
            column[r] = sum;
        }
        // a[p][q] −= a[p][k] × a[k][q] for k < q, in that order and with the factors in the
        // order of the column-by-column method.
        kernels.subtractColumns(column + c, panel + c, m, column, c, static_cast<int>(m - c));
        const int found = kernels.findPivot(scale + q, column + c, static_cast<int>(m - c));
        const long best = found < 0 ? c : c + found;  // kept when no candidate compares
        if (best != c) {
            for (int j = 0; j < width; ++j) std::swap(panel[j * m + best], panel[j * m + c]);
            *sign = -*sign;
            scale[q0 + best] = scale[q];
        }
        pivots[q] = q0 + static_cast<int>(best);
        if (column[c] == 0.0) column[c] = -kInfinity;
        kernels.divide(column + c + 1, column[c], static_cast<int>(m - c - 1));
    }
    CopyColumns(t, n, q0, width, panel, true);
}

// Lines [top, bottom) within columns [c0, c1), which already have every term before top, take
// the terms top … p − 1 of line p in ascending order: block by block of kInner lines, first
// the lines above the block through the product kernel, then the block's own triangle line
// by line.
void SolveLines(double* t, long n, int top, int bottom, long c0, long c1,
                const MatrixKernels& kernels) {
    alignas(64) double packed[(kOuter - kInner) * kChunk];
    for (long j0 = c0; j0 < c1; j0 += kChunk) {
        const int cols = static_cast<int>(c1 - j0 < kChunk ? c1 - j0 : kChunk);
        for (int b0 = top; b0 < bottom; b0 += kInner) {
            const int b1 = bottom - b0 < kInner ? bottom : b0 + kInner;
            if (b0 > top) {
                PackTiles(t + top * n + j0, n, b0 - top, cols, packed);
                kernels.multiplyAdd(t + b0 * n + j0, n, t + b0 * n + top, n, packed, b1 - b0, cols,
                                    b0 - top, Into::Subtract);
            }
            for (int k = b0; k < b1; ++k) {
                const double* lineK = t + k * n + j0;
                for (int p = k + 1; p < b1; ++p) {
                    double* line = t + p * n;
                    kernels.subtractScaled(line + j0, lineK, line[k], cols);
                }
            }
        }
    }
}

// What the factoring of the next columns needs to know about the block.
struct Factoring {
    double* t;
    long n;
    int* pivots;
    double* sign;
    double* scale;
    double* panel;
    const MatrixKernels& kernels;
};

// Lines first … n − 1 of columns [first, end) take the terms of the depth columns before
// first (a[p][k] at column first − depth + k, b packed from column first). Columns
// [first, first + width) are done first and factored at once by the same task, while the
// pool brings the other columns up to date: the factoring on one thread is then hidden
// behind the product instead of holding every other thread up.
void UpdateAndFactorNext(const Factoring& f, int first, int width, int end, int depth,
                         const double* packed) {
    const long n = f.n;
    const int rows = static_cast<int>(n - first);
    double* c = f.t + first * n + first;
    const double* a = c - depth;
    const auto next = [&] {
        f.kernels.multiplyAdd(c, n, a, n, packed, rows, width, depth, Into::Subtract);
        FactorColumns(f.t, n, first, width, f.pivots, f.sign, f.scale, f.panel, f.kernels);
    };
    const int restCols = end - first - width;
    const auto rest = [&](int r0, int r1, int c0, int c1) {
        const int j0 = width + c0;
        f.kernels.multiplyAdd(c + r0 * n + j0, n, a + r0 * n, n,
                              packed + static_cast<long>(j0) * depth, r1 - r0, c1 - c0, depth,
                              Into::Subtract);
    };
    const long work = static_cast<long>(rows) * (end - first) * depth;
    if (WorkerCount() <= 1 || work < kParallelWork || restCols <= 0) {
        next();
        if (restCols > 0) rest(0, rows, 0, restCols);
        return;
    }
    const int across = (restCols + kBlockColumns - 1) / kBlockColumns;
    const int down = (rows + kBlockRows - 1) / kBlockRows;
    RunTasks(1 + across * down, [&](int task) {
        if (task == 0) {
            next();
            return;
        }
        const int block = task - 1;
        const int r0 = block % down * kBlockRows;
        const int c0 = block / down * kBlockColumns;
        rest(r0, rows - r0 < kBlockRows ? rows : r0 + kBlockRows, c0,
             restCols - c0 < kBlockColumns ? restCols : c0 + kBlockColumns);
    });
}

}  // namespace

long FactorScratchSize(int n) {
    return RoundUp(n) + RoundUp(PackSize(n)) + static_cast<long>(n) * kInner;
}

bool FactorLines(double* t, int n, int* pivots, double* sign, double* scratch, Lower lower) {
    const MatrixKernels& kernels = ActiveKernels();
    double* scale = scratch;
    double* pack = scale + RoundUp(n);
    double* panel = pack + RoundUp(PackSize(n));
    const long ln = n;
    *sign = 1.0;
    std::atomic<bool> zeroLine{false};
    ForRanges(n, 4L * n, 1, [&](long begin, long end) {
        for (long p = begin; p < end; ++p) {
            const double big = kernels.largestMagnitude(t + p * ln, n);
            if (big == 0.0) {
                zeroLine.store(true, std::memory_order_relaxed);
            } else {
                scale[p] = 1.0 / big;
            }
        }
    });
    if (zeroLine.load()) return false;
    const Factoring f{t, ln, pivots, sign, scale, panel, kernels};
    // The first kInner columns of the block at hand, factored ahead while the block before
    // was brought up to date.
    bool ready = false;
    for (int outer0 = 0; outer0 < n; outer0 += kOuter) {
        const int outer1 = n - outer0 < kOuter ? n : outer0 + kOuter;
        // The outer block's columns, kInner at a time; after each, the block's columns to the
        // right are brought up to date with it, the next kInner first and factored at once.
        for (int q0 = outer0; q0 < outer1; q0 += kInner) {
            const int q1 = outer1 - q0 < kInner ? outer1 : q0 + kInner;
            if (!ready) FactorColumns(t, ln, q0, q1 - q0, pivots, sign, scale, panel, kernels);
            ready = false;
            ExchangeLines(t, ln, pivots, q0, q1, outer0, q0);
            ExchangeLines(t, ln, pivots, q0, q1, q1, outer1);
            if (q1 == outer1) break;
            SolveLines(t, ln, q0, q1, q1, outer1, kernels);
            PackTiles(t + q0 * ln + q1, ln, q1 - q0, outer1 - q1, pack);
            const int width = outer1 - q1 < kInner ? outer1 - q1 : kInner;
            UpdateAndFactorNext(f, q1, width, outer1, q1 - q0, pack);
            ready = true;
        }
        // The block's exchanges for the columns to the right of it; then its lines to the
        // right of it, and everything below and to the right, the next block's first columns
        // first. Columns are independent of each other, and below the block so are lines:
        // both go to the pool.
        if (outer1 == n) break;
        const int depth = outer1 - outer0;
        const int rest = n - outer1;
        ForRanges(rest, static_cast<long>(depth) * depth / 2, kPackWidth,
                  [&](long begin, long end) {
                      ExchangeLines(t, ln, pivots, outer0, outer1, outer1 + begin, outer1 + end);
                      SolveLines(t, ln, outer0, outer1, outer1 + begin, outer1 + end, kernels);
                      PackTiles(t + outer0 * ln + outer1 + begin, ln, depth,
                                static_cast<int>(end - begin), pack + begin * depth);
                  });
        UpdateAndFactorNext(f, outer1, rest < kInner ? rest : kInner, n, depth, pack);
        ready = true;
    }
    if (lower == Lower::Unused) return true;
    // The exchanges of later blocks for the columns of the earlier ones, all at the end:
    // column by column they are independent.
    const int last = (n - 1) / kOuter * kOuter;
    ForRanges(last, n, kPackWidth, [&](long begin, long end) {
        for (long c0 = begin; c0 < end;) {
            const long blockEnd = (c0 / kOuter + 1) * kOuter;
            const long c1 = end < blockEnd ? end : blockEnd;
            ExchangeLines(t, ln, pivots, static_cast<int>(blockEnd), n, c0, c1);
            c0 = c1;
        }
    });
    return true;
}

}  // namespace nbx
