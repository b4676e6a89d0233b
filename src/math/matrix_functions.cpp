#include "math/matrix_functions.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <thread>
#include <utility>

#include "math/cell_memory.h"
#include "math/matrix_factor.h"
#include "math/matrix_kernels.h"
#include "math/matrix_pool.h"
#include "math/worker_pool.h"

namespace nbx {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Terms per pass of the matrix product; each result is stored and taken up again between
// passes, which keeps its sum in order.
constexpr int kProductDepth = 256;
// Passes a block takes before the blocks of the next group: the packed columns of src that a
// column of blocks reads for a group (2048 × 256 cells, 4 MB) then stay in the shared cache
// while every block of that column uses them. With all passes at once that stretch was
// n × 256 cells (20 MB at n = 10000), which the cache did not hold beside the left operand's
// rows, and each block read it from memory again.
constexpr int kGroupPasses = 8;
// Cells of the product held before they go into the array (a band of its rows): 32 MB, where
// the whole product took n² cells (800 MB at n = 10000, and mapping large pages that freshly
// can cost the system a second).
constexpr long kBandCells = 1L << 22;
// Columns of a block of the product on one thread.
constexpr int kSerialColumns = 8 * kBlockColumns;
// Columns of src packed by one share of the packing of a column of blocks.
constexpr int kShareColumns = 8 * kPackWidth;

// Scratch buffers up to this size are kept between calls; larger ones go back to the system
// when the call ends (their n³ work dwarfs mapping them again).
constexpr long kKeptScratchBytes = 8L << 20;

// A buffer kept for the next call and grown only when a larger one is first needed.
class Scratch {
public:
    ~Scratch() { Release(); }
    double* Get(long count) {
        if (count > capacity_) {
            Release();
            data_ = AllocateCells(static_cast<size_t>(count));
            capacity_ = data_ ? count : 0;
            MapAsLargePages(data_, static_cast<size_t>(capacity_));
        }
        return data_;
    }
    void ReleaseIfLarge() {
        if (capacity_ * static_cast<long>(sizeof(double)) > kKeptScratchBytes) Release();
    }

private:
    void Release() {
        FreeCells(data_, static_cast<size_t>(capacity_));
        data_ = nullptr;
        capacity_ = 0;
    }
    double* data_ = nullptr;
    long capacity_ = 0;
};

class IndexScratch {
public:
    int* Get(long count) {
        if (count > capacity_) {
            data_.reset(new (std::nothrow) int[count]);
            capacity_ = data_ ? count : 0;
        }
        return data_.get();
    }

private:
    std::unique_ptr<int[]> data_;
    long capacity_ = 0;
};

Scratch factorBuffer;      // the block being factored, or the product
Scratch workBuffer;        // right-hand sides, or the packed operand of the product
Scratch packBuffer;        // the factorisation's scale factors, packed rows and columns
IndexScratch indexBuffer;  // pivots and the order of the inverse's columns

// Held by every function that takes scratch: large buffers are handed back when it returns.
struct ScratchScope {
    ScratchScope() = default;
    ScratchScope(const ScratchScope&) = delete;
    ScratchScope& operator=(const ScratchScope&) = delete;
    ~ScratchScope() {
        factorBuffer.ReleaseIfLarge();
        workBuffer.ReleaseIfLarge();
        packBuffer.ReleaseIfLarge();
    }
};

struct Shape {
    long columns;  // I
    long rows;     // J
    int n;         // the leading block
};

bool ShapeOf(const double* cells, const int* dims, Shape& shape) {
    if (!cells || !dims || dims[0] < 1 || dims[1] < 1) return false;
    shape.columns = dims[0];
    shape.rows = dims[1];
    shape.n = dims[0] < dims[1] ? dims[0] : dims[1];
    return true;
}

void FillCells(double* cells, const Shape& shape, double value) {
    ForRanges(shape.columns * shape.rows, kParallelWork / kParallelCells, 1, [&](long b, long e) {
        for (long c = b; c < e; ++c) cells[c] = value;
    });
}

// Every cell but the leading block's, which the caller writes whole itself.
void FillOutsideBlock(double* cells, const Shape& shape, double value) {
    const long n = shape.n;
    if (shape.columns > n) {
        for (long q = 0; q < n; ++q) {
            for (long p = n; p < shape.columns; ++p) cells[q * shape.columns + p] = value;
        }
    }
    const Shape below = {shape.columns, shape.rows - n, shape.n};
    FillCells(cells + n * shape.columns, below, value);
}

// t[p·n + q] = a[p][q] = cells[q·I + p]: each line of the first index becomes contiguous, so
// the pivot exchanges and the updates run along memory.
// to[p·toStride + q] = from[q·fromStride + p] for p, q < n, in blocks that stay in cache.
void TransposeInto(const double* from, long fromStride, int n, double* to, long toStride) {
    constexpr int kBlock = 32;
    ForRanges(n, static_cast<long>(n) * kParallelWork / kParallelCells, kBlock,
              [&](long qBegin, long qEnd) {
                  for (long q0 = qBegin; q0 < qEnd; q0 += kBlock) {
                      const long q1 = qEnd - q0 < kBlock ? qEnd : q0 + kBlock;
                      for (long p0 = 0; p0 < n; p0 += kBlock) {
                          const long p1 = n - p0 < kBlock ? n : p0 + kBlock;
                          for (long q = q0; q < q1; ++q) {
                              for (long p = p0; p < p1; ++p)
                                  to[p * toStride + q] = from[q * fromStride + p];
                          }
                      }
                  }
              });
}

void CopyToLines(const double* cells, long columns, int n, double* t) {
    TransposeInto(cells, columns, n, t, n);
}

void CopyFromLines(const double* t, int n, long columns, double* cells) {
    TransposeInto(t, n, n, cells, columns);
}

// The back-substitution with a[p][k] at a[p·lineStride + k·indexStride].
void BackSubstitute(const double* a, long lineStride, long indexStride, int n, const int* pivots,
                    double* b) {
    // The exchanges first: step p only ever reads b[p] and b[pivots[p]] ≥ p, which no step
    // before it has written.
    int first = -1;
    for (int p = 0; p < n; ++p) {
        std::swap(b[p], b[pivots[p]]);
        if (first < 0 && b[p] != 0) first = p;
    }
    // Forward, from the first value that is not 0: each sum on its own chain in ascending k,
    // eight lines side by side over the values already final, then the eight among themselves.
    constexpr int kLines = 8;
    int p0 = first < 0 ? n : first + 1;
    for (; p0 + kLines <= n; p0 += kLines) {
        double sum[kLines];
        const double* line[kLines];
        for (int i = 0; i < kLines; ++i) {
            sum[i] = b[p0 + i];
            line[i] = a + (p0 + i) * lineStride;
        }
        for (int k = first; k < p0; ++k) {
            const double bk = b[k];
            for (int i = 0; i < kLines; ++i) sum[i] = sum[i] - line[i][k * indexStride] * bk;
        }
        for (int i = 0; i < kLines; ++i) {
            for (int k = p0; k < p0 + i; ++k) sum[i] = sum[i] - line[i][k * indexStride] * b[k];
            b[p0 + i] = sum[i];
        }
    }
    for (int p = p0; p < n; ++p) {
        const double* line = a + p * lineStride;
        double sum = b[p];
        for (int k = first; k < p; ++k) sum = sum - line[k * indexStride] * b[k];
        b[p] = sum;
    }
    // Backward: each sum takes the nearest term first, so one waits for the next.
    for (int p = n - 1; p >= 0; --p) {
        const double* line = a + p * lineStride;
        double sum = b[p];
        for (int k = p + 1; k < n; ++k) sum = sum - line[k * indexStride] * b[k];
        b[p] = sum / line[p * indexStride];
    }
}

// The leading block transposed where it is.
void TransposeBlock(double* cells, const Shape& shape) {
    // Each pair is exchanged by the piece holding its larger index, in blocks of 32 × 32 so
    // that both sides stay in cache; the pieces are many and small, since later rows hold
    // more pairs.
    constexpr long kBlock = 32;
    const long columns = shape.columns;
    const long n = shape.n;
    const long blocks = (n + kBlock - 1) / kBlock;
    ForRanges(blocks, blocks * kBlock * kBlock * kParallelWork / kParallelCells / 2, 1,
              [&](long begin, long end) {
                  for (long b = begin; b < end; ++b) {
                      const long q0 = b * kBlock;
                      const long q1 = n - q0 < kBlock ? n : q0 + kBlock;
                      for (long p0 = 0; p0 <= q0; p0 += kBlock) {
                          for (long q = q0; q < q1; ++q) {
                              const long p1 = p0 + kBlock < q ? p0 + kBlock : q;
                              for (long p = p0; p < p1; ++p)
                                  std::swap(cells[q * columns + p], cells[p * columns + q]);
                          }
                      }
                  }
              });
}

// The leading block factored on lines, with its pivots.
struct Factored {
    double* lines = nullptr;
    int* pivots = nullptr;
    double sign = 1.0;
    bool allocated = false;
    // Neither an all-zero line nor a negligible pivot (see Factorisation::Singular).
    bool regular = false;
};

// Factors the leading block of cells on `lines`: a copy of it in n² cells of scratch or, when
// lines is cells itself, the block transposed where it is.
Factored FactorInto(double* lines, const double* cells, const Shape& shape, int extraIndices,
                    Lower lower) {
    Factored f;
    const int n = shape.n;
    f.lines = lines;
    double* scratch = packBuffer.Get(FactorScratchSize(n));
    f.pivots = indexBuffer.Get(static_cast<long>(n) * (1 + extraIndices));
    if (!f.lines || !scratch || !f.pivots) return f;
    f.allocated = true;
    if (lines == cells) {
        TransposeBlock(lines, shape);
    } else {
        CopyToLines(cells, shape.columns, n, lines);
    }
    for (int p = 0; p < n; ++p) f.pivots[p] = 0;
    f.regular =
        FactorLines(f.lines, n, f.pivots, &f.sign, scratch, lower) == Factorisation::Regular;
    return f;
}

// Copies the leading block into the factor buffer and factors it there.
Factored FactorBlock(const double* cells, const Shape& shape, int extraIndices,
                     Lower lower = Lower::Exchanged) {
    return FactorInto(factorBuffer.Get(static_cast<long>(shape.n) * shape.n), cells, shape,
                      extraIndices, lower);
}

// For a caller that writes its result over the cells: when the leading block is the whole
// width of the array, it is factored where it is, which spares the copy and n² cells of
// scratch; otherwise FactorBlock.
Factored FactorOverCells(double* cells, const Shape& shape, Lower lower) {
    if (shape.columns != shape.n) return FactorBlock(cells, shape, 0, lower);
    return FactorInto(cells, cells, shape, 0, lower);
}

// How the product shares out its work: bands of rows of the result held at once, blocks of
// a band handed out column by column, and the slots that hold the packed columns of src.
struct ProductPlan {
    int bandRows;
    int blockRows;
    int blockColumns;
    int groupPasses;
    int slots;
    bool shared;  // over the pool
};

ProductPlan PlanProduct(int n, int workers) {
    ProductPlan plan{};
    // Bands of like height, at most kBandCells of result each.
    const long most = n <= kBandCells / n
                          ? n
                          : std::max<long>(kBlockRows, kBandCells / n / kBlockRows * kBlockRows);
    const long bands = (n + most - 1) / most;
    plan.bandRows = static_cast<int>((n + bands - 1) / bands);
    plan.shared =
        workers > 1 &&
        static_cast<long>(n) * n * std::min(n, kProductDepth * kGroupPasses) >= kParallelWork;
    if (!plan.shared) {
        // One thread: the whole band against wide columns of blocks, one pass at a time, each
        // packed just before it is used. The kernel packs its rows of dest for every call:
        // against 256 columns that took a tenth of the time.
        plan.blockRows = plan.bandRows;
        plan.blockColumns = kSerialColumns;
        plan.groupPasses = 1;
        plan.slots = 1;
        return plan;
    }
    plan.groupPasses = kGroupPasses;
    // Blocks halved (rows first) until every thread has about three: at n = 500 the full
    // blocks were 12 for 15 threads, and the last of them set the time.
    plan.blockRows = kBlockRows;
    plan.blockColumns = kBlockColumns;
    const auto count = [&] {
        return ((n + plan.blockColumns - 1) / plan.blockColumns) *
               ((plan.bandRows + plan.blockRows - 1) / plan.blockRows);
    };
    while (count() < 3 * workers && plan.blockColumns > 4 * kPackWidth) {
        if (plan.blockRows > kBlockRows / 4) {
            plan.blockRows /= 2;
        } else {
            plan.blockColumns /= 2;
        }
    }
    // Enough slots for the columns the threads work on at once, the one packed ahead and one
    // more, so that packing ahead seldom waits for a slot.
    const int down = (plan.bandRows + plan.blockRows - 1) / plan.blockRows;
    const int across = (n + plan.blockColumns - 1) / plan.blockColumns;
    plan.slots = std::min(across, (workers + down - 1) / down + 3);
    return plan;
}

// What every group of the product reads and writes.
struct ProductOperands {
    const double* src;
    long columns;  // the arrays' row stride
    int n;
    double* product;  // the band's result, n to a row
    double* slots;
    long slotCells;
    long passCells;  // of a slot, per pass
    int* counts;     // ProductGroup::CountsFor(columns of blocks)
};

// One group of passes over one band of rows: blocks of the band's result handed out column by
// column, each taking the group's passes in turn. The columns of src that a column of blocks
// reads for the group are packed into a slot of their own, in shares that any block takes as
// it arrives, for its own column and the next: so the packed operand held is a few slots, not
// all of src (800 MB at n = 10000, whose large pages took the system up to 1.5 s to find). A
// slot is packed again only once every block of the column before in it is done. A block
// waits only for shares taken, and blocks handed out, before it, whose threads are running:
// the pool never waits on work that nobody holds.
class ProductGroup {
public:
    ProductGroup(const ProductOperands& operands, const ProductPlan& plan, const double* left,
                 int rows, int group, int passes)
        : o_(operands),
          plan_(plan),
          left_(left),
          rows_(rows),
          group_(group),
          passes_(passes),
          down_((rows + plan.blockRows - 1) / plan.blockRows),
          across_((operands.n + plan.blockColumns - 1) / plan.blockColumns),
          chunks_((std::min(operands.n, plan.blockColumns) + kShareColumns - 1) / kShareColumns),
          shares_(passes * chunks_) {}

