// The calculation engine: the value stack, the entry line, the registers, the stopwatch, the
// mode settings, the error gate and the command dispatch. It has no window: what it shows and
// asks goes through the narrow interfaces below, which the shell implements.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine_registers.h"
#include "engine/entry_line.h"
#include "engine/expression.h"
#include "engine/readout.h"
#include "engine/status.h"
#include "engine/tape.h"
#include "engine/undo_history.h"
#include "engine/value_stack.h"
#include "math/calendar_time.h"
#include "math/function_types.h"
#include "math/scalar_functions.h"
#include "numtext/locale_number.h"
#include "properties/angle_unit_holder.h"
#include "properties/remembered_records.h"

namespace nbx {

class Property;
class Unit;

enum PrecedenceMode : int32_t { kAsEntered = 0, kAlgebraic = 1, kRpn = 2 };

// What changed, as the engine tells it; what it is now the shell reads from the engine. A
// notification may carry several, which a view takes in this order.
enum EngineChange : uint32_t {
    kValueChanged = 1u << 0,        // the level shown (the readout's cells)
    kEntryChanged = 1u << 1,        // the shown text: the value, the entry line or the message
    kShapeChanged = 1u << 2,        // the stack's dimensions: the grid and the array keys follow
    kModeChanged = 1u << 3,         // number mode, base or precedence: the keys' faces
    kShiftChanged = 1u << 4,        // the faces of the one-shot and counting keys: Shift()
    kHyperbolicChanged = 1u << 5,   // Hyperbolic()
    kUnitStepChanged = 1u << 6,     // UnitStep()
    kCashFlowChanged = 1u << 7,     // CashFlowNumber()
    kParenthesesChanged = 1u << 8,  // PendingLevels(), on both parenthesis keys
    // After every command and mode change: what is shown beside the value (a status line, the
    // levels above the top) may have changed.
    kStateChanged = 1u << 9,
};

// What the engine tells the shell, and the little it asks of what the user sees.
class EngineView {
public:
    virtual ~EngineView() = default;
    // what: the EngineChange values that hold.
    virtual void Changed(uint32_t what) = 0;
    virtual void Beep() = 0;
    // exclamation: the box warns of a refusal (the exclamation icon).
    virtual void MessageBox(const char* text, const char* caption, bool exclamation) = 0;
    // The clipboard: its text, or nothing when it holds none; Copy puts the shown cell there.
    virtual std::optional<std::string> ClipboardText() = 0;
    virtual void CopyShown() = 0;
    // The stopwatch's 100 ms tick: StartTicks returns its timer id, 0 when none was made.
    virtual unsigned StartTicks() = 0;
    virtual void StopTicks() = 0;
};

// The questions a calculation asks the user. Each returns what the user chose.
class EngineDialogs {
public:
    virtual ~EngineDialogs() = default;
    // The chosen memory 0 ... 9, or -1 when cancelled.
    virtual int SelectMemory(const char* title, const double memories[10]) = 0;
    // True when the user confirmed new rates (stored in both).
    virtual bool FinancialRates(double& bankRate, double& discountRate) = 0;
    // The chosen code 0 ... 255, or -1.
    virtual int Ascii(int32_t numberMode, int32_t base) = 0;
    // True when a data file was read into the stack.
    virtual bool LoadData() = 0;
    virtual void SaveData() = 0;
};

// Times the stopwatch reads, in the calendar of the clock.
using ClockTime = CalendarTime;

class EngineClock {
public:
    virtual ~EngineClock() = default;
    virtual ClockTime UtcTime() = 0;
    virtual ClockTime LocalTime() = 0;
};

// The modes the keys work in, as the Mode page sets them.
struct EngineModes {
    int32_t errorBeep = 1;
    int32_t numberMode = 0;
    int32_t baseN = 10;
    int32_t precedenceMode = kAlgebraic;
};

// The stopwatch's times (hours) and the tick that drives it while it runs.
struct StopwatchRegisters {
    uint32_t timerId = 0;
    int32_t state = 0;
    double start = 0;
    double accumulated = 0;
};

class Engine {
public:
    Engine();
    virtual ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The shell's side; commands reach the engine only once a view and dialogs are attached.
    void Attach(EngineView* view, EngineDialogs* dialogs, EngineClock* clock);

    // The door: maps a command id to its operation; false when the id has none. The window's
    // own commands (About, Options, the units dialog ...) are the shell's, tried before it.
    bool Execute(int command);
    // The error gate every command passes, the shell's too: in the error state all but All
    // Clear and Help are refused (a beep for the first five, then the box and an All Clear).
    // False when the command was refused.
    bool Admit(int command);
    // A value brought back from outside the keys (a line of the history tape), as a recalled
    // value: refused in the error state as every key but All Clear is.
    void Recall(double value);

