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
    if (s.PendingRatedOp(s.Depth()) != nullptr) return Binding::kMiddle;
    return BindingOf(s.PendingScalarOp(s.Depth()));
}
// Before an operator that binds so is recorded, the waiting operators that bind at least as
// strongly (more strongly, for the powers) are evaluated, innermost first. Below a low one
// nothing is left to evaluate, and a group's first level stops it.
bool EvaluatesBefore(Binding waiting, Binding incoming) {
    return waiting > incoming || (waiting == incoming && incoming != Binding::kPower);
}
void ReduceBefore(ValueStack& s, Binding incoming) {
    for (;;) {
        const Binding waiting = WaitingBinding(s);
        if (!EvaluatesBefore(waiting, incoming)) return;
        const int before = s.Depth();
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
    readout_.ShowLevel(stack_->Level(stack_->Depth()), stack_->Dimensions());
    if (view_) view_->Changed(kValueChanged);
}

void Engine::TakeSelection() {
    if (!view_) return;
    const CellSelection& selection = readout_.Selection();
    stack_->SetSelection(selection.data());
}

void Engine::CommitEntry() {
    const std::optional<double> value = entry_.Commit();
    const double* cells = stack_->Level(stack_->Depth());
    if (!value || !cells) return;
    // The selected rectangle, clipped to the array; no valid selection means every cell.
    const CellSelection selection = view_ ? readout_.Selection() : Readout::kEveryCell;
    stack_->FillRectangle(selection.data(), *value);
}

void Engine::Refresh() {
    entry_.Refresh();
}

// The first step of most keys: the typed number goes into the level being shown.
void Engine::Commit() {
    ShowTop();
    CommitEntry();
}

bool Engine::Editing() const {
    return entry_.State() == EntryState::Editing;
}

bool Engine::LevelReady(int k) {
    ValueStack& s = *stack_;
    if (k > kMaxStackDepth || s.ReachLevel(k)) return true;
    const std::string text = NotEnoughMemoryText(s.Dimensions()[0], s.Dimensions()[1]);
    if (view_) view_->MessageBox(text.c_str(), "Sorry", true);
    return false;
}

bool Engine::NextLevelReady() {
    return LevelReady(stack_->Depth() + 1);
}

void Engine::EnterOnNewLevel() {
    CommitEntry();
    stack_->PushOp(nullptr);
    ShowTop();
    Refresh();
}

// A key's operand in RPN: a number still being typed is entered first, as Enter would enter
// it, and the levels waiting below are combined before the key acts.
void Engine::TakeRpnOperand() {
    if (Editing()) Equals();
    stack_->Reduce();
    Commit();
    TakeSelection();
}

void Engine::Equals() {
    if (modes_.precedenceMode == kRpn && !NextLevelReady()) return;
    Commit();
    if (modes_.precedenceMode == kRpn) {
        stack_->PushOp(nullptr);
    } else {
        while (stack_->Reduce() > 0) {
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
    if (!NextLevelReady()) return;
    ValueStack& s = *stack_;
    switch (modes_.precedenceMode) {
        case kAsEntered: {
            Commit();
            TakeSelection();
            const Binding waiting = WaitingBinding(s);
            const int before = s.Depth();
            // What the tape writes must read back in Algebraic to the same result.
            if (s.ReduceInGroup() != before && !EvaluatesBefore(waiting, BindingOf(f))) {
                tapeRecorder_.Operands().evaluatedFirst = true;
            }
            PushBinary(s, f);
            break;
        }
        case kRpn:
            TakeRpnOperand();
            NoteTapeLeft();
            ReduceBinary(s, f);
            s.PushOp(nullptr);
            break;
        default:
            Commit();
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
    if (modes_.precedenceMode == kRpn) {
        if (!NextLevelReady()) return;
        TakeRpnOperand();
    } else {
        Commit();
        TakeSelection();
    }
}

void Engine::EndUnary() {
    if (modes_.precedenceMode == kRpn) stack_->PushOp(nullptr);
    ShowTop();
    Refresh();
}

void Engine::DoUnary(ScalarUnaryFn f) {
    BeginUnary();
    stack_->ApplyUnary(f);
    EndUnary();
}

void Engine::DoArrayUnary(ArrayUnaryFn g) {
    if (modes_.precedenceMode == kRpn) {
        if (!NextLevelReady()) return;
        TakeRpnOperand();
        stack_->ApplyArrayUnary(g);
        stack_->PushOp(nullptr);
    } else {
        Commit();
        TakeSelection();
        stack_->ApplyArrayUnary(g);
    }
    ShowTop();
    Refresh();
}

void Engine::Percent() {
    ValueStack& s = *stack_;
    // Outside RPN everything is evaluated first and at most level 1 is taken again.
    if (!(modes_.precedenceMode == kRpn ? NextLevelReady() : LevelReady(1))) return;
    if (modes_.precedenceMode == kRpn) {
        TakeRpnOperand();
        s.Reduce(&Multiply);
        s.PushOp(&Divide);
        s.Fill(100.0);
        s.Reduce();
        s.PushOp(nullptr);
    } else {
        // The selection last taken applies; % does not take a new one.
        Commit();
        const ScalarBinaryFn waiting = s.PendingScalarOp(s.Depth());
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
    if (stack_->Depth() >= kMaxStackDepth - 1) {
        if (view_) view_->MessageBox(kParenthesisLimitText, "Warning", false);
        return;
    }
    if (!NextLevelReady()) return;
    Commit();
    // RPN has no groups: there "(" only pushes a plain level and ")" evaluates one.
    if (modes_.precedenceMode == kRpn) {
        stack_->PushOp(nullptr);
    } else {
        stack_->OpenGroup();
    }
    ShowTop();
    Refresh();
}

void Engine::CloseParen() {
    Commit();
    if (modes_.precedenceMode == kRpn) {
        stack_->Reduce();
    } else {
        stack_->CloseGroup();
    }
    ShowTop();
    Refresh();
}

void Engine::AllClear() {
    stack_->Clear();
    // However the calculation is given up (the key, or the box after refused keys), the tape's
    // line in the making goes with it.
    EndTapeLine();
    ShowTop();
    Refresh();
    ShowValue(0.0);
    errorKeyCount_ = 0;
    StopwatchReset();
    registers_.cashFlow.npvPeriod = 1;
    SetCashFlowNumber(1);
    SetUnitStep(0);
}

void Engine::ShowValue(double value) {
    stack_->Fill(value);
    ShowTop();
    Refresh();
}

void Engine::ClearEntry() {
    ShowTop();
    entry_.StartZero();
    CommitEntry();
    if (view_) view_->Changed(kEntryChanged);
}

void Engine::ChangeSign() {
    if (entry_.ChangeSign() == 0) DoUnary(&Negate);
}

}  // namespace nbx