    // Counts for `across` columns of blocks: the shares of each packed and its blocks done,
    // then the next share to take.
    static long CountsFor(int across) { return 2L * across + 1; }

    void Run() {
        for (long i = 0; i < CountsFor(across_); ++i) o_.counts[i] = 0;
        const auto block = [this](int task) { Block(task); };
        if (plan_.shared) {
            RunTasks(down_ * across_, block);
        } else {
            for (int task = 0; task < down_ * across_; ++task) Block(task);
        }
    }

private:
    std::atomic_ref<int> Packed(int column) const {
        return std::atomic_ref<int>(o_.counts[2 * column]);
    }
    std::atomic_ref<int> Finished(int column) const {
        return std::atomic_ref<int>(o_.counts[2 * column + 1]);
    }
    std::atomic_ref<int> NextShare() const { return std::atomic_ref<int>(o_.counts[2 * across_]); }

    bool SlotFree(int column) const {
        return column < plan_.slots ||
               Finished(column - plan_.slots).load(std::memory_order_acquire) >= down_;
    }

    double* SlotOf(int column) const { return o_.slots + column % plan_.slots * o_.slotCells; }

    int DepthOf(int pass) const {
        const int k0 = pass * kProductDepth;
        return o_.n - k0 < kProductDepth ? o_.n - k0 : kProductDepth;
    }

