// The calculation stack: 16 levels of I x J cells with one pending operator per level. Level 0
// and the dimensions are also what the calculation data file holds. Large levels are allocated
// when the stack first reaches them, so memory follows the depth in use; small ones all at once.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/cell_loop.h"
#include "math/function_types.h"

namespace nbx {

constexpr int kStackLevels = 16;
// The highest depth a push may reach.
constexpr int kMaxStackDepth = 15;
constexpr int kDimensionCount = 10;

// +inf, -inf and NaN: what the mathematics returns for a fault. Scalar operations leave such a
// cell alone so the fault stays visible.
inline bool IsErrorCell(double v) {
    return !std::isfinite(v);
}

// What reading a data file came to, and for Unreadable the system's error number.
struct DataFileRead {
    enum Outcome { Loaded, Missing, Unreadable, NotData, TooLarge };
    Outcome outcome = Loaded;
    int error = 0;
    // The dimensions the file asked for, for TooLarge.
    int32_t columns = 0;
    int32_t rows = 0;
};

class ValueStack;

// Everything of the stack but its cells: what an undo step keeps beside the levels it saves.
struct StackState {
    int32_t depth = 0;
    int32_t selection[4] = {1, 1, -1, -1};
    ScalarBinaryFn pendingScalarOp[kStackLevels] = {};
    RatedBinaryFn pendingRatedOp[kStackLevels] = {};
    ArrayBinaryFn pendingArrayOp[kStackLevels] = {};
    bool groupOpen[kStackLevels] = {};
    FinancialRates rates;
};

// Told before the stack changes the cells of a level, and before it takes another shape (while
// the old levels are still there), so that an undo step can keep what they held.
class LevelWatcher {
public:
    virtual ~LevelWatcher() = default;
    virtual void BeforeLevelWrite(const ValueStack& stack, int level) = 0;
    virtual void BeforeReshape(const ValueStack& stack) = 0;
};

class ValueStack {
public:
    ValueStack();
    // Frees the levels; the data file is written by SaveDataFile alone.
    ~ValueStack();
    ValueStack(const ValueStack&) = delete;
    ValueStack& operator=(const ValueStack&) = delete;

    // Copies the top into a new top; 0 (and no change) at depth 15 or when the new level cannot
    // be had, else the new depth.
    int Push();
    // Push, then record the operator waiting at the new top; 0 when the push failed.
    int PushOp(ScalarBinaryFn f);
    int PushRatedOp(RatedBinaryFn f);
    int PushArrayOp(ArrayBinaryFn g);
    // Records f (when given, in place of any operator waiting there) at the top and evaluates
    // the top into the level below; without f the waiting operator, scalar or array, is
    // evaluated. Returns the new depth; 0 at depth 0, where nothing is evaluated.
    int Reduce(ScalarBinaryFn f = nullptr);
    int ReduceRated(RatedBinaryFn f);
    int ReduceArray(ArrayBinaryFn g = nullptr);

    // Parenthesis groups of As Entered and Algebraic. "(" opens a plain level that the
    // operators typed inside the group treat as their bottom; ")" evaluates every level down
    // to and including it, so a group always finishes as a whole. Returns as Push does.
    int OpenGroup();
    // Reduce, except at the level an open group began with: nothing is evaluated there.
    int ReduceInGroup();
    // Evaluates the innermost open group; with none open, one Reduce. Returns the new depth.
    int CloseGroup();
    // Depth 0, level 0 all zeros, no operator at level 0.
    void Clear();
    // Every cell of the top, selection ignored.
    void Fill(double v);
    // f on every selected cell of the top that is not an error cell; nothing at depth 15. On a
    // large array the cells, like those of a scalar Reduce, are shared among the worker pool's
    // threads (but the random key's, drawn in order on this thread).
    void ApplyUnary(ScalarUnaryFn f);
    // The same with any callable of the cell alone, for functions that take more than the
    // cell (an angle unit, a conversion, a constant).
    template <class F>
    void ApplyUnaryWith(F f) {
        if (depth_ >= kMaxStackDepth) return;
        Touch(depth_);
        double* top = levels_[depth_];
        UpdateSelectedCells(top, [&](size_t index) { return f(top[index]); });
    }
    // v in every cell of the rectangle (first column, first row, last column, last row) of the
    // top, clipped to the first two dimensions; a rectangle whose lasts are not both >= 0 is
    // every cell.
    void FillRectangle(const int32_t rectangle[4], double v);
    void ApplyArrayUnary(ArrayUnaryFn g);

