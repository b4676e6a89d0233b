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

CellBlock WholeLevel(int32_t cellCount) {
    const size_t n = static_cast<size_t>(cellCount);
    return {0, n, 1, n};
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
    groupOpen_[depth] = false;
    return depth;
}

void ValueStack::ClearOps(int level) {
    pendingScalarOp_[level] = nullptr;
    pendingRatedOp_[level] = nullptr;
    pendingArrayOp_[level] = nullptr;
}

int ValueStack::PushOp(ScalarBinaryFn f) {
    if (Push() == 0) return 0;
    pendingScalarOp_[depth] = f;
    return depth;
}

int ValueStack::PushRatedOp(RatedBinaryFn f) {
    if (Push() == 0) return 0;
    pendingRatedOp_[depth] = f;
    return depth;
}

int ValueStack::PushArrayOp(ArrayBinaryFn g) {
    if (Push() == 0) return 0;
    pendingArrayOp_[depth] = g;
    return depth;
}

// Without an operator of its own, a reduction evaluates whichever one is waiting, scalar or
// array: "=" and ")" must finish a pending matrix product, not drop it.
int ValueStack::Reduce(ScalarBinaryFn f) {
    if (f != nullptr) {
        ClearOps(depth);
        pendingScalarOp_[depth] = f;
    }
    return EvaluateTop();
}

int ValueStack::ReduceRated(RatedBinaryFn f) {
    ClearOps(depth);
    pendingRatedOp_[depth] = f;
    return EvaluateTop();
}

int ValueStack::ReduceArray(ArrayBinaryFn g) {
    if (g != nullptr) {
        ClearOps(depth);
        pendingArrayOp_[depth] = g;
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
        UpdateSelectedCells(left, [&](size_t index) { return f(left[index], right[index]); });
    };
    if (ScalarBinaryFn f = pendingScalarOp_[depth]) {
        eachCell(f);
    } else if (RatedBinaryFn rated = pendingRatedOp_[depth]) {
        const FinancialRates at = rates;
        eachCell([rated, at](double l, double r) { return rated(l, r, at); });
    } else if (ArrayBinaryFn g = pendingArrayOp_[depth]) {
        g(left, right, dims);
    } else {
        ForEachSpan(WholeLevel(cellCount), 0, kSharedCopyCells, [&](size_t begin, size_t end) {
            std::memcpy(left + begin, right + begin, sizeof(double) * (end - begin));
        });
    }
    ClearOps(depth);
    groupOpen_[depth] = false;
    --depth;
    return depth;
}

int ValueStack::OpenGroup() {
    if (PushOp(nullptr) == 0) return 0;
    groupOpen_[depth] = true;
    return depth;
}

int ValueStack::ReduceInGroup() {
    if (groupOpen_[depth]) return depth;
    return Reduce();
}

int ValueStack::CloseGroup() {
    int opened = depth;
    while (opened > 0 && !groupOpen_[opened]) --opened;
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
    // Each draw of the random key steps one generator, so its cells take the sequence on this
    // thread, column by column, as they always have, however many there are.
    if (f == &Random) {
        double* top = levels[depth];
        ForEachSelectedCell([&](size_t index) {
            if (!IsErrorCell(top[index])) top[index] = f(top[index]);
        });
        return;
    }
    ApplyUnaryWith(f);
}

void ValueStack::FillRectangle(const int32_t rectangle[4], double v) {
    double* top = levels[depth];
    ForEachSpan(BlockOf(rectangle), 0, kSharedCopyCells,
                [&](size_t begin, size_t end) { std::fill(top + begin, top + end, v); });
}

CellBlock ValueStack::BlockOf(const int32_t rectangle[4]) const {
    int64_t c0 = 0;
    int64_t r0 = 0;
    int64_t c1 = int64_t{dims[0]} - 1;
    int64_t r1 = int64_t{dims[1]} - 1;
    if (rectangle[2] >= 0 && rectangle[3] >= 0) {
        c0 = std::max<int64_t>(c0, rectangle[0]);
        r0 = std::max<int64_t>(r0, rectangle[1]);
        c1 = std::min<int64_t>(c1, rectangle[2]);
        r1 = std::min<int64_t>(r1, rectangle[3]);
    }
    if (c0 > c1 || r0 > r1) return {};
    const size_t stride = static_cast<size_t>(dims[0]);
    return {static_cast<size_t>(r0) * stride + static_cast<size_t>(c0),
            static_cast<size_t>(c1 - c0 + 1), static_cast<size_t>(r1 - r0 + 1), stride};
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
    if (onLevelsReplaced_) onLevelsReplaced_();
    return true;
}

}  // namespace nbx
