#include "engine/undo_history.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "engine/cell_loop.h"
#include "engine/memory_budget.h"
#include "math/cell_memory.h"

namespace nbx {

namespace {

bool SameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

template <size_t N>
bool SameBits(const double (&a)[N], const double (&b)[N]) {
    return std::equal(a, a + N, b, [](double x, double y) { return SameBits(x, y); });
}

template <class T, size_t N>
bool Same(const T (&a)[N], const T (&b)[N]) {
    return std::equal(a, a + N, b);
}

bool SameStack(const StackState& a, const StackState& b) {
    return a.depth == b.depth && Same(a.selection, b.selection) &&
           Same(a.pendingScalarOp, b.pendingScalarOp) && Same(a.pendingRatedOp, b.pendingRatedOp) &&
           Same(a.pendingArrayOp, b.pendingArrayOp) && Same(a.groupOpen, b.groupOpen) &&
           SameBits(a.rates.bank, b.rates.bank) && SameBits(a.rates.discount, b.rates.discount);
}

bool SameRegisters(const EngineRegisters& a, const EngineRegisters& b) {
    const Statistics& s = a.statistics;
    const Statistics& t = b.statistics;
    return SameBits(a.memories, b.memories) && SameBits(s.sumX, t.sumX) &&
           SameBits(s.sumX2, t.sumX2) && SameBits(s.maxX, t.maxX) && SameBits(s.minX, t.minX) &&
           s.count == t.count && a.cashFlow.npvPeriod == b.cashFlow.npvPeriod &&
           SameBits(a.cashFlow.npv, b.cashFlow.npv);
}

// Levels from this size on are asked of the system's room before they are copied; smaller
// ones fit the margin it keeps.
constexpr size_t kRoomCheckedBytes = size_t{1} << 20;

size_t LevelBytes(const ValueStack& stack) {
    return static_cast<size_t>(stack.CellCount()) * sizeof(double);
}

}  // namespace

bool UndoModes::SameAs(const UndoModes& other) const {
    return numberMode == other.numberMode && baseN == other.baseN && angleUnit == other.angleUnit;
}

bool SameCalculation(const CalculationState& a, const CalculationState& b) {
    return SameStack(a.stack, b.stack) && a.entry.SameAs(b.entry) &&
           SameRegisters(a.registers, b.registers) && a.tape.SameAs(b.tape) &&
           a.unitStep == b.unitStep && a.cashFlowNumber == b.cashFlowNumber &&
           a.modes.SameAs(b.modes);
}

// ---------------------------------------------------------------- kept cells

KeptCells& KeptCells::operator=(KeptCells&& other) noexcept {
    if (this != &other) {
        Free();
        cells_ = std::exchange(other.cells_, nullptr);
        count_ = std::exchange(other.count_, 0);
    }
    return *this;
}

KeptCells KeptCells::CopyOf(const double* cells, size_t count) {
    KeptCells kept;
    if (!cells || count == 0) return kept;
    kept.cells_ = AllocateCells(count);
    if (!kept.cells_) return kept;
    kept.count_ = count;
    double* to = kept.cells_;
    // Over the worker pool from the size on where the keys' own copies are.
    ForEachSpan({0, count, 1, count}, 0, kSharedCopyCells, [&](size_t begin, size_t end) {
        std::memcpy(to + begin, cells + begin, sizeof(double) * (end - begin));
    });
    return kept;
}

KeptCells KeptCells::Adopt(double* cells, size_t count) {
    KeptCells kept;
    if (!cells) return kept;
    kept.cells_ = cells;
    kept.count_ = count;
    return kept;
}

double* KeptCells::Release() {
    count_ = 0;
    return std::exchange(cells_, nullptr);
}

void KeptCells::Free() {
    if (!cells_) return;
    FreeCells(cells_, count_);
    cells_ = nullptr;
    count_ = 0;
}

// ---------------------------------------------------------------- the history

size_t UndoHistory::Step::Bytes() const {
    size_t bytes = sizeof(Step);
    for (const KeptCells& level : levels) bytes += level.Bytes();
    return bytes;
}

void UndoHistory::Step::Reset() {
    for (KeptCells& level : levels) {
        if (!level.Empty()) level = KeptCells();
    }
    modesChanged = false;
    reshaped = false;
}

size_t UndoHistory::Bytes() const {
    return bytes_;
}

void UndoHistory::Clear() {
    while (count_ > 0) DropNewest();
}

void UndoHistory::DropOldest() {
    bytes_ -= At(0).Bytes();
    At(0).Reset();
    first_ = (first_ + 1) % kMaxSteps;
    --count_;
    if (undoCount_ > 0) --undoCount_;
}

void UndoHistory::DropNewest() {
    bytes_ -= At(count_ - 1).Bytes();
    At(count_ - 1).Reset();
    --count_;
    if (undoCount_ > count_) undoCount_ = count_;
}

bool UndoHistory::Affordable(size_t bytes) const {
    if (bytes > budget_) return false;
    return bytes < kRoomCheckedBytes || bytes <= SystemMemoryRoom();
}

CalculationState* UndoHistory::Begin(const ValueStack& stack) {
    if (recording_) {
        ++nested_;
        return nullptr;
    }
    // The room for every step, made once: from then on a key only hands steps round.
    if (ring_.empty()) {
        ring_.resize(kMaxSteps);
        for (auto& slot : ring_) slot = std::make_unique<Step>();
        open_ = std::make_unique<Step>();
    }
    recording_ = true;
    open_->Reset();
    std::copy(std::begin(stack.Dimensions()), std::end(stack.Dimensions()), open_->dims);
    openDepth_ = stack.Depth();
    openWritten_ = false;
    openTooLarge_ = false;
    return &open_->state;
}

bool UndoHistory::Keep(const ValueStack& stack, int k) {
    const size_t bytes = LevelBytes(stack);
    if (!Affordable(open_->Bytes() + bytes)) return false;
    // Room before the copy, so that the history never holds more than its budget, not even
    // while a key runs: the redo steps first (a key that changes anything drops them anyway),
    // then the oldest.
    const auto over = [&] { return bytes_ + open_->Bytes() + bytes > budget_; };
    while (over() && count_ > undoCount_) DropNewest();
    while (over() && count_ > 0) DropOldest();
    open_->levels[k] = KeptCells::CopyOf(stack.Level(k), static_cast<size_t>(stack.CellCount()));
    peakBytes_ = std::max(peakBytes_, bytes_ + open_->Bytes());
    return !open_->levels[k].Empty();
}

void UndoHistory::BeforeLevelWrite(const ValueStack& stack, int level) {
    // Only what the key found matters: a level above its depth was no part of it.
    if (!recording_ || open_->reshaped || level < 0 || level > openDepth_) return;
    if (!open_->levels[level].Empty()) return;
    openWritten_ = true;
    if (openTooLarge_) return;
    if (!Keep(stack, level)) {
        openTooLarge_ = true;
        open_->Reset();
    }
}

void UndoHistory::BeforeReshape(const ValueStack& stack) {
    if (!recording_) {
        Clear();
        return;
    }
    if (open_->reshaped) return;
    for (int k = 0; k <= openDepth_; ++k) BeforeLevelWrite(stack, k);
    openWritten_ = true;
    open_->reshaped = true;
}

UndoHistory::Recorded UndoHistory::End(const CalculationState& after, ValueStack& stack) {
    if (!recording_) return Recorded::kUnchanged;
    if (nested_ > 0) {
        --nested_;
        return Recorded::kUnchanged;
    }
    recording_ = false;
    Step& step = *open_;
    if (openTooLarge_) {
        step.Reset();
        Clear();
        return Recorded::kTooLarge;
    }
    bool changed = step.reshaped || !SameCalculation(step.state, after);
    for (int k = 0; !changed && k <= after.stack.depth && k < kStackLevels; ++k) {
        const KeptCells& kept = step.levels[k];
        if (!kept.Empty()) {
            changed = std::memcmp(kept.Data(), stack.Level(k), kept.Bytes()) != 0;
        }
    }
    if (!changed) {
        step.Reset();
        return Recorded::kUnchanged;
    }
    // The levels the key left unused still hold what the calculation before it needs: the step
    // takes them, so that no later key can write over them.
    if (!step.reshaped) TakeUnused(step, stack, after.stack.depth, openDepth_);
    if (step.Bytes() > budget_) {
        step.Reset();
        Clear();
        return Recorded::kTooLarge;
    }
    step.modesChanged = !step.state.modes.SameAs(after.modes);
    while (count_ > undoCount_) DropNewest();
    if (count_ == kMaxSteps) DropOldest();
    // The open step takes the free slot's place, and the slot (emptied when it was dropped)
    // becomes the next open step.
    std::swap(ring_[(first_ + count_) % kMaxSteps], open_);
    Step& slot = At(count_);
    ++count_;
    ++undoCount_;
    bytes_ += slot.Bytes();
    Trim(&slot);
    return Recorded::kKept;
}

void UndoHistory::TakeUnused(Step& step, ValueStack& stack, int from, int to) {
    const size_t cells = static_cast<size_t>(stack.CellCount());
    for (int k = from + 1; k <= to && k < kStackLevels; ++k) {
        if (step.levels[k].Empty()) {
            step.levels[k] = KeptCells::Adopt(stack.ExchangeLevel(k, nullptr), cells);
        }
    }
}

UndoHistory::Moved UndoHistory::Undo(ValueStack& stack, CalculationState& state) {
    if (undoCount_ == 0) return Moved::kNothing;
    --undoCount_;
    return Exchange(At(undoCount_), stack, state);
}

UndoHistory::Moved UndoHistory::Redo(ValueStack& stack, CalculationState& state) {
    if (undoCount_ == count_) return Moved::kNothing;
    ++undoCount_;
    return Exchange(At(undoCount_ - 1), stack, state);
}

// A step and the live calculation change places: the step's levels go into the stack, the
// stack's into the step, which then serves the way back. Only owners change, so it needs no
// memory and cannot fail.
UndoHistory::Moved UndoHistory::Exchange(Step& step, ValueStack& stack, CalculationState& state) {
    bytes_ -= step.Bytes();
    const int liveDepth = stack.Depth();
    const size_t cells = static_cast<size_t>(stack.CellCount());
    if (!step.reshaped) {
        for (int k = 0; k < kStackLevels; ++k) {
            if (step.levels[k].Empty()) continue;
            double* mine = step.levels[k].Release();
            step.levels[k] = KeptCells::Adopt(stack.ExchangeLevel(k, mine), cells);
        }
        // What the live calculation uses beyond the step's own is needed on the way back.
        TakeUnused(step, stack, step.state.stack.depth, liveDepth);
    } else {
        // Levels of another shape: the stack takes them whole and gives its own.
        double* levels[kStackLevels] = {};
        for (int k = 0; k < kStackLevels; ++k) levels[k] = step.levels[k].Release();
        stack.ExchangeLevels(step.dims, levels);
        for (int k = 0; k < kStackLevels; ++k) step.levels[k] = KeptCells::Adopt(levels[k], cells);
    }
    // Beyond the live depth the step holds nothing the way back needs.
    for (int k = liveDepth + 1; k < kStackLevels; ++k) step.levels[k] = KeptCells();
    if (!step.modesChanged) step.state.modes = state.modes;
    std::swap(step.state, state);
    bytes_ += step.Bytes();
    Trim(&step);
    return Moved::kDone;
}

void UndoHistory::Trim(const Step* keep) {
    // The oldest undo steps first, then the redo steps farthest away.
    while (bytes_ > budget_ && count_ > 0 && &At(0) != keep) DropOldest();
    while (bytes_ > budget_ && count_ > 0 && &At(count_ - 1) != keep) DropNewest();
}

}  // namespace nbx