    // --- calculation ---
    void Equals();
    void DoBinary(ScalarBinaryFn f);
    void DoBinary(RatedBinaryFn f);
    void DoArrayBinary(ArrayBinaryFn g);
    void DoUnary(ScalarUnaryFn f);
    // A function of one cell that takes more than the cell (a unit, a constant).
    template <class F>
    void DoUnaryWith(F f) {
        BeginUnary();
        stack_->ApplyUnaryWith(f);
        EndUnary();
    }
    void DoArrayUnary(ArrayUnaryFn g);
    void Percent();
    void OpenParen();
    void CloseParen();
    void AllClear();
    void ShowValue(double value);
    void ClearEntry();
    void ChangeSign();
    // Typing on the entry line: a character of the number (in the readout's decimal format),
    // the backspace, and the exponent's sign, which is false when the line takes no sign now.
    void TypeChar(char c);
    void Backspace() { entry_.Backspace(); }
    bool TypeExponentSign(bool negative) { return entry_.TypeExponentSign(negative); }
    // Shows the top level.
    void ShowTop();
    // Takes the readout's selection for the next operation.
    void TakeSelection();
    // The typed number goes into the selected cells of the top level.
    void CommitEntry();
    // Ends any typing and clears the message.
    void Refresh();
    // The level above the top, the most a key can reach: false, after the box, when it
    // cannot be had.
    bool NextLevelReady();
    // The value shown is entered on a new level, as RPN enters a recalled value.
    void EnterOnNewLevel();
    // New dimensions for the stack's levels, as the Mode page sets them; false when the stack
    // cannot hold them and keeps everything. The view follows the new shape.
    bool SetDimensions(const int* values, int count);
    // A pasted text: taken as the number being typed when the whole of it is one number of
    // the mode; otherwise nothing changes, the refusal beeps and the answer is false.
    bool Paste(const std::optional<std::string>& text);
    // --- typed expressions ---
    // What an expression gave: its value, or what is wrong and where ("Unknown name "sine" at
    // 1"), with the place alone in errorColumn.
    struct ExpressionResult {
        bool ok = false;
        double value = 0;
        std::string error;
        size_t errorColumn = 0;
    };
    // Computes an expression (Windows-1252) in the number mode in force with the engine's own
    // keys, in Algebraic precedence on a stack of its own, and changes nothing the user has:
    // the stack, the entry, the memories, the tape and the modes stay as they were (only a
    // random number it draws is drawn).
    ExpressionResult Evaluate(std::string_view text);
    // Evaluates it and, when it gives a value, shows that as a recalled value and records the
    // line, as typed, with its result on the tape. An expression that gives none changes
    // nothing; in the error state it is refused as every key is.
    ExpressionResult Enter(std::string_view text);

    // The user's locale, in whose form a pasted number may also be written.
    void SetPasteSeparators(const NumberSeparators& separators) { pasteSeparators_ = separators; }
    void SetNumberMode(int32_t mode, int32_t base);
    // Takes effect with the next key; the keypads show its faces at once.
    void SetPrecedence(PrecedenceMode mode);
    void SetErrorBeep(bool on) { modes_.errorBeep = on ? 1 : 0; }
    // The unit the angle keys take and give angles in: a unit of the "angle" property, which
    // is also the unit the unit dialogs show for it (they set it through the property, which
    // hands it here). Null leaves the keys in radians.
    void SetAngleUnit(Unit* unit);
    const Unit* AngleUnit() const;
    // False when the database has no "angle" property, whose units the angle keys use.
    bool HasAngleUnits() const;
    // The "angle" unit of that name; null when the property or the unit is missing.
    Unit* FindAngleUnit(const char* name) const;
    // What the next angle key works in.
    AngleScale AngleUnitScale() const;
    // The property and unit the unit and constant dialogs open on and update.
    RememberedRecords Remembered() { return {currentProperty_, currentUnit_}; }

    // --- undo and redo ---
    // Undo takes back the newest key that changed the calculation, Redo puts back the newest
    // undone; with nothing to take back or put back, a beep (with Error Beep on) and nothing
    // else. Neither rewrites the history tape, and neither touches the stopwatch.
    void Undo();
    void Redo();
    bool CanUndo() const { return undo_.CanUndo(); }
    bool CanRedo() const { return undo_.CanRedo(); }
    // Runs f as one key of the history, as Execute runs a key: for what the shell itself does
    // to the calculation (a unit conversion, a constant, the display's Paste and Clear). The
    // view is told after the step, as after a key.
    template <class F>
    void AsOneStep(F f) {
        BeginStep();
        f();
        EndStep();
        if (view_) view_->Changed(kStateChanged);
    }
    // Why the history ended (a key too large to keep), until the next key; else null.
    const char* Notice() const { return notice_; }

