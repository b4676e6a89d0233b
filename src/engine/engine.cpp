// The engine's own object: how it is wired to the shell, the number mode, pasting and the
// one-shot key states.
#include "engine/engine.h"

#include <cstring>

#include "numtext/number_format.h"
#include "numtext/number_parse.h"
#include "properties/property_database.h"

namespace nbx {

Engine::Engine() : stack_(std::make_unique<ValueStack>()) {
    stack_->SetLevelWatcher(&undo_);
    currentProperty_ = PlaceholderProperty();
    Database().AttachAngleUnitHolder(&angleUnit_);
    // A resize frees the level the display shows; it must never paint from it. The
    // calculation went with the old levels, and the tape's line in the making with it.
    stack_->SetLevelsReplaced([this] {
        EndTapeLine();
        ShowTop();
    });
    entry_.SetChanged([this] {
        if (view_) view_->Changed(kEntryChanged);
    });
    // The unit key offers the degrees (hours) mark again for every new number.
    entry_.SetFinished([this] {
        if (unitStep_ != 0) SetUnitStep(0);
    });
}

// The angle unit goes back to the database, which keeps it for the next engine.
Engine::~Engine() {
    Database().DetachAngleUnitHolder(&angleUnit_);
}

void Engine::Attach(EngineView* view, EngineDialogs* dialogs, EngineClock* clock) {
    view_ = view;
    dialogs_ = dialogs;
    clock_ = clock;
}

void Engine::SetNumberMode(int32_t mode, int32_t base) {
    if (mode < kDecimal || mode > kTime) return;
    // Only BaseN uses the base; any other value there would leave the formatter without a
    // radix.
    if (base < 3 || base > 36) base = 10;
    modes_.numberMode = mode;
    modes_.baseN = base;

    if (mode == kAngle) {
        Property* angle = Database().FindProperty("angle", true);
        if (angle && angle != currentProperty_) {
            currentProperty_ = angle;
            if (Unit* deg = FindAngleUnit("deg")) SetAngleUnit(deg);
            currentUnit_ = angle->CurrentUnit();
        }
    } else if (mode == kTime) {
        Property* time = Database().FindProperty("time", true);
        if (time && time != currentProperty_) {
            currentProperty_ = time;
            if (Unit* hr = time->FindUnit("hr", true)) time->SetCurrentUnit(hr);
            currentUnit_ = time->CurrentUnit();
        }
    }

    RelabelKeys();
    ShowTop();
    Refresh();
    if (view_) view_->Changed(kStateChanged);
}

void Engine::SetAngleUnit(Unit* unit) {
    if (Property* angle = Database().FindProperty("angle", true)) angle->SetCurrentUnit(unit);
}

const Unit* Engine::AngleUnit() const {
    const Property* angle = Database().FindProperty("angle", true);
    return angle ? angle->CurrentUnit() : nullptr;
}

bool Engine::HasAngleUnits() const {
    return Database().FindProperty("angle", true) != nullptr;
}

Unit* Engine::FindAngleUnit(const char* name) const {
    Property* angle = Database().FindProperty("angle", true);
    return angle ? angle->FindUnit(name, true) : nullptr;
}

AngleScale Engine::AngleUnitScale() const {
    return CurrentAngleScale();
}

void Engine::SetPrecedence(PrecedenceMode mode) {
    if (modes_.precedenceMode == mode) return;
    modes_.precedenceMode = mode;
    // A refused number mode on the same page must not leave the other precedence's faces.
    RelabelKeys();
    if (view_) view_->Changed(kStateChanged);
}

void Engine::RelabelKeys() {
    if (!view_) return;
    // The mode's faces come from the key tables; the keys that show a count or a period are
    // then set to what is in force.
    view_->Changed(kModeChanged);
    view_->Changed(kParenthesesChanged);
    SetCashFlowNumber(registers_.cashFlow.npvPeriod);
}

bool Engine::Paste(const std::optional<std::string>& text) {
    std::string number;
    // The clipboard is outside input, read up to any NUL. Only a text that is one number of
    // the mode as a whole is taken: anything else would compute as some other number.
    const bool taken =
        text &&
        ReadPastedNumber(std::string_view(text->c_str(), strnlen(text->c_str(), text->size())),
                         pasteSeparators_, entry_.Mode(), entry_.Base(), number) &&
        number.size() <= static_cast<size_t>(kEntryTextMax);
    if (!taken) {
        // Not a number of the mode, but perhaps an expression: computed as from the
        // expression line.
        if (text &&
            Enter(std::string_view(text->c_str(), strnlen(text->c_str(), text->size()))).ok) {
            return true;
        }
        if (modes_.errorBeep && view_) view_->Beep();
        return false;
    }
    entry_.Take(number);
    return true;
}

void Engine::TypeChar(char c) {
    entry_.SetDecimalFormat(readout_.Format().decimalFormat);
    entry_.AddChar(c);
}

void Engine::ClearStatistics() {
    registers_.statistics = {};
    registers_.cashFlow.npvPeriod = 1;
    SetCashFlowNumber(1);
    entry_.SetIdle();
    ShowValue(0.0);
    errorKeyCount_ = 0;
}

void Engine::ToggleShift() {
    shift_ = shift_ ? 0 : 1;
    if (view_) view_->Changed(kShiftChanged);
}

void Engine::ToggleHyperbolic() {
    hyperbolic_ = hyperbolic_ ? 0 : 1;
    if (view_) view_->Changed(kHyperbolicChanged);
}

void Engine::UnitMark() {
    SetUnitStep(entry_.AddUnitMark(unitStep_));
}

void Engine::SetUnitStep(int32_t step) {
    unitStep_ = step;
    if (view_) view_->Changed(kUnitStepChanged);
}

void Engine::SetCashFlowNumber(int n) {
    cashFlowNumber_ = n;
    if (view_) view_->Changed(kCashFlowChanged);
}

bool Engine::SetDimensions(const int* values, int count) {
    if (!stack_->SetDimensions(values, count)) return false;
    if (view_) view_->Changed(kShapeChanged);
    return true;
}

}  // namespace nbx