    // Share g: one pass of kShareColumns columns of its column of blocks (none past the last).
    void Pack(int g) {
        const int column = g / shares_;
        const int pass = g % shares_ / chunks_;
        const int c0 = column * plan_.blockColumns;
        const int j0 = g % chunks_ * kShareColumns;
        const int width = std::min({kShareColumns, plan_.blockColumns - j0, o_.n - c0 - j0});
        const int depth = DepthOf(group_ + pass);
        if (width > 0) {
            PackTiles(
                o_.src + static_cast<long>(group_ + pass) * kProductDepth * o_.columns + c0 + j0,
                o_.columns, depth, width,
                SlotOf(column) + pass * o_.passCells + static_cast<long>(j0) * depth);
        }
        Packed(column).fetch_add(1, std::memory_order_release);
    }

    // Takes and packs shares in order until those of `column` and of the one after it are
    // taken; a share whose slot is still in use stops it, unless the share is its own.
    void TakeShares(int column) {
        std::atomic_ref<int> next = NextShare();
        const int last = std::min(across_, column + 2) * shares_;
        int g = next.load(std::memory_order_relaxed);
        int rounds = 0;
        while (g < last) {
            if (!SlotFree(g / shares_)) {
                if (g / shares_ > column) return;
                Wait(rounds);
                g = next.load(std::memory_order_relaxed);
            } else if (next.compare_exchange_weak(g, g + 1, std::memory_order_relaxed)) {
                Pack(g);
                g = next.load(std::memory_order_relaxed);
            }
        }
    }

