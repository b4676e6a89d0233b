// The arithmetic keys: how each one combines the levels of the stack under the precedence
// mode, and what the display is told afterwards.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/value_stack.h"
#include "math/scalar_functions.h"

namespace nbx {

namespace {

constexpr const char* kParenthesisLimitText =
    "You have reached the limit on the number of nested parentheses";

// Algebraic precedence, decided by identity: plus, minus and "no operator" bind least, the
// two-operand powers most (and group right to left, as 2 ^ 3 ^ 2 is 2 ^ 9 on paper), every
// other operator, the financial ones too, in between.
enum class Binding { kLow, kMiddle, kPower };
Binding BindingOf(ScalarBinaryFn f) {
    if (f == nullptr || f == &Add || f == &Subtract) return Binding::kLow;
    if (f == &Power || f == &Root) return Binding::kPower;
    return Binding::kMiddle;
}
Binding BindingOf(RatedBinaryFn) {
    return Binding::kMiddle;
}
// An array operator binds as the products do.
Binding BindingOf(ArrayBinaryFn) {
    return Binding::kMiddle;
}
// What the operator waiting at the top binds with; a level waiting on an array operator
// counts as low.
Binding WaitingBinding(const ValueStack& s) {
    if (s.PendingRatedOp(s.depth) != nullptr) return Binding::kMiddle;
    return BindingOf(s.PendingScalarOp(s.depth));
}
// Before an operator that binds so is recorded, the waiting operators that bind at least as
// strongly (more strongly, for the powers) are evaluated, innermost first. Below a low one
// nothing is left to evaluate, and a group's first level stops it.
void ReduceBefore(ValueStack& s, Binding incoming) {
    for (;;) {
        const Binding waiting = WaitingBinding(s);
        const bool evaluate =
            waiting > incoming || (waiting == incoming && incoming != Binding::kPower);
        if (!evaluate) return;
        const int before = s.depth;
        if (s.ReduceInGroup() == before || waiting == Binding::kLow) return;
    }
}

void PushBinary(ValueStack& s, ScalarBinaryFn f) {
    s.PushOp(f);
}
void PushBinary(ValueStack& s, RatedBinaryFn f) {
    s.PushRatedOp(f);
}
void PushBinary(ValueStack& s, ArrayBinaryFn g) {
    s.PushArrayOp(g);
}
void ReduceBinary(ValueStack& s, ScalarBinaryFn f) {
    s.Reduce(f);
}
void ReduceBinary(ValueStack& s, RatedBinaryFn f) {
    s.ReduceRated(f);
}
void ReduceBinary(ValueStack& s, ArrayBinaryFn g) {
    s.ReduceArray(g);
}

}  // namespace

void Engine::ShowTop() {
    readout_.ShowLevel(stack->levels[stack->depth], stack->dims);
    if (view_) view_->Changed(kValueChanged);
}

void Engine::TakeSelection() {
    if (!view_) return;
    const CellSelection& selection = readout_.Selection();
    stack->SetSelection(selection.data());
}

void Engine::CommitEntry() {
    const std::optional<double> value = entry.Commit();
    double* cells = stack->levels[stack->depth];
    if (!value || !cells) return;
    // The selected rectangle, clipped to the array; no valid selection means every cell.
    const CellSelection selection = view_ ? readout_.Selection() : Readout::kEveryCell;
    stack->FillRectangle(selection.data(), *value);
}

void Engine::Refresh() {
    entry.Refresh();
}

namespace {

// The first step of most keys: the typed number goes into the level being shown.
void Commit(Engine& calc) {
    calc.ShowTop();
    calc.CommitEntry();
}

bool Editing(const Engine& calc) {
    return calc.entry.State() == EntryState::Editing;
}

// A key that may take level k asks for it before it changes anything, so that a refusal
// leaves the stack, the entry and the display exactly as they were.
bool LevelReady(Engine& calc, int k) {
    ValueStack& s = *calc.stack;
    if (k > kMaxStackDepth || s.ReachLevel(k)) return true;
    const std::string text = NotEnoughMemoryText(s.dims[0], s.dims[1]);
    if (calc.View()) calc.View()->MessageBox(text.c_str(), "Sorry", true);
    return false;
}

// The most a key can reach is one level above the top.
bool NextLevelReady(Engine& calc) {
    return LevelReady(calc, calc.stack->depth + 1);
}

// A key's operand in RPN: a number still being typed is entered first, as Enter would enter
// it, and the levels waiting below are combined before the key acts.
void TakeRpnOperand(Engine& calc) {
    if (Editing(calc)) calc.Equals();
    calc.stack->Reduce();
    Commit(calc);
    calc.TakeSelection();
}

}  // namespace

void Engine::Equals() {
    if (precedenceMode == kRpn && !NextLevelReady(*this)) return;
    Commit(*this);
    if (precedenceMode == kRpn) {
        stack->PushOp(nullptr);
    } else {
        while (stack->Reduce() > 0) {
        }
    }
    ShowTop();
    Refresh();
}

void Engine::DoBinary(ScalarBinaryFn f) {
    DoBinaryOf(f);
}

void Engine::DoBinary(RatedBinaryFn f) {
    DoBinaryOf(f);
}

template <class Fn>
void Engine::DoBinaryOf(Fn f) {
    if (!NextLevelReady(*this)) return;
    ValueStack& s = *stack;
    switch (precedenceMode) {
        case kAsEntered:
            Commit(*this);
            TakeSelection();
            s.ReduceInGroup();
            PushBinary(s, f);
            break;
        case kRpn:
            TakeRpnOperand(*this);
            NoteTapeLeft();
            ReduceBinary(s, f);
            s.PushOp(nullptr);
            break;
        default:
            Commit(*this);
            TakeSelection();
            ReduceBefore(s, BindingOf(f));
            PushBinary(s, f);
            break;
    }
    ShowTop();
    Refresh();
}

void Engine::DoArrayBinary(ArrayBinaryFn g) {
    DoBinaryOf(g);
}

void Engine::BeginUnary() {
    if (precedenceMode == kRpn) {
        if (!NextLevelReady(*this)) return;
        TakeRpnOperand(*this);
    } else {
        Commit(*this);
        TakeSelection();
    }
}

void Engine::EndUnary() {
    if (precedenceMode == kRpn) stack->PushOp(nullptr);
    ShowTop();
    Refresh();
}

void Engine::DoUnary(ScalarUnaryFn f) {
    BeginUnary();
    stack->ApplyUnary(f);
    EndUnary();
}

void Engine::DoArrayUnary(ArrayUnaryFn g) {
    if (precedenceMode == kRpn) {
        if (!NextLevelReady(*this)) return;
        TakeRpnOperand(*this);
        stack->ApplyArrayUnary(g);
        stack->PushOp(nullptr);
    } else {
        Commit(*this);
        TakeSelection();
        stack->ApplyArrayUnary(g);
    }
    ShowTop();
    Refresh();
}

void Engine::Percent() {
    ValueStack& s = *stack;
    // Outside RPN everything is evaluated first and at most level 1 is taken again.
    if (!(precedenceMode == kRpn ? NextLevelReady(*this) : LevelReady(*this, 1))) return;
    if (precedenceMode == kRpn) {
        TakeRpnOperand(*this);
        s.Reduce(&Multiply);
        s.PushOp(&Divide);
        s.Fill(100.0);
        s.Reduce();
        s.PushOp(nullptr);
    } else {
        // The selection last taken applies; % does not take a new one.
        Commit(*this);
        const ScalarBinaryFn waiting = s.PendingScalarOp(s.depth);
        while (s.Reduce() > 0) {
        }
        if (waiting == &Multiply || waiting == &Divide) {
            s.PushOp(waiting == &Multiply ? &Divide : &Multiply);
            s.Fill(100.0);
            s.Reduce();
        }
    }
    ShowTop();
    Refresh();
}

void Engine::OpenParen() {
    // Two levels stay free so that an operator can still follow the innermost "(".
    if (stack->depth >= kMaxStackDepth - 1) {
        if (view_) view_->MessageBox(kParenthesisLimitText, "Warning", false);
        return;
    }
    if (!NextLevelReady(*this)) return;
    Commit(*this);
    // RPN has no groups: there "(" only pushes a plain level and ")" evaluates one.
    if (precedenceMode == kRpn) {
        stack->PushOp(nullptr);
    } else {
        stack->OpenGroup();
    }
    ShowTop();
    Refresh();
}

void Engine::CloseParen() {
    Commit(*this);
    if (precedenceMode == kRpn) {
        stack->Reduce();
    } else {
        stack->CloseGroup();
    }
    ShowTop();
    Refresh();
}

void Engine::AllClear() {
    stack->Clear();
    // However the calculation is given up (the key, or the box after refused keys), the tape's
    // line in the making goes with it.
    EndTapeLine();
    ShowTop();
    Refresh();
    ShowValue(0.0);
    errorKeyCount = 0;
    StopwatchReset();
    npvPeriod = 1;
    SetCashFlowNumber(1);
    SetUnitStep(0);
}

void Engine::ShowValue(double value) {
    stack->Fill(value);
    ShowTop();
    Refresh();
}

void Engine::ClearEntry() {
    ShowTop();
    entry.StartZero();
    CommitEntry();
    if (view_) view_->Changed(kEntryChanged);
}

void Engine::ChangeSign() {
    if (entry.ChangeSign() == 0) DoUnary(&Negate);
}

}  // namespace nbx