    // Sets the first count dimensions (each raised to 1) and resizes to their product. False
    // when count is outside 1..10 or the resize is refused; the dimensions and the cells are
    // then exactly as before.
    bool SetDimensions(const int* values, int count);
    // Frees the levels and makes level 0 (every level, when all 16 are small) for n cells,
    // cleared, unless n is already the cell count (contents kept). False, with everything kept,
    // when n is below 1 or a level of n cells cannot be had; the new arrays are allocated
    // before the old ones are freed.
    bool Resize(int n);
    // Makes sure levels 0 … k exist; the only other place besides Resize that allocates. False
    // when k is outside 0 … 15, the budget is spent or the system refuses; the cells and the
    // depth are untouched either way.
    bool ReachLevel(int k);

    // The calculation data file: ten 32-bit dimensions, then the cells of level 0, written
    // straight from the cells. A file that holds these bytes already is left alone, and a
    // link is followed only to a data file or to none yet. On failure *error (when given)
    // holds the system's error number (kForeignFile for a link to another kind of file).
    bool SaveData(const char* name, int* error = nullptr) const;
    // False, with the stack unchanged, when the file cannot be opened or its dimensions are
    // unusable; a short file fills fewer cells. *why (when given) says which.
    bool LoadData(const char* name, DataFileRead* why = nullptr);
    // Keeps the name for shutdown and loads it (used once at start-up); returns the load's
    // result. A file that is there but could not be read is kept as it is for the session:
    // neither the closing save nor the destructor writes it.
    bool SetFileName(const char* name);
    // Why the file SetFileName named was not loaded (Loaded when it was).
    const DataFileRead& StartLoad() const { return startLoad_; }
    // True while the file under FileName() is left alone (StartLoad found it unreadable).
    bool DataFileKept() const { return dataFileKept_; }
    // The closing save's write of the data file under FileName(), made before the window goes so
    // that a failure can be reported; a kept file is left alone.
    bool SaveDataFile(int* error = nullptr);

    // The most bytes the levels made so far may take together; by default half of the
    // machine's physical memory. A test may lower it (0 restores the default). Each new level must
    // also fit the room the system gives the process now (SystemMemoryRoom).
    static size_t LevelMemoryBudget();
    static void SetLevelMemoryBudgetForTesting(size_t bytes);

    bool SelectionActive() const { return selection_[2] >= 0 && selection_[3] >= 0; }
    bool InSelection(int column, int row) const {
        return !SelectionActive() || (column >= selection_[0] && column <= selection_[2] &&
                                      row >= selection_[1] && row <= selection_[3]);
    }

    // The cells the keys that work cell by cell act on: first column, first row, last column,
    // last row; active when both lasts are >= 0.
    void SetSelection(const int32_t rectangle[4]) {
        std::copy(rectangle, rectangle + 4, selection_);
    }
    const int32_t (&Selection() const)[4] { return selection_; }
    // The operator waiting at a level (0 ... kStackLevels - 1): at most one of the three.
    ScalarBinaryFn PendingScalarOp(int level) const { return pendingScalarOp_[level]; }
    RatedBinaryFn PendingRatedOp(int level) const { return pendingRatedOp_[level]; }
    ArrayBinaryFn PendingArrayOp(int level) const { return pendingArrayOp_[level]; }
    // A "(" opened the level and no ")" or "=" has evaluated it yet.
    bool GroupOpen(int level) const { return groupOpen_[level]; }
    // The open groups from level 0 up to top.
    int OpenGroupsUpTo(int top) const {
        return static_cast<int>(std::count(groupOpen_, groupOpen_ + top + 1, true));
    }
    // The data file SetFileName named.
    const std::string& FileName() const { return fileName_; }
    // Told after the levels were replaced, so whoever shows one of the old levels takes the
    // new top before it reads a cell again.
    void SetLevelsReplaced(std::function<void()> told) { onLevelsReplaced_ = std::move(told); }

