#include "engine/value_stack.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/memory_budget.h"
#include "math/cell_memory.h"
#include "math/scalar_functions.h"
#include "math/worker_pool.h"

namespace nbx {

namespace {

size_t budgetOverride = 0;

// Stacks whose 16 levels together stay below this are allocated whole: they cost nothing
// worth saving, and their keys then never allocate.
constexpr size_t kWholeStackBytes = size_t{16} << 20;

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

CellBlock WholeLevel(int32_t cellCount) {
    const size_t n = static_cast<size_t>(cellCount);
    return {0, n, 1, n};
}

// The cells of the first two dimensions inside the selection: those ForEachSelectedCell visits.
CellBlock SelectedBlock(const ValueStack& s) {
    int64_t c0 = 0;
    int64_t r0 = 0;
    int64_t c1 = int64_t{s.dims[0]} - 1;
    int64_t r1 = int64_t{s.dims[1]} - 1;
    if (s.SelectionActive()) {
        c0 = std::max<int64_t>(c0, s.selection[0]);
        r0 = std::max<int64_t>(r0, s.selection[1]);
        c1 = std::min<int64_t>(c1, s.selection[2]);
        r1 = std::min<int64_t>(r1, s.selection[3]);
    }
    if (c0 > c1 || r0 > r1) return {};
    const size_t stride = static_cast<size_t>(s.dims[0]);
    return {static_cast<size_t>(r0) * stride + static_cast<size_t>(c0),
            static_cast<size_t>(c1 - c0 + 1), static_cast<size_t>(r1 - r0 + 1), stride};
}

// Calls span(begin, end) on cell ranges that together cover positions [from, Count()) of the
// block once each. Blocks of `shared` cells or more are split into tasks over the worker pool:
// each cell is then written by one thread with the same operands as on one, so the result is
// the same.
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

// cell(index) on every cell of a large block, shared with the worker pool, row by row: for
// functions of their operands alone, as every key's function is but the random key's. cell
// returns whether it called the function; until one has, the cells are taken here, on the
// calling thread, so whatever a function sets up on its first call (the first look-up of the
// angle unit builds the property index) is set up once, before other threads call it.
template <class Cell>
void ForEachCell(const CellBlock& block, const Cell& cell) {
    size_t from = 0;
    bool called = false;
    while (!called && from < block.Count()) called = cell(block.Index(from++));
    ForEachSpan(block, from, kSharedCells, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) cell(i);
    });
}

// All the levels together never take more than half of the machine's memory, whatever the
// system's room says at the moment: the rest of the desktop needs the other half.
size_t MachineBudget() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return size_t{1} << 30;
    return static_cast<size_t>(pages) / 2 * static_cast<size_t>(pageSize);
}

// Whether levels of `bytes` more may be made beside the `used` bytes made so far: within the
// budget, and within the room the system gives the process now (its cgroup, its limits), so
// that the array is refused here rather than the process killed when it first writes them.
bool Affordable(size_t used, size_t bytes) {
    const size_t budget = ValueStack::LevelMemoryBudget();
    if (used > budget || bytes > budget - used) return false;
    // What a whole small stack takes fits in the margin the room keeps; asking the system for
    // it would cost more than making it.
    return bytes <= kWholeStackBytes || bytes <= SystemMemoryRoom();
}

}  // namespace

size_t ValueStack::LevelMemoryBudget() {
    if (budgetOverride != 0) return budgetOverride;
    static const size_t machine = MachineBudget();
    return machine;
}

void ValueStack::SetLevelMemoryBudgetForTesting(size_t bytes) {
    // Never below one cell per level: a stack must always be able to exist.
    const size_t least = sizeof(double) * kStackLevels;
    budgetOverride = bytes == 0 || bytes >= least ? bytes : least;
}

ValueStack::ValueStack() {
    Resize(1);
}

ValueStack::~ValueStack() {
    if (!fileName.empty() && !dataFileSaved_ && !dataFileKept_) SaveData(fileName.c_str());
    FreeLevels();
}

std::string NotEnoughMemoryText(int columns, int rows) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "Not enough memory for an array of %d x %d cells. The array keeps its "
                  "dimensions and values.",
                  columns, rows);
    return text;
}

void ValueStack::FreeLevels() {
    for (double*& level : levels) {
        FreeCells(level, static_cast<size_t>(cellCount));
        level = nullptr;
    }
}

