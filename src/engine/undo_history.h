// The undo history: for every key that changed the calculation, what the calculation was before
// it; for every key undone, what it was after, so that it can be redone. Only the levels a key
// wrote are kept, taken as the stack is about to write them, so a key that leaves the cells
// alone costs nothing but its small state; the levels a key leaves unused pass to its step
// whole. All steps share one budget; the oldest go first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_registers.h"
#include "engine/entry_line.h"
#include "engine/tape.h"
#include "engine/value_stack.h"

namespace nbx {

// The modes a key sets and the options sheet sets too. A step puts them back only when its own
// key changed them, so that an undo never takes back a setting made on the sheet.
struct UndoModes {
    int32_t numberMode = 0;
    int32_t baseN = 10;
    // The angle unit by name, found again when put back (the database may have changed).
    // Whole: a unit's name may be long, and two may differ only at their ends. The states are
    // filled in place and swapped, so after the first keys the name allocates nothing.
    std::string angleUnit;
    bool SameAs(const UndoModes& other) const;
};

// Everything of the calculation but the cells of its levels.
struct CalculationState {
    StackState stack;
    EntryLine::Snapshot entry;
    EngineRegisters registers;
    TapeRecorder::Progress tape;
    int32_t unitStep = 0;
    int32_t cashFlowNumber = 1;
    UndoModes modes;
};

// Bit for bit: an error cell kept in a memory is the same value as itself.
bool SameCalculation(const CalculationState& a, const CalculationState& b);

// The cells of one level as a step keeps them; freed with it.
class KeptCells {
public:
    KeptCells() = default;
    ~KeptCells() { Free(); }
    KeptCells(KeptCells&& other) noexcept { *this = std::move(other); }
    KeptCells& operator=(KeptCells&& other) noexcept;
    KeptCells(const KeptCells&) = delete;
    KeptCells& operator=(const KeptCells&) = delete;

    // A copy of count cells; empty when the system refuses the memory.
    static KeptCells CopyOf(const double* cells, size_t count);
    // Takes cells made by AllocateCells(count); null gives an empty one.
    static KeptCells Adopt(double* cells, size_t count);
    // Gives the cells up to the caller, who frees them with FreeCells(cells, Count()).
    double* Release();

    bool Empty() const { return cells_ == nullptr; }
    double* Data() const { return cells_; }
    size_t Count() const { return count_; }
    size_t Bytes() const { return cells_ ? count_ * sizeof(double) : 0; }

private:
    void Free();
    double* cells_ = nullptr;
    size_t count_ = 0;
};

class UndoHistory final : public LevelWatcher {
public:
    // The memory every step shares, and the most steps kept whatever their size. The steps'
    // room is made with the first key and reused from then on, so that keys allocate nothing
    // but the cells they keep.
    static constexpr size_t kBudgetBytes = size_t{64} << 20;
    static constexpr size_t kMaxSteps = 400;

    UndoHistory() = default;
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // --- recording one key ---
    // Where the calculation as the key finds it goes, filled in by the caller; null for a
    // Begin inside a key's step, which is part of that step.
    CalculationState* Begin(const ValueStack& stack);
    enum class Recorded { kUnchanged, kKept, kTooLarge };
    // after: the calculation as the key left it. A key that changed anything becomes the newest
    // step and the redo steps go. kTooLarge: the key wrote more than the budget can keep; the
    // history ends there (every step goes), the calculation itself is as the key left it.
    // The levels the key left unused that the calculation before it needs pass to the step.
    Recorded End(const CalculationState& after, ValueStack& stack);

    // --- undo and redo ---
    enum class Moved { kNothing, kDone };
    // Puts the calculation before the newest step into stack and state (which hold the live
    // calculation on entry) and keeps the live one for Redo. Levels change owners, never
    // cells: it takes no memory and cannot fail.
    Moved Undo(ValueStack& stack, CalculationState& state);
    Moved Redo(ValueStack& stack, CalculationState& state);

    bool CanUndo() const { return undoCount_ > 0; }
    bool CanRedo() const { return count_ > undoCount_; }
    int UndoSteps() const { return static_cast<int>(undoCount_); }
    int RedoSteps() const { return static_cast<int>(count_ - undoCount_); }
    // What every step holds together.
    size_t Bytes() const;
    // The most the steps and a key's copies have held at once, since the history began.
    size_t PeakBytes() const { return peakBytes_; }
    void Clear();
    // A smaller budget for the tests; 0 restores kBudgetBytes.
    void SetBudgetForTesting(size_t bytes) { budget_ = bytes ? bytes : kBudgetBytes; }

    // --- what the stack tells ---
    void BeforeLevelWrite(const ValueStack& stack, int level) override;
    // Outside a key (the array size set on the options sheet) the levels every step refers to
    // go, and the history with them.
    void BeforeReshape(const ValueStack& stack) override;

private:
    struct Step {
        CalculationState state;
        // The key changed the modes: they change places too.
        bool modesChanged = false;
        // The levels are whole levels of the shape dims, not the stack's: they change places
        // with the stack's levels instead of their cells.
        bool reshaped = false;
        int32_t dims[kDimensionCount] = {};
        KeptCells levels[kStackLevels];
        size_t Bytes() const;
        // Gives its cells back; the room stays for the next step.
        void Reset();
    };

    // Step i of the history, 0 the oldest: the undo steps first, then the redo steps.
    Step& At(size_t i) { return *ring_[(first_ + i) % kMaxSteps]; }
    const Step& At(size_t i) const { return *ring_[(first_ + i) % kMaxSteps]; }
    void DropOldest();
    void DropNewest();
    Moved Exchange(Step& step, ValueStack& stack, CalculationState& state);
    // Keeps level k of the open step; false when it does not fit.
    bool Keep(const ValueStack& stack, int k);
    // The step takes the stack's levels from + 1 ... to that it holds none of.
    static void TakeUnused(Step& step, ValueStack& stack, int from, int to);
    // Drops the oldest steps, never keep, until the steps fit the budget and the count.
    void Trim(const Step* keep);
    bool Affordable(size_t bytes) const;

    std::vector<std::unique_ptr<Step>> ring_;
    size_t first_ = 0;
    size_t count_ = 0;
    size_t undoCount_ = 0;
    // The key being recorded, taken into the ring when it changed anything.
    std::unique_ptr<Step> open_;
    bool recording_ = false;
    int nested_ = 0;
    // The depth the open key found: the levels it may need to keep.
    int32_t openDepth_ = 0;
    // A live level was written, and one could not be kept.
    bool openWritten_ = false;
    bool openTooLarge_ = false;
    size_t budget_ = kBudgetBytes;
    // What the steps in the ring hold together, kept as they change.
    size_t bytes_ = 0;
    size_t peakBytes_ = 0;
};

}  // namespace nbx
