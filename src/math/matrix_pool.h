// How the matrix functions hand work to the pool: pieces of a range, or blocks of a result,
// each computed whole by one call, so that no result depends on the split or the thread count.
#pragma once

#include "math/matrix_kernels.h"
#include "math/worker_pool.h"

namespace nbx {

// Work smaller than this many multiply-adds stays on the calling thread: handing it out
// would cost more than it saves.
constexpr long kParallelWork = 1L << 21;
// Cells per piece of the cell-by-cell loops on the pool.
constexpr long kParallelCells = 1L << 18;

// Calls body(begin, end) on pieces of [0, count) that together cover it once, over the pool
// when the work (count × costPerItem) is large enough; each piece starts at a multiple of
// align. Every item is handled by one call, so results do not depend on the split.
template <class Body>
inline void ForRanges(long count, long costPerItem, long align, Body body) {
    if (count <= 0) return;
    const long threads = WorkerCount();
    if (threads <= 1 || count * costPerItem < kParallelWork) {
        body(0L, count);
        return;
    }
    long pieces = threads * 4;
    long step = (count + pieces - 1) / pieces;
    step = (step + align - 1) / align * align;
    pieces = (count + step - 1) / step;
    RunTasks(static_cast<int>(pieces), [&](int piece) {
        const long begin = piece * step;
        const long end = begin + step < count ? begin + step : count;
        body(begin, end);
    });
}

// Blocks of the result handed to the pool: tall enough to use each packed tile of the right
// operand many times, narrow enough that there are blocks for every thread.
constexpr int kBlockRows = 96;
constexpr int kBlockColumns = 32 * kPackWidth;

// Calls body(r0, r1, c0, c1) on blocks that cover rows × cols once (c0 a multiple of
// kPackWidth), over the pool when rows × cols × costPerCell is large enough.
template <class Body>
inline void ForBlocks(int rows, int cols, long costPerCell, Body body) {
    const int threads = WorkerCount();
    if (threads <= 1 || static_cast<long>(rows) * cols * costPerCell < kParallelWork) {
        body(0, rows, 0, cols);
        return;
    }
    // Blocks halved (rows first) until every thread has about three: at n = 500 the full
    // blocks were 12 for 15 threads, and the last of them set the time.
    int blockRows = kBlockRows;
    int blockColumns = kBlockColumns;
    const auto count = [&] {
        return ((cols + blockColumns - 1) / blockColumns) * ((rows + blockRows - 1) / blockRows);
    };
    while (count() < 3 * threads && blockColumns > 4 * kPackWidth) {
        if (blockRows > kBlockRows / 4) {
            blockRows /= 2;
        } else {
            blockColumns /= 2;
        }
    }
    const int down = (rows + blockRows - 1) / blockRows;
    // Blocks taken column by column: the threads working at the same time then share one
    // stretch of the packed right operand, which stays in the shared cache.
    RunTasks(count(), [&](int task) {
        const int r0 = task % down * blockRows;
        const int c0 = task / down * blockColumns;
        body(r0, rows - r0 < blockRows ? rows : r0 + blockRows, c0,
             cols - c0 < blockColumns ? cols : c0 + blockColumns);
    });
}

}  // namespace nbx
