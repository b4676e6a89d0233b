// The engine's side of the undo history: what a key's step holds of the engine, and how a
// calculation taken from the history is put back.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/engine.h"
#include "properties/property_database.h"

namespace nbx {
namespace {

constexpr const char* kHistoryEndedText = "Undo history ended: step too large";

}  // namespace

namespace {

void ReadModes(const EngineModes& modes, const Unit* angleUnit, UndoModes& m) {
    m.numberMode = modes.numberMode;
    m.baseN = modes.baseN;
    const char* name = angleUnit ? angleUnit->Name() : "";
    const size_t n = strnlen(name, sizeof m.angleUnit - 1);
    std::memcpy(m.angleUnit, name, n);
    m.angleUnit[n] = '\0';
}

}  // namespace

CalculationState Engine::Calculation() const {
    CalculationState s;
    ReadCalculation(s);
    return s;
}

void Engine::ReadCalculation(CalculationState& s) const {
    stack_->SaveState(s.stack);
    entry_.Save(s.entry);
    s.registers = registers_;
    tapeRecorder_.SaveProgress(s.tape);
    s.unitStep = unitStep_;
    s.cashFlowNumber = cashFlowNumber_;
    // Through the database: the unit it handed the engine may have gone with its property.
    ReadModes(modes_, AngleUnit(), s.modes);
}

void Engine::BeginStep() {
    // An expression's own keys (untaped) run on a stack of their own and leave the user's
    // state as it was: none of them is a step, or a preview would end the way forward.
    if (!taping_) return;
    notice_ = nullptr;
    if (CalculationState* before = undo_.Begin(*stack_)) ReadCalculation(*before);
}

void Engine::EndStep() {
    if (!taping_) return;
    ReadCalculation(after_);
    if (undo_.End(after_, *stack_) != UndoHistory::Recorded::kTooLarge) return;
    // The key has done its work; only the way back is gone, and the line says so.
    notice_ = kHistoryEndedText;
}

void Engine::Undo() {
    MoveInHistory(true);
}

void Engine::Redo() {
    MoveInHistory(false);
}

void Engine::MoveInHistory(bool undo) {
    if (!view_) return;
    int32_t dims[kDimensionCount];
    std::copy(std::begin(stack_->Dimensions()), std::end(stack_->Dimensions()), dims);
    CalculationState state = Calculation();
    const UndoHistory::Moved moved = undo ? undo_.Undo(*stack_, state) : undo_.Redo(*stack_, state);
    // With nothing to move the line keeps saying why, when a step too large ended the history.
    if (moved == UndoHistory::Moved::kNothing) {
        if (modes_.errorBeep) view_->Beep();
        view_->Changed(kStateChanged);
        return;
    }
    notice_ = nullptr;
    PutCalculation(state,
                   !std::equal(std::begin(dims), std::end(dims), std::begin(stack_->Dimensions())));
    EndOneShotKeys();
    view_->Changed(kStateChanged);
}

void Engine::PutCalculation(const CalculationState& s, bool shapeChanged) {
    stack_->SetState(s.stack);
    entry_.Load(s.entry);
    registers_ = s.registers;
    tapeRecorder_.LoadProgress(s.tape);
    // The count of refused keys starts again with whatever state comes back.
    errorKeyCount_ = 0;

    UndoModes now;
    ReadModes(modes_, AngleUnit(), now);
    if (!now.SameAs(s.modes)) {
        modes_.numberMode = s.modes.numberMode;
        modes_.baseN = s.modes.baseN;
        if (std::strncmp(now.angleUnit, s.modes.angleUnit, sizeof now.angleUnit) != 0) {
            // A unit the database no longer has leaves the one in force.
            Unit* unit = s.modes.angleUnit[0] ? FindAngleUnit(s.modes.angleUnit) : nullptr;
            if (unit || !s.modes.angleUnit[0]) SetAngleUnit(unit);
        }
        RelabelKeys();
    }
    SetUnitStep(s.unitStep);
    SetCashFlowNumber(s.cashFlowNumber);
    if (shapeChanged && view_) view_->Changed(kShapeChanged);
    ShowTop();
    if (view_) view_->Changed(kEntryChanged | kParenthesesChanged);
}

}  // namespace nbx