    // --- stopwatch, countdown and clock (times in hours) ---
    void StopwatchStart();
    void StopwatchStop();
    void StopwatchLap();
    void StopwatchReset();
    void StopwatchCountdown();
    void ShowClock();
    // The 100 ms tick while the stopwatch or countdown runs.
    void StopwatchTick();
    // A running stopwatch holds while a dialog is open, as at a lap.
    void PauseStopwatch();
    // The shell ended the tick itself, as the session ends.
    void TicksStopped() { stopwatch_.timerId = 0; }

    // --- key faces ---
    void ToggleShift();
    void ToggleHyperbolic();
    void UnitMark();
    // The one-shot states end with every handled command, and the parenthesis keys show how
    // many levels are open.
    void EndOneShotKeys();
    int32_t Shift() const { return shift_; }
    int32_t Hyperbolic() const { return hyperbolic_; }
    int32_t UnitStep() const { return unitStep_; }
    // Sets the unit step and tells the view.
    void SetUnitStep(int32_t step);
    void SetCashFlowNumber(int n);
    // The number the cash-flow key shows.
    int CashFlowNumber() const { return cashFlowNumber_; }
    // Open parentheses as the parenthesis keys count them.
    int PendingLevels() const { return stack_->Depth() >= 1 ? stack_->Depth() - 1 : 0; }

    // What the status line shows of the engine: unit, modes, memory, statistics, the one-shot
    // keys, open groups and the stopwatch (the shell adds its own tape hint).
    StatusState Status() const;

    // What is shown, in the number format and selection the shell sets on it.
    Readout& GetReadout() { return readout_; }
    const Readout& GetReadout() const { return readout_; }

    // The history tape: a line for each finished calculation, written by the engine itself.
    Tape& HistoryTape() { return tape_; }
    const Tape& HistoryTape() const { return tape_; }
    // Names the key of a command on the tape ("sin", "nCr"): the shell knows the faces. Without
    // a name a key is written "?".
    using TapeFaceNames = std::string_view (*)(int command);
    void SetTapeFaceNames(TapeFaceNames names) { tapeFaceNames_ = names; }
    // The calculation typed so far, as the tape will write its line ("(2 + 3 × 4) ×" while
    // the 5 is typed; Windows-1252): what waits on the stack, and empty once "=" or All Clear
    // ended it. In RPN every key is a line of its own and the levels show what waits: empty.
    std::string_view CalculationSoFar() const;

    EngineView* View() const { return view_; }
    EngineDialogs* Dialogs() const { return dialogs_; }

    // --- state ---
    const ValueStack& Stack() const { return *stack_; }
    const EntryLine& Entry() const { return entry_; }
    const EngineModes& Modes() const { return modes_; }
    int32_t NumberMode() const { return modes_.numberMode; }
    int32_t Base() const { return modes_.baseN; }
    int32_t Precedence() const { return modes_.precedenceMode; }
    bool ErrorBeep() const { return modes_.errorBeep != 0; }
    const EngineRegisters& Registers() const { return registers_; }
    double Memory(int k) const { return registers_.memories[k]; }
    // k is 0 ... kMemoryCount - 1, as the memory keys and the memory dialog give it.
    void SetMemory(int k, double value) { registers_.memories[k] = value; }
    const Statistics& StatisticsRegisters() const { return registers_.statistics; }
    void EnterStatistic(double x) { registers_.statistics.Add(x); }
    const CashFlowRegisters& CashFlow() const { return registers_.cashFlow; }
    void SetCashFlow(const CashFlowRegisters& flow) { registers_.cashFlow = flow; }
    // The statistics and the cash flows start again (the cash-flow key shows period 1) and
    // the value is 0, out of any error state.
    void ClearStatistics();
    const StopwatchRegisters& Stopwatch() const { return stopwatch_; }
    // The refused keys since the error state began (the box comes after five).
    int32_t RefusedKeys() const { return errorKeyCount_; }
    // The financial rates the rated operators use, kept with the stack.
    void SetRates(const FinancialRates& rates) { stack_->SetRates(rates); }

    // The shown text comes from outside the keys: a copied cell, or the display's entry state
    // brought back after it painted another cell.
    void KeepEntryText(std::string_view text) { entry_.KeepText(text); }
    void RestoreEntry(EntryState state, std::string_view text) { entry_.Restore(state, text); }
    // The message shown in place of the value, as a failed operation shows it.
    void ShowMessage(const char* text) { entry_.ShowMessage(text); }

    // --- the calculation data file, the stack's own ---
    // Names the file and loads it, once at start-up (see ValueStack::SetFileName).
    bool OpenDataFile(const char* name) { return stack_->SetFileName(name); }
    // Reads a data file the user chose into the stack; see ValueStack::LoadData.
    bool LoadDataFile(const char* name, DataFileRead* why = nullptr) {
        return stack_->LoadData(name, why);
    }
    // The closing save's write of the file OpenDataFile named.
    bool SaveDataFile(int* error = nullptr) { return stack_->SaveDataFile(error); }
    // Evaluates every operator still waiting, as the closing save does before it writes.
    void EvaluatePending() {
        while (stack_->Reduce() != 0) {
        }
    }