    void Block(int task) {
        const int column = task / down_;
        const int r0 = task % down_ * plan_.blockRows;
        const int r1 = rows_ - r0 < plan_.blockRows ? rows_ : r0 + plan_.blockRows;
        const int c0 = column * plan_.blockColumns;
        const int width = o_.n - c0 < plan_.blockColumns ? o_.n - c0 : plan_.blockColumns;
        TakeShares(column);
        int rounds = 0;
        while (Packed(column).load(std::memory_order_acquire) < shares_) Wait(rounds);
        const MatrixKernels& kernels = ActiveKernels();
        const double* slot = SlotOf(column);
        for (int i = 0; i < passes_; ++i) {
            const int pass = group_ + i;
            kernels.multiplyAdd(o_.product + static_cast<long>(r0) * o_.n + c0, o_.n,
                                left_ + r0 * o_.columns + pass * kProductDepth, o_.columns,
                                slot + i * o_.passCells, r1 - r0, width, DepthOf(pass),
                                pass == 0 ? Into::Zero : Into::Add);
        }
        Finished(column).fetch_add(1, std::memory_order_release);
    }

    // A pause while another thread packs; on a busy machine that thread may be waiting for a
    // core, which spinning on would keep from it.
    static void Wait(int& rounds) {
        constexpr int kSpinsBeforeYield = 1 << 10;
        if (++rounds < kSpinsBeforeYield) {
            CpuPause();
        } else {
            std::this_thread::yield();
        }
    }