bool ValueStack::ReachLevel(int k) {
    if (k < 0 || k >= kStackLevels) return false;
    const size_t count = static_cast<size_t>(cellCount);
    size_t used = 0;
    size_t wanted = 0;
    for (int j = 0; j < kStackLevels; ++j) {
        if (levels[j] != nullptr) {
            used += sizeof(double) * count;
        } else if (j <= k) {
            wanted += sizeof(double) * count;
        }
    }
    if (wanted == 0) return true;
    // Asked for all at once: mapped pages count against the cgroup only once written.
    if (!Affordable(used, wanted)) return false;
    for (int j = 1; j <= k; ++j) {
        if (levels[j] != nullptr) continue;
        levels[j] = AllocateCells(count);
        if (levels[j] == nullptr) return false;
    }
    return true;
}

int ValueStack::Push() {
    if (depth >= kMaxStackDepth || !ReachLevel(depth + 1)) return 0;
    const double* from = levels[depth];
    double* to = levels[depth + 1];
    ForEachSpan(WholeLevel(cellCount), 0, kSharedCopyCells, [&](size_t begin, size_t end) {
        std::memcpy(to + begin, from + begin, sizeof(double) * (end - begin));
    });
    ++depth;
    // A level that was dropped earlier may still name its old operator.
    ClearOps(depth);
    groupOpen[depth] = false;
    return depth;
}

void ValueStack::ClearOps(int level) {
    pendingScalarOp[level] = nullptr;
    pendingRatedOp[level] = nullptr;
    pendingArrayOp[level] = nullptr;
}

int ValueStack::PushOp(ScalarBinaryFn f) {
    if (Push() == 0) return 0;
    pendingScalarOp[depth] = f;
    return depth;
}

int ValueStack::PushRatedOp(RatedBinaryFn f) {
    if (Push() == 0) return 0;
    pendingRatedOp[depth] = f;
    return depth;
}

int ValueStack::PushArrayOp(ArrayBinaryFn g) {
    if (Push() == 0) return 0;
    pendingArrayOp[depth] = g;
    return depth;
}

// Without an operator of its own, a reduction evaluates whichever one is waiting, scalar or
// array: "=" and ")" must finish a pending matrix product, not drop it.
int ValueStack::Reduce(ScalarBinaryFn f) {
    if (f != nullptr) {
        ClearOps(depth);
        pendingScalarOp[depth] = f;
    }
    return EvaluateTop();
}

int ValueStack::ReduceRated(RatedBinaryFn f) {
    ClearOps(depth);
    pendingRatedOp[depth] = f;
    return EvaluateTop();
}

int ValueStack::ReduceArray(ArrayBinaryFn g) {
    if (g != nullptr) {
        ClearOps(depth);
        pendingArrayOp[depth] = g;
    }
    return EvaluateTop();
}

int ValueStack::EvaluateTop() {
    if (depth == 0) return 0;
    if (depth >= kStackLevels) return -1;
    double* left = levels[depth - 1];
    const double* right = levels[depth];
    // Only the left operand is tested: a fault on the right reaches f.
    const auto eachCell = [&](auto f) {
        const CellBlock block = SelectedBlock(*this);
        if (block.Count() < kSharedCells) {
            ForEachSelectedCell([&](size_t index) {
                if (!IsErrorCell(left[index])) left[index] = f(left[index], right[index]);
            });
        } else {
            ForEachCell(block, [&](size_t index) {
                if (IsErrorCell(left[index])) return false;
                left[index] = f(left[index], right[index]);
                return true;
            });
        }
    };
    if (ScalarBinaryFn f = pendingScalarOp[depth]) {
        eachCell(f);
    } else if (RatedBinaryFn rated = pendingRatedOp[depth]) {
        const FinancialRates at = rates;
        eachCell([rated, at](double l, double r) { return rated(l, r, at); });
    } else if (ArrayBinaryFn g = pendingArrayOp[depth]) {
        g(left, right, dims);
    } else {
        ForEachSpan(WholeLevel(cellCount), 0, kSharedCopyCells, [&](size_t begin, size_t end) {
            std::memcpy(left + begin, right + begin, sizeof(double) * (end - begin));
        });
    }
    ClearOps(depth);
    groupOpen[depth] = false;
    --depth;
    return depth;
}

int ValueStack::OpenGroup() {
    if (PushOp(nullptr) == 0) return 0;
    groupOpen[depth] = true;
    return depth;
}

int ValueStack::ReduceInGroup() {
    if (groupOpen[depth]) return depth;
    return Reduce();
}

