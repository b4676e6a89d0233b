// The calculator's side of the status line (what it says after each command, where it sits,
// whether it shows), of the calculation so far and of the RPN levels the display shows above X.
#include <algorithm>
#include <string>
#include <string_view>

#include "app/calculator.h"
#include "display/display_window.h"
#include "display/status_line.h"
#include "display/tape_panel.h"
#include "engine/commands.h"
#include "engine/tape.h"
#include "engine/value_stack.h"
#include "keys/accelerators.h"
#include "numtext/number_format.h"
#include "numtext/number_parse.h"

namespace nbx {

StatusState Calculator::CurrentStatus() const {
    StatusState s = engine_.Status();
    if (!view.tapeUsed) s.SetTapeKey(tapeKeyName_.c_str());
    return s;
}

void Calculator::UpdateView() {
    if (!statusLine || !display_) return;
    // The menus' Undo and Redo are greyed while there is nothing to undo or redo.
    if (mainWindow) {
        const bool canUndo = engine_.CanUndo();
        const bool canRedo = engine_.CanRedo();
        if (canUndo != undoOffered_) mainWindow->EnableMenuItem(kCmdUndo, canUndo);
        if (canRedo != redoOffered_) mainWindow->EnableMenuItem(kCmdRedo, canRedo);
        undoOffered_ = canUndo;
        redoOffered_ = canRedo;
    }
    // A hidden line costs no key anything: it is brought up to date when it is shown again.
    if (view.statusLine) {
        statusLine->SetLook(display_->DisplayLogFont(), display_->BackgroundColour(),
                            display_->AxisTextColour());
        statusLine->SetState(CurrentStatus());
    }
    if (view.tapeShown && tapePanel && tapePanel->window()) {
        tapePanel->SetLook(display_->DisplayLogFont(), display_->BackgroundColour(),
                           display_->AxisTextColour());
        tapePanel->Sync();
    }

    // Above the value the calculation typed so far, in RPN the levels that wait. A hidden line
    // asks the engine nothing.
    const bool rpn = engine_.Precedence() == kRpn;
    const bool calculationShown = view.calculationLine && !rpn;
    display_->SetCalculation(calculationShown ? engine_.CalculationSoFar() : std::string_view{},
                             calculationShown);

    // In RPN a single value shows the levels above it, nearest first; arrays show X alone.
    double above[DisplayWindow::kMaxStackShown];
    int count = 0;
    if (rpn && engine_.Stack().CellCount() == 1) {
        for (int level = std::min(engine_.Stack().Depth(), kStackLevels) - 1;
             level >= 0 && count < DisplayWindow::kMaxStackShown; --level) {
            if (!engine_.Stack().Level(level)) break;
            above[count++] = engine_.Stack().Level(level)[0];
        }
    }
    display_->SetStackAbove(above, count);
}

int Calculator::StatusLineHeight() const {
    return statusLine && view.statusLine ? statusLine->LineHeight() : 0;
}

void Calculator::PlaceStatusLine(const Rect& area) {
    if (!statusLine || !statusLine->window()) return;
    if (!view.statusLine || area.Height() <= 0) {
        statusLine->window()->Show(kSwHide);
        return;
    }
    if (display_) {
        statusLine->SetLook(display_->DisplayLogFont(), display_->BackgroundColour(),
                            display_->AxisTextColour());
    }
    statusLine->SetState(CurrentStatus());
    statusLine->window()->Move(area.left, area.top, area.Width(), area.Height(), true);
    statusLine->window()->Show(kSwShow);
}

// ---------------------------------------------------------------- history tape

bool Calculator::RecallTapeLine(int index) {
    const Tape& tape = engine_.HistoryTape();
    if (!display_ || index < 0 || index >= tape.Count()) return false;
    double value = 0;
    // The exact value is taken only when it is what the line shows, in the display's format:
    // a line whose value says something else (edited, or made up) recalls what it shows.
    const auto showsAsLine = [&](double v) {
        char shown[kNumberTextSize];
        engine_.GetReadout().FormatValue(shown, v);
        return TapeNumberText(shown) == TapeNumberText(tape.Result(index));
    };
    if (!tape.Value(index, value) || !showsAsLine(value)) {
        // A line without its exact value (written by hand, or an array's size) is read in the
        // current mode, when it is one whole number of it.
        std::string number;
        if (!ReadWholeNumber(tape.Result(index), engine_.NumberMode(), engine_.Base(), number))
            return false;
        value = ParseNumber(number.c_str(), engine_.NumberMode(), engine_.Base());
    }
    engine_.Recall(value);
    UpdateView();
    return true;
}

}  // namespace nbx