    const ProductOperands& o_;
    const ProductPlan& plan_;
    const double* left_;
    int rows_;
    int group_;
    int passes_;
    int down_;
    int across_;
    int chunks_;  // shares of one pass of a column of blocks
    int shares_;  // shares of a column of blocks
};

}  // namespace

bool LuDecompose(double* cells, const int* dims, int* pivots, double* sign) {
    const ScratchScope scope;
    Shape shape;
    if (!ShapeOf(cells, dims, shape) || !pivots || !sign) return false;
    const int n = shape.n;
    double* lines = factorBuffer.Get(static_cast<long>(n) * n);
    double* scratch = packBuffer.Get(FactorScratchSize(n));
    *sign = 1.0;
    if (!lines || !scratch) return false;
    CopyToLines(cells, shape.columns, n, lines);
    if (FactorLines(lines, n, pivots, sign, scratch, Lower::Exchanged) == Factorisation::ZeroLine)
        return false;
    CopyFromLines(lines, n, shape.columns, cells);
    return true;
}

void LuBackSubstitute(const double* cells, const int* dims, const int* pivots, double* b) {
    Shape shape;
    if (!ShapeOf(cells, dims, shape) || !pivots || !b) return;
    BackSubstitute(cells, 1, shape.columns, shape.n, pivots, b);
}

void IndexCells(double* cells, const int* dims) {
    Shape shape;
    if (!ShapeOf(cells, dims, shape)) return;
    const long count = shape.columns * shape.rows;
    for (long c = 0; c < count; ++c) cells[c] = static_cast<double>(c + 1);
}

void Transpose(double* cells, const int* dims) {
    Shape shape;
    if (!ShapeOf(cells, dims, shape)) return;
    TransposeBlock(cells, shape);
}