int ValueStack::CloseGroup() {
    int opened = depth;
    while (opened > 0 && !groupOpen[opened]) --opened;
    if (opened == 0) return Reduce();
    while (depth >= opened) Reduce();
    return depth;
}

void ValueStack::Clear() {
    depth = 0;
    double* bottom = levels[0];
    ForEachSpan(WholeLevel(cellCount), 0, kSharedCopyCells,
                [&](size_t begin, size_t end) { std::fill(bottom + begin, bottom + end, 0.0); });
    ClearOps(0);
}

void ValueStack::Fill(double v) {
    double* top = levels[depth];
    ForEachSpan(WholeLevel(cellCount), 0, kSharedCopyCells,
                [&](size_t begin, size_t end) { std::fill(top + begin, top + end, v); });
}

void ValueStack::ApplyUnary(ScalarUnaryFn f) {
    if (depth >= kMaxStackDepth) return;
    double* top = levels[depth];
    const CellBlock block = SelectedBlock(*this);
    // Each draw of the random key steps one generator, so its cells take the sequence on this
    // thread, column by column, as they always have, however many there are.
    if (f == &Random || block.Count() < kSharedCells) {
        ForEachSelectedCell([&](size_t index) {
            if (!IsErrorCell(top[index])) top[index] = f(top[index]);
        });
        return;
    }
    ForEachCell(block, [&](size_t index) {
        if (IsErrorCell(top[index])) return false;
        top[index] = f(top[index]);
        return true;
    });
}

void ValueStack::ApplyArrayUnary(ArrayUnaryFn g) {
    if (depth >= kMaxStackDepth) return;
    g(levels[depth], dims);
}

bool ValueStack::SetDimensions(const int* values, int count) {
    if (values == nullptr || count < 1 || count > kDimensionCount) return false;
    int32_t wanted[kDimensionCount];
    std::memcpy(wanted, dims, sizeof wanted);
    for (int k = 0; k < count; ++k) wanted[k] = values[k] < 1 ? 1 : values[k];
    // The product must stay a 32-bit cell count; checked factor by factor so that it cannot
    // overflow on the way.
    int64_t product = 1;
    for (int32_t d : wanted) {
        product *= d;
        if (product > INT32_MAX) return false;
    }
    // The new shape is in place before the levels change hands, so whoever is told of new
    // levels reads them with the right shape.
    int32_t previous[kDimensionCount];
    std::memcpy(previous, dims, sizeof previous);
    std::memcpy(dims, wanted, sizeof wanted);
    if (!Resize(static_cast<int>(product))) {
        std::memcpy(dims, previous, sizeof previous);
        return false;
    }
    return true;
}

bool ValueStack::Resize(int n) {
    if (n == cellCount) return true;
    if (n < 1) return false;
    const size_t count = static_cast<size_t>(n);
    const size_t levelBytes = sizeof(double) * count;
    const size_t budget = LevelMemoryBudget();
    if (levelBytes > budget) return false;
    const int made =
        levelBytes * kStackLevels <= std::min(kWholeStackBytes, budget) ? kStackLevels : 1;
    // The old levels stay until the new ones are made, so they count as used meanwhile.
    if (!Affordable(0, levelBytes * static_cast<size_t>(made))) return false;
    // The new levels are complete before the old ones go, so a refusal loses nothing.
    double* fresh[kStackLevels] = {};
    for (int k = 0; k < made; ++k) {
        fresh[k] = AllocateCells(count);
        if (fresh[k] == nullptr) {
            for (int j = 0; j < k; ++j) FreeCells(fresh[j], count);
            return false;
        }
    }
    FreeLevels();
    std::memcpy(levels, fresh, sizeof levels);
    cellCount = n;
    // Clear, but fresh levels already hold zeros. A large level 0 is still written once, over
    // the pool: read untouched (a push before any entry), its pages would map the zero page,
    // and each first write after that replaces one page and interrupts every thread of the
    // process, which made a first "*" on 10000 x 10000 cells take seconds.
    if (count >= kSharedCells) {
        double* bottom = levels[0];
        ForEachSpan(WholeLevel(n), 0, kSharedCopyCells, [&](size_t begin, size_t end) {
            std::fill(bottom + begin, bottom + end, 0.0);
        });
    }
    depth = 0;
    ClearOps(0);
    if (onLevelsReplaced) onLevelsReplaced();
    return true;
}

}  // namespace nbx
