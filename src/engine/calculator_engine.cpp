// The arithmetic keys: how each one combines the levels of the stack under the precedence
// mode, and what the display is told afterwards.
#include <cstring>
#include <string>

#include "app/calculator.h"
#include "display/display_window.h"
#include "engine/value_stack.h"
#include "keypad/keypad_window.h"
#include "math/scalar_functions.h"

namespace nbx {

namespace {

constexpr const char* kParenthesisLimitText =
    "You have reached the limit on the number of nested parentheses";

// Algebraic precedence: plus, minus and "no operator" are low, decided by identity.
bool IsLow(ScalarBinaryFn f) {
    return f == nullptr || f == &Add || f == &Subtract;
}

}  // namespace

void Calculator::ShowTop() {
    // The display must never index past the level it is given: when a resize or a load
    // changed the shape behind its back, it takes the stack's shape too. The pointer goes
    // first, since setting the shape repaints.
    display->data = stack->levels[stack->depth];
    if (std::memcmp(display->dims, stack->dims, sizeof stack->dims) != 0) {
        display->SetArrayDimensions(stack->dims, kDimensionCount);
    }
}

void Calculator::TakeSelection() {
    std::memcpy(stack->selection, display->selection, sizeof stack->selection);
}

namespace {

// The first step of most keys: the typed number goes into the level being shown.
void Commit(Calculator& calc) {
    calc.ShowTop();
    calc.display->CommitEntry();
}

bool Editing(const Calculator& calc) {
    return calc.display->entryState == EntryState::Editing;
}

// A key that may take level k asks for it before it changes anything, so that a refusal
// leaves the stack, the entry and the display exactly as they were.
bool LevelReady(Calculator& calc, int k) {
    ValueStack& s = *calc.stack;
    if (k > kMaxStackDepth || s.ReachLevel(k)) return true;
    const std::string text = NotEnoughMemoryText(s.dims[0], s.dims[1]);
    ThePlatform().MessageBox(calc.mainWindow, text.c_str(), "Sorry", kMbOk | kMbIconExclamation);
    return false;
}

// The most a key can reach is one level above the top.
bool NextLevelReady(Calculator& calc) {
    return LevelReady(calc, calc.stack->depth + 1);
}

// A key's operand in RPN: a number still being typed is entered first, as Enter would enter
// it, and the levels waiting below are combined before the key acts.
void TakeRpnOperand(Calculator& calc) {
    if (Editing(calc)) calc.Equals();
    calc.stack->Reduce();
    Commit(calc);
    calc.TakeSelection();
}

}  // namespace

void Calculator::Equals() {
    if (precedenceMode == kRpn && !NextLevelReady(*this)) return;
    Commit(*this);
    if (precedenceMode == kRpn) {
        stack->PushOp(nullptr);
    } else {
        while (stack->Reduce() > 0) {
        }
    }
    ShowTop();
    display->Refresh();
}

void Calculator::DoBinary(ScalarBinaryFn f) {
    if (!NextLevelReady(*this)) return;
    ValueStack& s = *stack;
    switch (precedenceMode) {
        case kAsEntered:
            Commit(*this);
            TakeSelection();
            s.ReduceInGroup();
            s.PushOp(f);
            break;
        case kRpn:
            TakeRpnOperand(*this);
            s.Reduce(f);
            s.PushOp(nullptr);
            break;
        default: {
            const bool waitingLow = IsLow(s.pendingScalarOp[s.depth]);
            Commit(*this);
            TakeSelection();
            if (!IsLow(f) && waitingLow) {
                // A high operator after a low one waits for its right operand.
            } else if (IsLow(f) && !waitingLow) {
                s.ReduceInGroup();
                s.ReduceInGroup();
            } else {
                s.ReduceInGroup();
            }
            s.PushOp(f);
            break;
        }
    }
    ShowTop();
    display->Refresh();
}

void Calculator::DoArrayBinary(ArrayBinaryFn g) {
    if (!NextLevelReady(*this)) return;
    ValueStack& s = *stack;
    switch (precedenceMode) {
        case kAsEntered:
            Commit(*this);
            TakeSelection();
            s.ReduceInGroup();
            s.PushArrayOp(g);
            break;
        case kRpn:
            TakeRpnOperand(*this);
            s.ReduceArray(g);
            s.PushOp(nullptr);
            break;
        default:
            // An array operator is always high; a level waiting on one counts as low.
            Commit(*this);
            TakeSelection();
            if (!IsLow(s.pendingScalarOp[s.depth])) s.ReduceInGroup();
            s.PushArrayOp(g);
            break;
    }
    ShowTop();
    display->Refresh();
}

void Calculator::DoUnary(ScalarUnaryFn f) {
    if (precedenceMode == kRpn) {
        if (!NextLevelReady(*this)) return;
        TakeRpnOperand(*this);
        stack->ApplyUnary(f);
        stack->PushOp(nullptr);
    } else {
        Commit(*this);
        TakeSelection();
        stack->ApplyUnary(f);
    }
    ShowTop();
    display->Refresh();
}

void Calculator::DoArrayUnary(ArrayUnaryFn g) {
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
    display->Refresh();
}

void Calculator::Percent() {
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
        const ScalarBinaryFn waiting = s.pendingScalarOp[s.depth];
        while (s.Reduce() > 0) {
        }
        if (waiting == &Multiply || waiting == &Divide) {
            s.PushOp(waiting == &Multiply ? &Divide : &Multiply);
            s.Fill(100.0);
            s.Reduce();
        }
    }
    ShowTop();
    display->Refresh();
}

void Calculator::OpenParen() {
    // Two levels stay free so that an operator can still follow the innermost "(".
    if (stack->depth >= kMaxStackDepth - 1) {
        ThePlatform().MessageBox(mainWindow, kParenthesisLimitText, "Warning", kMbOk);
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
    display->Refresh();
}

void Calculator::CloseParen() {
    Commit(*this);
    if (precedenceMode == kRpn) {
        stack->Reduce();
    } else {
        stack->CloseGroup();
    }
    ShowTop();
    display->Refresh();
}

void Calculator::AllClear() {
    stack->Clear();
    ShowTop();
    display->Refresh();
    display->entryState = EntryState::Idle;
    ShowValue(0.0);
    errorKeyCount = 0;
    StopwatchReset();
    npvPeriod = 1;
    // The calculator always builds its function keypad as a FunctionKeypad.
    if (auto* keypad = static_cast<FunctionKeypad*>(functionKeypad.get())) {
        keypad->SetCashFlowNumber(1);
        keypad->SetUnitStep(0);
    }
}

void Calculator::ShowValue(double value) {
    stack->Fill(value);
    ShowTop();
    display->Refresh();
}

void Calculator::ClearEntry() {
    ShowTop();
    display->ClearEntry();
}

void Calculator::ChangeSign() {
    if (display->ChangeEntrySign() == 0) DoUnary(&Negate);
}

}  // namespace nbx