void Determinant(double* cells, const int* dims) {
    const ScratchScope scope;
    Shape shape;
    if (!ShapeOf(cells, dims, shape)) return;
    const Factored f = FactorOverCells(cells, shape, Lower::Unused);
    if (!f.allocated) {
        FillCells(cells, shape, kInfinity);
        return;
    }
    // A singular block's determinant is 0, whatever the sign and size of its negligible or
    // −∞ pivot would make of the product.
    double det = 0.0;
    if (f.regular) {
        det = f.sign;
        for (long j = 0; j < shape.n; ++j) det *= f.lines[j * shape.n + j];
    }
    FillCells(cells, shape, 0.0);
    cells[0] = det;
}

void Invert(double* cells, const int* dims) {
    const ScratchScope scope;
    Shape shape;
    if (!ShapeOf(cells, dims, shape)) return;
    const int n = shape.n;
    const Factored f = FactorBlock(cells, shape, 1);
    const int tiles = (n + kSweepWidth - 1) / kSweepWidth;
    // The tiles are shared out among a few pieces, each with one tile of scratch that it
    // takes its tiles through in turn: tiles × n × 32 cells were n² (800 MB at n = 10000).
    const long tileCells = static_cast<long>(n) * kSweepWidth;
    // One reading of the count: the mask can change between two.
    const int workers = WorkerCount();
    const bool shared =
        workers > 1 && tiles > 1 && static_cast<long>(tiles) * n * tileCells >= kParallelWork;
    const int pieces = shared ? std::min(tiles, 2 * workers) : 1;
    double* rhs = workBuffer.Get(pieces * tileCells);
    if (!f.allocated || !rhs) {
        FillCells(cells, shape, kInfinity);
        return;
    }
    FillOutsideBlock(cells, shape, 0.0);
    if (!f.regular) {
        for (long j = 0; j < n; ++j) {
            for (long i = 0; i < n; ++i) cells[j * shape.columns + i] = kInfinity;
        }
        return;
    }
    // Applying the row exchanges to the unit vectors and ordering the vectors by where their
    // 1 lands turns them into the identity: column j is the vector of order[j], and its
    // substitution begins at row j. Every result is still that of its own vector.
    int* order = f.pivots + n;
    for (int p = 0; p < n; ++p) order[p] = p;
    for (int p = 0; p < n; ++p) std::swap(order[p], order[f.pivots[p]]);
    const MatrixKernels& kernels = ActiveKernels();
    // Each tile of right-hand sides is solved whole by one thread, into its own columns. A
    // piece takes every pieces-th tile: the later tiles' forward substitutions are shorter.
    const auto solvePiece = [&](int piece) {
        double* t = rhs + piece * tileCells;
        for (int tile = piece; tile < tiles; tile += pieces) {
            std::memset(t, 0, sizeof(double) * tileCells);
            int first[kSweepWidth];
            for (int c = 0; c < kSweepWidth; ++c) {
                const int j = tile * kSweepWidth + c;
                if (j < n) {
                    t[static_cast<long>(j) * kSweepWidth + c] = 1.0;
                    first[c] = j;
                } else {
                    first[c] = n - 1;  // padding: computed along, never read
                }
            }
            kernels.forwardSweep(f.lines, n, n, t, first);
            kernels.backwardSweep(f.lines, n, n, t);
            for (int c = 0; c < kSweepWidth; ++c) {
                const int j = tile * kSweepWidth + c;
                if (j >= n) break;
                double* result = cells + order[j] * shape.columns;
                for (int p = 0; p < n; ++p) result[p] = t[static_cast<long>(p) * kSweepWidth + c];
            }
        }
    };
    if (pieces == 1) {
        solvePiece(0);
    } else {
        RunTasks(pieces, solvePiece);
    }
}