    // --- for the tests: states no key reaches ---
    // Tests and benchmarks that start from a given array put it into the top level whole
    // (see ValueStack::SetCells); the keys fill cells through the selection.
    void SetTopCellsForTesting(const double* values, size_t count) {
        stack_->SetCells(stack_->Depth(), 0, values, count);
    }
    // The entry line's own operations and their answers (the sign it took, the unit mark it
    // added), for the tests of the entry line as the display shows it.
    EntryLine& EntryForTesting() { return entry_; }
    // The history itself, for the tests of its budget.
    UndoHistory& HistoryForTesting() { return undo_; }
    // See ValueStack::SetDepthForTesting.
    void SetDepthForTesting(int32_t depth) { stack_->SetDepthForTesting(depth); }

private:
    friend struct EngineModeRecord;

    std::unique_ptr<ValueStack> stack_;
    EngineModes modes_;
    // Reads in the engine's number mode and base above.
    EntryLine entry_{modes_.numberMode, modes_.baseN};
    StopwatchRegisters stopwatch_;
    EngineRegisters registers_;
    Property* currentProperty_ = nullptr;  // the placeholder property until a dialog picks one
    Unit* currentUnit_ = nullptr;
    int32_t errorKeyCount_ = 0;
    // The unit the angle keys work in: the "angle" property's current unit, which the
    // database leaves to the engine while it lives and hands every change of.
    class AngleUnitSlot final : public AngleUnitHolder {
    public:
        Unit* HeldAngleUnit() const override { return unit_; }
        void HoldAngleUnit(Unit* unit) override { unit_ = unit; }

    private:
        Unit* unit_ = nullptr;
    };
    AngleUnitSlot angleUnit_;

    template <class Fn>
    void DoBinaryOf(Fn f);
    // A key's step in the undo history: what it finds, then what it leaves (engine_undo.cpp).
    void BeginStep();
    void EndStep();
    CalculationState Calculation() const;
    void ReadCalculation(CalculationState& s) const;
    // Puts a calculation back, the levels already in place; shapeChanged: the levels came
    // with other dimensions.
    void PutCalculation(const CalculationState& state, bool shapeChanged);
    void MoveInHistory(bool undo);
    // A command of the table: the error gate, the operation and the keypad bookkeeping.
    bool ExecuteRow(int command);
    // The operand of a key of one argument before it acts, and the level shown after.
    void BeginUnary();
    void EndUnary();
    // The tape's view of an operation key: its operands before it runs, its result after; in
    // RPN the binary operators note the level they combine with X.
    void TapeBefore(int command);
    void TapeAfter(TapeKeyKind kind, int command);
    void NoteTapeLeft();
    // Runs a compiled expression from an empty stack of its own; changes nothing else.
    ExpressionResult RunExpression(const CompiledExpression& compiled);
    // The calculation was given up: the tape's line in the making goes, unwritten.
    void EndTapeLine();
    // In the error state: a beep, and after five the box and an All Clear.
    void Refuse();
    void StartTick();
    void StopTick();
    // The first step of most keys: the typed number goes into the level being shown.
    void Commit();
    bool Editing() const;
    // A key that may take level k asks for it before it changes anything, so that a refusal
    // (a box) leaves the stack, the entry and the display exactly as they were.
    bool LevelReady(int k);
    void TakeRpnOperand();
    // Tells the view to show the faces of the number and precedence mode in force.
    void RelabelKeys();
    double Now();

    EngineView* view_ = nullptr;
    EngineDialogs* dialogs_ = nullptr;
    EngineClock* clock_ = nullptr;
    NumberSeparators pasteSeparators_;
    // Shows the entry line above, so it comes after it.
    Readout readout_{entry_};
    int32_t shift_ = 0;
    int32_t hyperbolic_ = 0;
    int32_t unitStep_ = 0;
    int cashFlowNumber_ = 1;
    Tape tape_;
    TapeRecorder tapeRecorder_{tape_};
    TapeFaceNames tapeFaceNames_ = nullptr;
    // False while an expression's keys run: the tape takes the line as typed instead, and the
    // undo history the one step of its result.
    bool taping_ = true;
    // The stack an expression's keys run on, made at the first.
    std::unique_ptr<ValueStack> expressionStack_;
    // Told by the stack before it writes a level; so it is made before the first key.
    UndoHistory undo_;
    // What a key left, read into the same place after every key.
    CalculationState after_;
    const char* notice_ = nullptr;
};

}  // namespace nbx
