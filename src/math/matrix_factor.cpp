#include "math/matrix_factor.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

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

// Lines [r0, r1) of the m = n − q0 lines from q0 of columns [q0, q0 + width) back from panel.
void CopyLinesBack(double* t, long n, int q0, int width, const double* panel, long r0, long r1) {
    const long m = n - q0;
    for (long r = r0; r < r1; ++r) {
        double* line = t + (q0 + r) * n + q0;
        for (int c = 0; c < width; ++c) line[c] = panel[c * m + r];
    }
}

// Lines [r0, r1) of the m = n − q0 lines from q0 of columns [q0, q0 + width) into panel, one
// column after another.
void CopyLinesIntoPanel(const double* t, long n, int q0, int width, double* panel, long r0,
                        long r1) {
    const long m = n - q0;
    for (long r = r0; r < r1; ++r) {
        const double* line = t + (q0 + r) * n + q0;
        for (int c = 0; c < width; ++c) panel[c * m + r] = line[c];
    }
}

// Factors columns [q0, q0 + width) of lines q0 … n − 1, which already have every term before
// q0 and are already copied into panel one column after another (CopyLinesIntoPanel), so
// that the pivot search, the division and the updates run along memory; lines are exchanged
// within these columns only. Column by column, each first takes its terms from the columns
// before it (its part above the diagonal line by line, the rest as one combination of those
// columns), so that the columns to its right are not rewritten at every step. The first
// `back` lines go back into t at once; the caller sees to the rest.
void FactorPanel(double* t, long n, int q0, int width, int* pivots, double* sign, bool* singular,
                 double* scale, double* panel, long back, const MatrixKernels& kernels) {
    const long m = n - q0;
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
        if (column[c] == 0.0) {
            column[c] = -kInfinity;
            *singular = true;
        }
        kernels.divide(column + c + 1, column[c], static_cast<int>(m - c - 1));
    }
    CopyLinesBack(t, n, q0, width, panel, 0, back);
}