void Solve(double* cells, const int* dims) {
    const ScratchScope scope;
    Shape shape;
    if (!ShapeOf(cells, dims, shape)) return;
    const int n = shape.n;
    // The right-hand side is read before the cells may be factored over.
    double* b = workBuffer.Get(n);
    if (!b) {
        FillCells(cells, shape, kInfinity);
        return;
    }
    for (long k = 0; k < n; ++k) b[k] = cells[k * shape.columns + shape.columns - 1];
    const Factored f = FactorOverCells(cells, shape, Lower::Exchanged);
    if (!f.allocated) {
        FillCells(cells, shape, kInfinity);
        return;
    }
    if (f.regular) BackSubstitute(f.lines, n, 1, n, f.pivots, b);
    FillCells(cells, shape, 0.0);
    for (int p = 0; p < n; ++p) cells[p] = f.regular ? b[p] : kInfinity;
}

void ScalarProduct(double* dest, const double* src, const int* dims) {
    Shape shape;
    if (!ShapeOf(dest, dims, shape) || !src) return;
    double sum = 0.0;
    for (long i = 0; i < shape.columns; ++i) {
        for (long j = 0; j < shape.rows; ++j) {
            const long c = j * shape.columns + i;
            sum += dest[c] * src[c];
        }
    }
    FillCells(dest, shape, 0.0);
    dest[0] = sum;
}

void VectorProduct(double* dest, const double* src, const int* dims) {
    Shape shape;
    if (!ShapeOf(dest, dims, shape) || !src) return;
    if (shape.columns != 3) {
        FillCells(dest, shape, -kInfinity);
        return;
    }
    ForRanges(shape.rows, 3 * kParallelWork / kParallelCells, 1, [&](long begin, long end) {
        for (long j = begin; j < end; ++j) {
            double* x = dest + j * 3;
            const double* y = src + j * 3;
            const double x0 = x[0], x1 = x[1], x2 = x[2];
            x[0] = x1 * y[2] - y[1] * x2;
            x[1] = y[0] * x2 - y[2] * x0;
            x[2] = x0 * y[1] - x1 * y[0];
        }
    });
}

void MatrixProduct(double* dest, const double* src, const int* dims) {
    const ScratchScope scope;
    Shape shape;
    if (!ShapeOf(dest, dims, shape) || !src) return;
    const int n = shape.n;
    // product[q·n + p] is result cell (p, q): the sum over k of src (p, k) × dest (k, q), that is
    // row q of dest times the rows of src. The product is made in bands of rows: row q of the
    // result needs row q of dest alone, so once a band is done it replaces its rows of dest,
    // and only a band's worth of result is held.
    const ProductPlan plan = PlanProduct(n, WorkerCount());
    const int passes = (n + kProductDepth - 1) / kProductDepth;
    const int across = (n + plan.blockColumns - 1) / plan.blockColumns;
    const long passCells = PackedSize(std::min(n, kProductDepth), std::min(n, plan.blockColumns));
    const long slotCells = std::min(passes, plan.groupPasses) * passCells;
    double* product = factorBuffer.Get(static_cast<long>(plan.bandRows) * n);
    double* slots = workBuffer.Get(plan.slots * slotCells);
    int* counts = indexBuffer.Get(ProductGroup::CountsFor(across));
    if (!product || !slots || !counts) {
        FillCells(dest, shape, kInfinity);
        return;
    }
    const ProductOperands operands{src,   shape.columns, n,         product,
                                   slots, slotCells,     passCells, counts};
    for (int b0 = 0; b0 < n; b0 += plan.bandRows) {
        const int rows = n - b0 < plan.bandRows ? n - b0 : plan.bandRows;
        const double* left = dest + static_cast<long>(b0) * shape.columns;
        // Each block of the band takes the passes of a group in turn while its part of the
        // result is still in cache; the groups follow each other over the whole band.
        for (int group = 0; group < passes; group += plan.groupPasses) {
            ProductGroup(operands, plan, left, rows, group,
                         std::min(passes - group, plan.groupPasses))
                .Run();
        }
        double* out = dest + static_cast<long>(b0) * shape.columns;
        ForRanges(rows, static_cast<long>(n) * kParallelWork / kParallelCells, 1,
                  [&](long b, long e) {
                      for (long q = b; q < e; ++q) {
                          for (long p = 0; p < n; ++p)
                              out[q * shape.columns + p] = product[q * n + p];
                      }
                  });
    }
    FillOutsideBlock(dest, shape, 0.0);
}

}  // namespace nbx
