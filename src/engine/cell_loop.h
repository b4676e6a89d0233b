// The one loop of every key that works cell by cell: a rectangle of cells, shared among the
// worker pool's threads when it is large. Each cell is written by one thread from its own
// operands, so the bits never depend on the split or on how many threads there are.
#pragma once

#include <algorithm>
#include <cstddef>

#include "math/worker_pool.h"

namespace nbx {

// From this many cells on, a key's function is run over the cells by the worker pool; below
// it, handing out the work costs more than the other cores save. Copies and fills, which only
// move memory, are shared from a larger count on. Measured with bench_engine's CellLoop on 15
// cores: at 64 K cells a sine takes a third of the time on all cores and a push and an add
// the same; a fill of 1 M cells takes half.
constexpr size_t kSharedCells = size_t{1} << 16;
constexpr size_t kSharedCopyCells = size_t{1} << 19;
// The cells of one task: enough that taking a task costs nothing beside them, few enough that
// the tasks come out even over the threads.
constexpr size_t kTaskCells = size_t{1} << 14;

// A rectangle of cells: height rows of width cells, stride apart, from cell first on.
struct CellBlock {
    size_t first = 0;
    size_t width = 0;
    size_t height = 0;
    size_t stride = 0;

    size_t Count() const { return width * height; }
    // The cell at position k, counted row by row.
    size_t Index(size_t k) const { return first + k / width * stride + k % width; }
};

// Calls span(begin, end) on cell ranges that together cover positions [from, Count()) of the
// block once each. Blocks of `shared` cells or more are split into tasks over the worker pool.
template <class Span>
void ForEachSpan(const CellBlock& block, size_t from, size_t shared, const Span& span) {
    const auto run = [&](size_t begin, size_t end) {
        while (begin < end) {
            const size_t n = std::min(end - begin, block.width - begin % block.width);
            const size_t index = block.Index(begin);
            span(index, index + n);
            begin += n;
        }
    };
    const size_t count = block.Count();
    if (count < shared) {
        run(from, count);
        return;
    }
    const size_t tasks = (count - from + kTaskCells - 1) / kTaskCells;
    RunTasks(static_cast<int>(tasks), [&](int t) {
        const size_t begin = from + static_cast<size_t>(t) * kTaskCells;
        run(begin, std::min(count, begin + kTaskCells));
    });
}

// cell(index) on every cell of the block, row by row, over the pool from kSharedCells on: for
// functions of their operands alone, as every key's function is but the random key's. cell
// returns whether it called the function; until one has, the cells are taken here, on the
// calling thread, so whatever a function sets up on its first call is set up once, before
// other threads call it.
template <class Cell>
void ForEachCell(const CellBlock& block, const Cell& cell) {
    size_t from = 0;
    bool called = false;
    while (!called && from < block.Count()) called = cell(block.Index(from++));
    ForEachSpan(block, from, kSharedCells, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) cell(i);
    });
}

}  // namespace nbx