void FactorColumns(double* t, long n, int q0, int width, int* pivots, double* sign, bool* singular,
                   double* scale, double* panel, const MatrixKernels& kernels) {
    CopyLinesIntoPanel(t, n, q0, width, panel, 0, n - q0);
    FactorPanel(t, n, q0, width, pivots, sign, singular, scale, panel, n - q0, kernels);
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

// A panel factored on the pool whose lines below its first `width` are not back in t yet:
// the pieces of the next update copy them back, each its own lines, just before they use
// them, instead of the one thread that factored the panel doing it all while the others wait.
struct Pending {
    const double* panel = nullptr;
    int q0 = 0;
    int width = 0;
};

// What the factoring of the next columns needs to know about the block.
struct Factoring {
    double* t;
    long n;
    int* pivots;
    double* sign;
    bool* singular;
    double* scale;
    double* panels[2];  // the one being factored and the one still pending, in turns
    std::atomic<int>* piecesReady;
    const MatrixKernels& kernels;
    Pending pending;
};

// Lines [from, to) of the pending panel back into t.
void CopyPendingBack(const Factoring& f, long from, long to) {
    const Pending& p = f.pending;
    if (p.panel) CopyLinesBack(f.t, f.n, p.q0, p.width, p.panel, from - p.q0, to - p.q0);
}

// Lines first … n − 1 of columns [first, end) take the terms of the depth columns before
// first (a[p][k] at column first − depth + k, b packed from column first). Columns
// [first, first + width) come first: on the pool every task starts by taking pieces of their
// lines (brought up to date and copied into the panel), and one task then factors them while
// the others bring the rest up to date, so that the factoring on one thread is hidden behind
// the product instead of holding every other thread up, and the columns it needs are ready
// as early as all the threads can make them.
void UpdateAndFactorNext(Factoring& f, int first, int width, int end, int depth,
                         const double* packed) {
    const long n = f.n;
    const int rows = static_cast<int>(n - first);
    double* c = f.t + first * n + first;
    const double* a = c - depth;
    const auto update = [&](int r0, int r1, int j0, int j1) {
        f.kernels.multiplyAdd(c + r0 * n + j0, n, a + r0 * n, n,
                              packed + static_cast<long>(j0) * depth, r1 - r0, j1 - j0, depth,
                              Into::Subtract);
    };
    double* panel = f.pending.panel == f.panels[0] ? f.panels[1] : f.panels[0];
    const int restCols = end - first - width;
    const long work = static_cast<long>(rows) * (end - first) * depth;
    if (WorkerCount() <= 1 || work < kParallelWork || restCols <= 0) {
        CopyPendingBack(f, first, n);
        f.pending = {};
        update(0, rows, 0, width);
        FactorColumns(f.t, n, first, width, f.pivots, f.sign, f.singular, f.scale, panel,
                      f.kernels);
        if (restCols > 0) update(0, rows, width, width + restCols);
        return;
    }
    // The lines in pieces of kBlockRows, as the blocks of the rest below.
    const int pieces = (rows + kBlockRows - 1) / kBlockRows;
    for (int piece = 0; piece < pieces; ++piece) f.piecesReady[piece].store(0);
    std::atomic<int> taken{0};
    std::atomic<int> done{0};
    const auto helpWithNext = [&] {
        for (int piece = taken.fetch_add(1); piece < pieces; piece = taken.fetch_add(1)) {
            const int r0 = piece * kBlockRows;
            const int r1 = rows - r0 < kBlockRows ? rows : r0 + kBlockRows;
            CopyPendingBack(f, first + r0, first + r1);
            update(r0, r1, 0, width);
            CopyLinesIntoPanel(f.t, n, first, width, panel, r0, r1);
            f.piecesReady[piece].store(1, std::memory_order_release);
            done.fetch_add(1, std::memory_order_release);
        }
    };
    const int across = (restCols + kBlockColumns - 1) / kBlockColumns;
    RunTasks(1 + across * pieces, [&](int task) {
        // Every piece is taken before a task waits for one, so each piece not yet done is in
        // the hands of a running task.
        helpWithNext();
        if (task == 0) {
            while (done.load(std::memory_order_acquire) < pieces) CpuPause();
            FactorPanel(f.t, n, first, width, f.pivots, f.sign, f.singular, f.scale, panel, width,
                        f.kernels);
            return;
        }
        const int block = task - 1;
        const int piece = block % pieces;
        while (f.piecesReady[piece].load(std::memory_order_acquire) == 0) CpuPause();
        const int r0 = piece * kBlockRows;
        const int c0 = width + block / pieces * kBlockColumns;
        update(r0, rows - r0 < kBlockRows ? rows : r0 + kBlockRows, c0,
               end - first - c0 < kBlockColumns ? end - first : c0 + kBlockColumns);
    });
    f.pending = {panel, first, width};
}

// Whether some finite pivot u[q][q] is at most n·ε times B = Σ(k < q) |l[q][k]|·|u[k][q]|, the
// size of the terms it was taken from, which bounds the rounding of that sum: such a pivot is
// zero to working precision. Below the diagonal of the blocks before the last, with
// Lower::Unused, line q's multipliers are where the later exchanges would have taken them from.
bool NegligiblePivot(const double* t, int n, const int* pivots, Lower lower) {
    const long ln = n;
    const int blocks = (n + kOuter - 1) / kOuter;
    // where[b·n + q]: the line holding line q's multipliers in the columns of block b.
    std::vector<int> where(static_cast<size_t>(blocks) * n);
    std::vector<int> back(n);  // the inverse of the block's where
    for (int q = 0; q < n; ++q) where[static_cast<size_t>(blocks - 1) * n + q] = back[q] = q;
    for (int b = blocks - 2; b >= 0; --b) {
        int* now = &where[static_cast<size_t>(b) * n];
        const int* later = now + n;
        for (int q = 0; q < n; ++q) now[q] = later[q];
        // Block b's columns miss the exchanges of the steps from the next block on: undone
        // here, the last first. With Lower::Exchanged they are all in place.
        if (lower == Lower::Exchanged) continue;
        const int from = (b + 1) * kOuter;
        const int to = (b + 2) * kOuter < n ? (b + 2) * kOuter : n;
        for (int step = to - 1; step >= from; --step) {
            const int x = step;
            const int y = pivots[step];
            if (x == y) continue;
            const int qx = back[x];
            const int qy = back[y];
            now[qx] = y;
            now[qy] = x;
            back[x] = qy;
            back[y] = qx;
        }
    }
    const double tiny = static_cast<double>(n) * std::numeric_limits<double>::epsilon();
    std::atomic<bool> found{false};
    constexpr int kTile = 16;
    // Costed as n terms a line (their mean is n / 2, but each takes two loads from lines
    // apart), so that from n = 1500 or so the tiles go to the pool.
    ForRanges((n + kTile - 1) / kTile, static_cast<long>(n) * kTile, 1, [&](long b0, long b1) {
        for (long tile = b0; tile < b1; ++tile) {
            const int q0 = static_cast<int>(tile) * kTile;
            const int q1 = n - q0 < kTile ? n : q0 + kTile;
            double sum[kTile] = {};
            for (int b = 0; b * kOuter < q1 - 1; ++b) {
                const int* lines = &where[static_cast<size_t>(b) * n];
                const int k1 = (b + 1) * kOuter < q1 - 1 ? (b + 1) * kOuter : q1 - 1;
                for (int k = b * kOuter; k < k1; ++k) {
                    const double* u = t + k * ln;
                    for (int q = k + 1 > q0 ? k + 1 : q0; q < q1; ++q)
                        sum[q - q0] += std::fabs(t[lines[q] * ln + k]) * std::fabs(u[q]);
                }
            }
            for (int q = q0; q < q1; ++q) {
                const double pivot = std::fabs(t[q * ln + q]);
                // Error cells among the terms leave no measure to judge by.
                if (std::isfinite(pivot) && std::isfinite(sum[q - q0]) &&
                    pivot <= tiny * sum[q - q0])
                    found.store(true, std::memory_order_relaxed);
            }
        }
    });
    return found.load();
}

}  // namespace

