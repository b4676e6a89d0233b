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

CellBlock WholeLevel(int32_t cellCount_) {
    const size_t n = static_cast<size_t>(cellCount_);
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

void ValueStack::SetCells(int k, size_t first, const double* values, size_t count) {
    if (k < 0 || k >= kStackLevels || !levels_[k]) return;
    const size_t cells = static_cast<size_t>(cellCount_);
    if (first >= cells) return;
    Touch(k);
    std::copy(values, values + std::min(count, cells - first), levels_[k] + first);
}

void ValueStack::FreeLevels() {
    for (double*& level : levels_) {
        FreeCells(level, static_cast<size_t>(cellCount_));
        level = nullptr;
    }
}

bool ValueStack::ReachLevel(int k) {
    if (k < 0 || k >= kStackLevels) return false;
    const size_t count = static_cast<size_t>(cellCount_);
    size_t used = 0;
    size_t wanted = 0;
    for (int j = 0; j < kStackLevels; ++j) {
        if (levels_[j] != nullptr) {
            used += sizeof(double) * count;
        } else if (j <= k) {
            wanted += sizeof(double) * count;
        }
    }
    if (wanted == 0) return true;
    // Asked for all at once: mapped pages count against the cgroup only once written.
    if (!Affordable(used, wanted)) return false;
    for (int j = 1; j <= k; ++j) {
        if (levels_[j] != nullptr) continue;
        levels_[j] = AllocateCells(count);
        if (levels_[j] == nullptr) return false;
    }
    return true;
}

int ValueStack::Push() {
    if (depth_ >= kMaxStackDepth || !ReachLevel(depth_ + 1)) return 0;
    Touch(depth_ + 1);
    const double* from = levels_[depth_];
    double* to = levels_[depth_ + 1];
    ForEachSpan(WholeLevel(cellCount_), 0, kSharedCopyCells, [&](size_t begin, size_t end) {
        std::memcpy(to + begin, from + begin, sizeof(double) * (end - begin));
    });
    ++depth_;
    // A level that was dropped earlier may still name its old operator.
    ClearOps(depth_);
    groupOpen_[depth_] = false;
    return depth_;
}

void ValueStack::ClearOps(int level) {
    pendingScalarOp_[level] = nullptr;
    pendingRatedOp_[level] = nullptr;
    pendingArrayOp_[level] = nullptr;
}

int ValueStack::PushOp(ScalarBinaryFn f) {
    if (Push() == 0) return 0;
    pendingScalarOp_[depth_] = f;
    return depth_;
}

int ValueStack::PushRatedOp(RatedBinaryFn f) {
    if (Push() == 0) return 0;
    pendingRatedOp_[depth_] = f;
    return depth_;
}

int ValueStack::PushArrayOp(ArrayBinaryFn g) {
    if (Push() == 0) return 0;
    pendingArrayOp_[depth_] = g;
    return depth_;
}

// Without an operator of its own, a reduction evaluates whichever one is waiting, scalar or
// array: "=" and ")" must finish a pending matrix product, not drop it.
int ValueStack::Reduce(ScalarBinaryFn f) {
    if (f != nullptr) {
        ClearOps(depth_);
        pendingScalarOp_[depth_] = f;
    }
    return EvaluateTop();
}

int ValueStack::ReduceRated(RatedBinaryFn f) {
    ClearOps(depth_);
    pendingRatedOp_[depth_] = f;
    return EvaluateTop();
}

int ValueStack::ReduceArray(ArrayBinaryFn g) {
    if (g != nullptr) {
        ClearOps(depth_);
        pendingArrayOp_[depth_] = g;
    }
    return EvaluateTop();
}

int ValueStack::EvaluateTop() {
    if (depth_ == 0) return 0;
    if (depth_ >= kStackLevels) return -1;
    Touch(depth_ - 1);
    double* left = levels_[depth_ - 1];
    const double* right = levels_[depth_];
    // Only the left operand is tested: a fault on the right reaches f.
    const auto eachCell = [&](auto f) {
        UpdateSelectedCells(left, [&](size_t index) { return f(left[index], right[index]); });
    };
    if (ScalarBinaryFn f = pendingScalarOp_[depth_]) {
        eachCell(f);
    } else if (RatedBinaryFn rated = pendingRatedOp_[depth_]) {
        const FinancialRates at = rates_;
        eachCell([rated, at](double l, double r) { return rated(l, r, at); });
    } else if (ArrayBinaryFn g = pendingArrayOp_[depth_]) {
        g(left, right, dims_);
    } else {
        ForEachSpan(WholeLevel(cellCount_), 0, kSharedCopyCells, [&](size_t begin, size_t end) {
            std::memcpy(left + begin, right + begin, sizeof(double) * (end - begin));
        });
    }
    ClearOps(depth_);
    groupOpen_[depth_] = false;
    --depth_;
    return depth_;
}

int ValueStack::OpenGroup() {
    if (PushOp(nullptr) == 0) return 0;
    groupOpen_[depth_] = true;
    return depth_;
}

int ValueStack::ReduceInGroup() {
    if (groupOpen_[depth_]) return depth_;
    return Reduce();
}

int ValueStack::CloseGroup() {
    int opened = depth_;
    while (opened > 0 && !groupOpen_[opened]) --opened;
    if (opened == 0) return Reduce();
    while (depth_ >= opened) Reduce();
    return depth_;
}

void ValueStack::Clear() {
    depth_ = 0;
    Touch(0);
    double* bottom = levels_[0];
    ForEachSpan(WholeLevel(cellCount_), 0, kSharedCopyCells,
                [&](size_t begin, size_t end) { std::fill(bottom + begin, bottom + end, 0.0); });
    ClearOps(0);
}

void ValueStack::Fill(double v) {
    Touch(depth_);
    double* top = levels_[depth_];
    ForEachSpan(WholeLevel(cellCount_), 0, kSharedCopyCells,
                [&](size_t begin, size_t end) { std::fill(top + begin, top + end, v); });
}

void ValueStack::ApplyUnary(ScalarUnaryFn f) {
    if (depth_ >= kMaxStackDepth) return;
    // Each draw of the random key steps one generator, so its cells take the sequence on this
    // thread, column by column, as they always have, however many there are.
    if (f == &Random) {
        Touch(depth_);
        double* top = levels_[depth_];
        ForEachSelectedCell([&](size_t index) {
            if (!IsErrorCell(top[index])) top[index] = f(top[index]);
        });
        return;
    }
    ApplyUnaryWith(f);
}

void ValueStack::FillRectangle(const int32_t rectangle[4], double v) {
    Touch(depth_);
    double* top = levels_[depth_];
    ForEachSpan(BlockOf(rectangle), 0, kSharedCopyCells,
                [&](size_t begin, size_t end) { std::fill(top + begin, top + end, v); });
}

CellBlock ValueStack::BlockOf(const int32_t rectangle[4]) const {
    int64_t c0 = 0;
    int64_t r0 = 0;
    int64_t c1 = int64_t{dims_[0]} - 1;
    int64_t r1 = int64_t{dims_[1]} - 1;
    if (rectangle[2] >= 0 && rectangle[3] >= 0) {
        c0 = std::max<int64_t>(c0, rectangle[0]);
        r0 = std::max<int64_t>(r0, rectangle[1]);
        c1 = std::min<int64_t>(c1, rectangle[2]);
        r1 = std::min<int64_t>(r1, rectangle[3]);
    }
    if (c0 > c1 || r0 > r1) return {};
    const size_t stride = static_cast<size_t>(dims_[0]);
    return {static_cast<size_t>(r0) * stride + static_cast<size_t>(c0),
            static_cast<size_t>(c1 - c0 + 1), static_cast<size_t>(r1 - r0 + 1), stride};
}

void ValueStack::ApplyArrayUnary(ArrayUnaryFn g) {
    if (depth_ >= kMaxStackDepth) return;
    Touch(depth_);
    g(levels_[depth_], dims_);
}

bool ValueStack::SetDimensions(const int* values, int count) {
    if (values == nullptr || count < 1 || count > kDimensionCount) return false;
    int32_t wanted[kDimensionCount];
    std::memcpy(wanted, dims_, sizeof wanted);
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
    // Another shape of as many cells keeps the levels, but what they mean changes as much as
    // with new levels.
    if (product == cellCount_ && watcher_ && std::memcmp(wanted, dims_, sizeof wanted) != 0) {
        watcher_->BeforeReshape(*this);
    }
    int32_t previous[kDimensionCount];
    std::memcpy(previous, dims_, sizeof previous);
    std::memcpy(dims_, wanted, sizeof wanted);
    if (!Resize(static_cast<int>(product))) {
        std::memcpy(dims_, previous, sizeof previous);
        return false;
    }
    return true;
}

bool ValueStack::Resize(int n) {
    if (n == cellCount_) return true;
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
    // The old levels are still whole here: an undo step may keep them.
    if (watcher_) watcher_->BeforeReshape(*this);
    FreeLevels();
    std::memcpy(levels_, fresh, sizeof levels_);
    cellCount_ = n;
    // Clear, but fresh levels already hold zeros. A large level 0 is still written once, over
    // the pool: read untouched (a push before any entry), its pages would map the zero page,
    // and each first write after that replaces one page and interrupts every thread of the
    // process, which made a first "*" on 10000 x 10000 cells take seconds.
    if (count >= kSharedCells) {
        double* bottom = levels_[0];
        ForEachSpan(WholeLevel(n), 0, kSharedCopyCells, [&](size_t begin, size_t end) {
            std::fill(bottom + begin, bottom + end, 0.0);
        });
    }
    depth_ = 0;
    ClearOps(0);
    if (onLevelsReplaced_) onLevelsReplaced_();
    return true;
}

void ValueStack::SaveState(StackState& state) const {
    state.depth = depth_;
    std::copy(selection_, selection_ + 4, state.selection);
    std::copy(pendingScalarOp_, pendingScalarOp_ + kStackLevels, state.pendingScalarOp);
    std::copy(pendingRatedOp_, pendingRatedOp_ + kStackLevels, state.pendingRatedOp);
    std::copy(pendingArrayOp_, pendingArrayOp_ + kStackLevels, state.pendingArrayOp);
    std::copy(groupOpen_, groupOpen_ + kStackLevels, state.groupOpen);
    state.rates = rates_;
}

void ValueStack::SetState(const StackState& state) {
    // Only a level that exists may become the top.
    int32_t depth = std::clamp(state.depth, 0, kMaxStackDepth);
    while (depth > 0 && levels_[depth] == nullptr) --depth;
    depth_ = depth;
    std::copy(state.selection, state.selection + 4, selection_);
    std::copy(state.pendingScalarOp, state.pendingScalarOp + kStackLevels, pendingScalarOp_);
    std::copy(state.pendingRatedOp, state.pendingRatedOp + kStackLevels, pendingRatedOp_);
    std::copy(state.pendingArrayOp, state.pendingArrayOp + kStackLevels, pendingArrayOp_);
    std::copy(state.groupOpen, state.groupOpen + kStackLevels, groupOpen_);
    rates_ = state.rates;
}

double* ValueStack::ExchangeLevel(int k, double* cells) {
    if (k < 0 || k >= kStackLevels) return cells;
    return std::exchange(levels_[k], cells);
}

void ValueStack::ExchangeLevels(int32_t (&dims)[kDimensionCount], double* (&levels)[kStackLevels]) {
    int64_t product = 1;
    for (int32_t d : dims) product *= d;
    std::swap(dims, dims_);
    std::swap(levels, levels_);
    cellCount_ = static_cast<int32_t>(product);
    if (depth_ > 0 && levels_[depth_] == nullptr) depth_ = 0;
    if (onLevelsReplaced_) onLevelsReplaced_();
}

}  // namespace nbx
