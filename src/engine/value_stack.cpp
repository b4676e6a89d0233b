#include "engine/value_stack.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "math/cell_memory.h"

namespace nbx {

namespace {

size_t budgetOverride = 0;

// Stacks whose 16 levels together stay below this are allocated whole: they cost nothing
// worth saving, and their keys then never allocate.
constexpr size_t kWholeStackBytes = size_t{16} << 20;

size_t MachineBudget() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return size_t{1} << 30;
    return static_cast<size_t>(pages) / 2 * static_cast<size_t>(pageSize);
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
    if (!fileName.empty() && !dataFileSaved_) SaveData(fileName.c_str());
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
    for (const double* level : levels) {
        if (level != nullptr) used += sizeof(double) * count;
    }
    for (int j = 1; j <= k; ++j) {
        if (levels[j] != nullptr) continue;
        used += sizeof(double) * count;
        if (used > LevelMemoryBudget()) return false;
        levels[j] = AllocateCells(count);
        if (levels[j] == nullptr) return false;
    }
    return true;
}

int ValueStack::Push() {
    if (depth >= kMaxStackDepth || !ReachLevel(depth + 1)) return 0;
    std::memcpy(levels[depth + 1], levels[depth], sizeof(double) * static_cast<size_t>(cellCount));
    ++depth;
    // A level that was dropped earlier may still name its old operator.
    pendingScalarOp[depth] = nullptr;
    pendingArrayOp[depth] = nullptr;
    groupOpen[depth] = false;
    return depth;
}

int ValueStack::PushOp(ScalarBinaryFn f) {
    if (Push() == 0) return 0;
    pendingScalarOp[depth] = f;
    pendingArrayOp[depth] = nullptr;
    return depth;
}

int ValueStack::PushArrayOp(ArrayBinaryFn g) {
    if (Push() == 0) return 0;
    pendingArrayOp[depth] = g;
    pendingScalarOp[depth] = nullptr;
    return depth;
}

// Without an operator of its own, a reduction evaluates whichever one is waiting, scalar or
// array: "=" and ")" must finish a pending matrix product, not drop it.
int ValueStack::Reduce(ScalarBinaryFn f) {
    if (f != nullptr) {
        pendingScalarOp[depth] = f;
        pendingArrayOp[depth] = nullptr;
    }
    return EvaluateTop();
}

int ValueStack::ReduceArray(ArrayBinaryFn g) {
    if (g != nullptr) {
        pendingArrayOp[depth] = g;
        pendingScalarOp[depth] = nullptr;
    }
    return EvaluateTop();
}

int ValueStack::EvaluateTop() {
    if (depth == 0) return 0;
    if (depth >= kStackLevels) return -1;
    double* left = levels[depth - 1];
    const double* right = levels[depth];
    if (ScalarBinaryFn f = pendingScalarOp[depth]) {
        ForEachSelectedCell([&](size_t index) {
            // Only the left operand is tested: a fault on the right reaches f.
            if (!IsErrorCell(left[index])) left[index] = f(left[index], right[index]);
        });
    } else if (ArrayBinaryFn g = pendingArrayOp[depth]) {
        g(left, right, dims);
    } else {
        std::memcpy(left, right, sizeof(double) * static_cast<size_t>(cellCount));
    }
    pendingScalarOp[depth] = nullptr;
    pendingArrayOp[depth] = nullptr;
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
    for (int32_t c = 0; c < cellCount; ++c) levels[0][c] = 0.0;
    pendingScalarOp[0] = nullptr;
    pendingArrayOp[0] = nullptr;
}

void ValueStack::Fill(double v) {
    double* top = levels[depth];
    for (int32_t c = 0; c < cellCount; ++c) top[c] = v;
}

void ValueStack::ApplyUnary(ScalarUnaryFn f) {
    if (depth >= kMaxStackDepth) return;
    double* top = levels[depth];
    ForEachSelectedCell([&](size_t index) {
        if (!IsErrorCell(top[index])) top[index] = f(top[index]);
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
    // Clear, but fresh levels already hold zeros: writing them again would touch every page.
    depth = 0;
    pendingScalarOp[0] = nullptr;
    pendingArrayOp[0] = nullptr;
    if (onLevelsReplaced) onLevelsReplaced();
    return true;
}

}  // namespace nbx