long FactorScratchSize(int n) {
    return RoundUp(n) + RoundUp(PackSize(n)) + 2 * RoundUp(static_cast<long>(n) * kInner);
}

Factorisation FactorLines(double* t, int n, int* pivots, double* sign, double* scratch,
                          Lower lower) {
    const MatrixKernels& kernels = ActiveKernels();
    double* scale = scratch;
    double* pack = scale + RoundUp(n);
    double* panel = pack + RoundUp(PackSize(n));
    double* otherPanel = panel + RoundUp(static_cast<long>(n) * kInner);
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
    if (zeroLine.load()) return Factorisation::ZeroLine;
    bool singular = false;
    std::vector<std::atomic<int>> piecesReady(static_cast<size_t>(n / kBlockRows + 1));
    Factoring f{
        t,       ln, pivots, sign, &singular, scale, {panel, otherPanel}, piecesReady.data(),
        kernels, {}};
    // The first kInner columns of the block at hand, factored ahead while the block before
    // was brought up to date.
    bool ready = false;
    for (int outer0 = 0; outer0 < n; outer0 += kOuter) {
        const int outer1 = n - outer0 < kOuter ? n : outer0 + kOuter;
        // The outer block's columns, kInner at a time; after each, the block's columns to the
        // right are brought up to date with it, the next kInner first and factored at once.
        for (int q0 = outer0; q0 < outer1; q0 += kInner) {
            const int q1 = outer1 - q0 < kInner ? outer1 : q0 + kInner;
            if (!ready)
                FactorColumns(t, ln, q0, q1 - q0, pivots, sign, &singular, scale, panel, kernels);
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
    CopyPendingBack(f, f.pending.q0 + f.pending.width, n);
    if (lower == Lower::Unused) {
        return singular || NegligiblePivot(t, n, pivots, lower) ? Factorisation::Singular
                                                                : Factorisation::Regular;
    }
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
    return singular || NegligiblePivot(t, n, pivots, lower) ? Factorisation::Singular
                                                            : Factorisation::Regular;
}

}  // namespace nbx