    // Cells in each level: the product of the dimensions.
    int32_t CellCount() const { return cellCount_; }
    // The top level, 0 ... kMaxStackDepth.
    int32_t Depth() const { return depth_; }
    // kDimensionCount of them; the first two are the columns and rows shown.
    const int32_t (&Dimensions() const)[kDimensionCount] { return dims_; }
    // The cells of level k (0 ... kStackLevels - 1), column by column; null until the stack
    // first reaches the level.
    const double* Level(int k) const { return levels_[k]; }
    // Cells first ... first + count - 1 of level k take values, whatever the selection and
    // whatever they held; the cells past the level's end and a level not made yet are left
    // alone. A whole array put at once (a test's grid, a benchmark's data) goes in this way.
    void SetCells(int k, size_t first, const double* values, size_t count);
    void SetCell(int k, size_t index, double value) { SetCells(k, index, &value, 1); }
    // A top that no operation leaves (levels dropped without being evaluated), for the tests
    // of what the stack makes of it; depth is clamped to 0 ... kMaxStackDepth.
    void SetDepthForTesting(int32_t depth) { depth_ = std::clamp(depth, 0, kMaxStackDepth); }
    // The stack but its cells, as an undo step keeps it, written into state (every key does
    // this, so nothing is made); SetState puts one back (the depth clamped to the levels that
    // exist).
    void SaveState(StackState& state) const;
    void SetState(const StackState& state);
    // Puts cells (CellCount() of them from AllocateCells, or null for a level not in use) in
    // place of level k and returns what level k held, for its new owner to free.
    double* ExchangeLevel(int k, double* cells);
    // Exchanges the shape and every level with levels of another shape: dims and levels (16,
    // null where a level was not made, level 0 always made) become what the stack had. The
    // depth is left for SetState. Whoever shows a level is told.
    void ExchangeLevels(int32_t (&dims)[kDimensionCount], double* (&levels)[kStackLevels]);
    void SetLevelWatcher(LevelWatcher* watcher) { watcher_ = watcher; }
    bool WatchedBy(const LevelWatcher* watcher) const { return watcher_ == watcher; }

    // What the financial operators compound and discount at, read when one is evaluated.
    const FinancialRates& Rates() const { return rates_; }
    void SetRates(const FinancialRates& rates) { rates_ = rates; }

private:
    int32_t cellCount_ = 0;
    int32_t depth_ = 0;
    int32_t dims_[kDimensionCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    double* levels_[kStackLevels] = {};
    FinancialRates rates_;
    int32_t selection_[4] = {1, 1, -1, -1};
    ScalarBinaryFn pendingScalarOp_[kStackLevels] = {};
    RatedBinaryFn pendingRatedOp_[kStackLevels] = {};
    ArrayBinaryFn pendingArrayOp_[kStackLevels] = {};
    bool groupOpen_[kStackLevels] = {};
    std::string fileName_;
    std::function<void()> onLevelsReplaced_;
    LevelWatcher* watcher_ = nullptr;

    void Touch(int level) const {
        if (watcher_) watcher_->BeforeLevelWrite(*this, level);
    }
    int EvaluateTop();
    void ClearOps(int level);
    void FreeLevels();
    // The cells of the first two dimensions inside the rectangle (see FillRectangle).
    CellBlock BlockOf(const int32_t rectangle[4]) const;
    // cells[index] = value(index) on every selected cell that is not an error cell: the one
    // loop of the keys that work cell by cell. A small selection is taken column by column,
    // the engine's cell order; a large one is shared with the worker pool.
    template <class Value>
    void UpdateSelectedCells(double* cells, const Value& value) {
        const CellBlock block = BlockOf(selection_);
        if (block.Count() < kSharedCells) {
            ForEachSelectedCell([&](size_t index) {
                if (!IsErrorCell(cells[index])) cells[index] = value(index);
            });
            return;
        }
        ForEachCell(block, [&](size_t index) {
            if (IsErrorCell(cells[index])) return false;
            cells[index] = value(index);
            return true;
        });
    }
    // Calls cell(index) for every cell of the first two dimensions inside the selection,
    // column by column.
    template <class Cell>
    void ForEachSelectedCell(Cell cell) const {
        const int columns = dims_[0];
        const int rows = dims_[1];
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                if (InSelection(c, r)) cell(static_cast<size_t>(r) * columns + c);
            }
        }
    }

    bool dataFileKept_ = false;
    DataFileRead startLoad_;
};

// The refusal shown when the levels for an array of columns x rows cannot be had.
std::string NotEnoughMemoryText(int columns, int rows);

}  // namespace nbx
