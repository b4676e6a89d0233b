// The engine's side of typed expressions: an expression's keys run through the engine's own
// door on a stack of their own, in Algebraic precedence, with a shell that shows nothing. What
// the user has (the stack, the entry, the modes, the one-shot keys) is set aside for the run
// and put back whatever the run came to.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "engine/commands.h"
#include "engine/engine.h"
#include "properties/property_database.h"

namespace nbx {
namespace {

// What an expression's keys see of the shell: nothing is shown, and a box or a dialog they
// would bring up ends the run as a failure (the keys of the language open none).
class QuietShell final : public EngineView, public EngineDialogs {
public:
    void Changed(uint32_t) override {}
    void Beep() override {}
    void MessageBox(const char* text, const char*, bool) override { Fail(text ? text : ""); }
    std::optional<std::string> ClipboardText() override { return std::nullopt; }
    void CopyShown() override {}
    unsigned StartTicks() override { return 0; }
    void StopTicks() override {}
    int SelectMemory(const char*, const double*) override { return Fail("A dialog"), -1; }
    bool FinancialRates(double&, double&) override { return Fail("A dialog"), false; }
    int Ascii(int32_t, int32_t) override { return Fail("A dialog"), -1; }
    bool LoadData() override { return Fail("A dialog"), false; }
    void SaveData() override { Fail("A dialog"); }

    const std::optional<std::string>& Failure() const { return failure_; }

private:
    void Fail(const char* why) {
        if (!failure_) failure_ = why;
    }
    std::optional<std::string> failure_;
};

// The one constant of the database with that name; otherwise why not.
const char* FindConstantNamed(const std::string& name, const Constant*& found) {
    found = nullptr;
    const PropertyDatabase& database = Database();
    for (int p = 0; p < database.Count(); ++p) {
        const Property* property = database.At(p);
        const Constant* c = property ? property->FindConstant(name.c_str(), true) : nullptr;
        if (!c) continue;
        // Two properties with a constant of that name: the braces cannot tell which.
        if (found) return " is a constant of more than one property";
        found = c;
    }
    return found ? nullptr : " is not in the database";
}

// The line as typed, for the tape: one line, without blanks around it or a final "=".
std::string TypedLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '=')) line.pop_back();
    const size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : line.substr(first);
}

}  // namespace

Engine::ExpressionResult Engine::RunExpression(const CompiledExpression& compiled) {
    ExpressionResult result;
    // Set aside: what the user has that the keys touch.
    const EntryState entryState = entry_.State();
    char entryText[kEntryTextSize] = {};
    std::memcpy(entryText, entry_.Text(), strnlen(entry_.Text(), kEntryTextMax));
    const double* shown = stack_->Level(stack_->Depth());
    const double answer = shown ? shown[0] : 0.0;
    const int32_t precedence = modes_.precedenceMode;
    const int32_t unitStep = unitStep_;
    const int32_t shift = shift_;
    const int32_t hyperbolic = hyperbolic_;
    const int32_t errorKeys = errorKeyCount_;
    EngineView* const view = view_;
    EngineDialogs* const dialogs = dialogs_;

    QuietShell quiet;
    if (!expressionStack_) expressionStack_ = std::make_unique<ValueStack>();
    expressionStack_->Clear();
    expressionStack_->SetRates(stack_->Rates());
    expressionStack_->SetSelection(Readout::kEveryCell.data());
    stack_.swap(expressionStack_);
    view_ = &quiet;
    dialogs_ = &quiet;
    taping_ = false;
    modes_.precedenceMode = kAlgebraic;
    unitStep_ = 0;
    entry_.Restore(EntryState::Idle, "0");
    ShowTop();

    for (const ExpressionStep& step : compiled.steps) {
        switch (step.kind) {
            case ExpressionStep::Key:
                Execute(step.command);
                break;
            case ExpressionStep::Memory:
                ShowValue(registers_.memories[std::clamp(step.command, 0, kMemoryCount - 1)]);
                break;
            case ExpressionStep::Answer:
                ShowValue(answer);
                break;
            case ExpressionStep::Constant: {
                const std::string& name = compiled.constants[static_cast<size_t>(step.command)];
                const Constant* constant = nullptr;
                const char* fault = FindConstantNamed(name, constant);
                if (fault) {
                    quiet.MessageBox(
                        ("Constant " + std::string(1, '"') + name + '"' + fault).c_str(), nullptr,
                        false);
                } else {
                    ShowValue(constant->Recall());
                }
                break;
            }
        }
        const char* message = entry_.State() == EntryState::Error ? entry_.Message() : nullptr;
        if (quiet.Failure() || message) {
            result.error =
                (quiet.Failure() ? *quiet.Failure() : std::string(message ? message : "")) +
                " at " + std::to_string(step.column);
            result.errorColumn = step.column;
            break;
        }
    }
    if (result.error.empty()) {
        result.ok = true;
        result.value = stack_->Level(stack_->Depth())[0];
    }

    // Put back, before the shell sees anything again.
    entry_.Refresh();
    stack_.swap(expressionStack_);
    entry_.Restore(entryState, entryText);
    modes_.precedenceMode = precedence;
    unitStep_ = unitStep;
    shift_ = shift;
    hyperbolic_ = hyperbolic;
    errorKeyCount_ = errorKeys;
    taping_ = true;
    view_ = view;
    dialogs_ = dialogs;
    readout_.ShowLevel(stack_->Level(stack_->Depth()), stack_->Dimensions());
    return result;
}

Engine::ExpressionResult Engine::Evaluate(std::string_view text) {
    ExpressionResult result;
    if (!view_ || !dialogs_ || !stack_) {
        result.error = "The calculator is not ready";
        return result;
    }
    if (entry_.State() == EntryState::Error) {
        result.error = "The calculator needs All Clear";
        return result;
    }
    if (stack_->CellCount() > 1) {
        result.error = "An expression works on one value, not on an array";
        return result;
    }
    const CompiledExpression compiled = CompileExpression(text, modes_.numberMode, modes_.baseN);
    if (!compiled.ok()) {
        result.error = compiled.error;
        result.errorColumn = compiled.errorColumn;
        return result;
    }
    return RunExpression(compiled);
}

Engine::ExpressionResult Engine::Enter(std::string_view text) {
    if (view_ && dialogs_ && stack_ && !Admit(kCmdEquals)) {
        ExpressionResult refused;
        refused.error = "The calculator needs All Clear";
        return refused;
    }
    const ExpressionResult result = Evaluate(text);
    if (!result.ok) return result;
    Recall(result.value);
    // The line as typed, cut so that its result always fits.
    const std::string shown(TapeNumberText(readout_.ShownText()));
    std::string line = TypedLine(text);
    const size_t room = kTapeLineMax > shown.size() + 3 ? kTapeLineMax - shown.size() - 3 : 0;
    if (line.size() > room) line.resize(room);
    line += " = ";
    line += shown;
    tape_.Add(line, &result.value);
    view_->Changed(kStateChanged);
    return result;
}

}  // namespace nbx
