// The calculator's side of the expression line: where it sits under the display, its preview and
// its Enter through the engine, and the history tape's lines put back into it.
#include <algorithm>

#include "app/calculator.h"
#include "display/display_window.h"
#include "display/expression_line.h"
#include "display/tape_panel.h"
#include "engine/expression.h"
#include "engine/tape.h"
#include "numtext/number_format.h"

namespace nbx {
namespace {

// Between the line and the display above it.
constexpr int kExpressionGap = 2;
// What the display keeps above the line at the least.
constexpr int kDisplayRoom = 20;

}  // namespace

void Calculator::BindExpressionLine() {
    ExpressionLine::Hooks hooks;
    hooks.preview = [this](const std::string& text) { return PreviewExpression(text); };
    hooks.enter = [this](const std::string& text) { return EnterExpression(text); };
    hooks.tapeCount = [this] { return engine_.HistoryTape().Count(); };
    hooks.tapeLine = [this](int index) {
        return std::string(TapeLineCalculation(engine_.HistoryTape().Line(index)));
    };
    hooks.closed = [this] { CloseExpressionLine(); };
    expressionLine->Bind(std::move(hooks));
}

void Calculator::ToggleExpressionLine() {
    if (expressionOpen_) {
        CloseExpressionLine();
    } else {
        OpenExpressionLine({});
    }
}

void Calculator::OpenExpressionLine(const std::string& text) {
    if (!mainWindow) return;
    if (!expressionLine->window()) {
        expressionLine->Create(platform_, kExpressionLineName, kStyleInput, 0, 0, 10, 10,
                               mainWindow, kExpressionLineWindowId);
        if (!expressionLine->window()) return;
    }
    expressionOpen_ = true;
    mainWindow->CheckMenuItem(kCmdExpressionLine, true);
    Layout(kSizeRestored, 0, 0);
    expressionLine->Edit(text);
    expressionLine->window()->SetFocus();
}

void Calculator::CloseExpressionLine() {
    expressionOpen_ = false;
    if (!mainWindow) return;
    mainWindow->CheckMenuItem(kCmdExpressionLine, false);
    Layout(kSizeRestored, 0, 0);
    mainWindow->SetFocus();
}

void Calculator::EditTapeLine(int index) {
    const Tape& tape = engine_.HistoryTape();
    if (index < 0 || index >= tape.Count()) return;
    // A line that does not read back opens all the same: its preview says why.
    OpenExpressionLine(std::string(TapeLineCalculation(tape.Line(index))));
}

std::string Calculator::PreviewExpression(const std::string& text) {
    // A random number drawn for the preview would not be the one Enter draws.
    const CompiledExpression compiled =
        CompileExpression(text, engine_.NumberMode(), engine_.Base());
    if (compiled.ok() && compiled.draws) return "= a random number";
    const Engine::ExpressionResult result = engine_.Evaluate(text);
    if (!result.ok) return result.error;
    char shown[kNumberTextSize];
    engine_.GetReadout().FormatValue(shown, result.value);
    return "= " + std::string(TapeNumberText(shown));
}

bool Calculator::EnterExpression(const std::string& text) {
    const bool inError = engine_.Entry().State() == EntryState::Error;
    const Engine::ExpressionResult result = engine_.Enter(text);
    // Refused in the error state, the engine has beeped as for any key.
    if (!result.ok && !inError && engine_.ErrorBeep()) platform_.Beep(kMbIconInformation);
    UpdateView();
    return result.ok;
}

Rect Calculator::TakeExpressionArea(int top, int& displayBottom, int left, int right) const {
    if (!expressionOpen_) return {};
    const int height = expressionLine->Height();
    const int bottom = displayBottom;
    displayBottom = std::max(top + kDisplayRoom, bottom - height - kExpressionGap);
    return {left, displayBottom + kExpressionGap, right,
            std::max(displayBottom + kExpressionGap + 1, bottom)};
}

void Calculator::PlaceExpressionLine(const Rect& area) {
    if (!expressionLine->window()) return;
    if (!expressionOpen_ || area.Width() <= 0 || area.Height() <= 0) {
        expressionLine->window()->Show(kSwHide);
        return;
    }
    if (display_) {
        expressionLine->SetLook(display_->DisplayLogFont(), display_->BackgroundColour(),
                                display_->AxisTextColour());
    }
    expressionLine->window()->Move(area.left, area.top, area.Width(), area.Height(), true);
    expressionLine->window()->Show(kSwShow);
}

}  // namespace nbx
