// The calculator's side of the status line (what it says after each command, where it sits,
// whether it shows) and of the RPN levels the display shows above X.
#include <algorithm>

#include "app/calculator.h"
#include "display/display_window.h"
#include "display/status_line.h"
#include "engine/stopwatch.h"
#include "engine/value_stack.h"
#include "keypad/keypad_window.h"
#include "numtext/number_format.h"
#include "properties/property_database.h"

namespace nbx {

StatusState Calculator::CurrentStatus() const {
    StatusState s;
    if (Property* p = Database().FindProperty(numberMode == kTime ? "time" : "angle", true)) {
        if (p->currentUnit) s.SetUnitName(p->currentUnit->Name());
    }
    s.precedence = precedenceMode;
    s.numberMode = numberMode;
    s.base = baseN;
    s.memory =
        std::any_of(std::begin(memories), std::end(memories), [](double m) { return m != 0; });
    s.statisticsCount = count;
    s.shift = mainKeypad && mainKeypad->shiftState != 0;
    s.hyperbolic = functionKeypad && static_cast<FunctionKeypad*>(functionKeypad.get())->hyperbolic;
    // RPN has no groups; its extra levels are the stack, not open parentheses.
    if (stack && precedenceMode != kRpn) {
        const int top = std::clamp(stack->depth, 0, kStackLevels - 1);
        s.openParentheses =
            static_cast<int32_t>(std::count(stack->groupOpen, stack->groupOpen + top + 1, true));
    }
    if (stopwatchState == kStopwatchRunning || stopwatchState == kStopwatchLap) {
        s.stopwatch = StopwatchMark::Running;
    } else if (stopwatchState == kStopwatchCountdown) {
        s.stopwatch = StopwatchMark::CountingDown;
    }
    return s;
}

void Calculator::UpdateView() {
    if (!statusLine || !display) return;
    statusLine->SetLook(display->displayLogFont, display->backgroundColour,
                        display->axisTextColour);
    statusLine->SetState(CurrentStatus());

    // In RPN a single value shows the levels above it, nearest first; arrays show X alone.
    double above[DisplayWindow::kMaxStackShown];
    int count = 0;
    if (stack && precedenceMode == kRpn && stack->cellCount == 1) {
        for (int level = std::min(stack->depth, kStackLevels) - 1;
             level >= 0 && count < DisplayWindow::kMaxStackShown; --level) {
            if (!stack->levels[level]) break;
            above[count++] = stack->levels[level][0];
        }
    }
    display->SetStackAbove(above, count);
}

int Calculator::StatusLineHeight() const {
    return statusLine && view.statusLine ? statusLine->LineHeight() : 0;
}

void Calculator::PlaceStatusLine(const Rect& area) {
    if (!statusLine || !statusLine->hwnd) return;
    if (!view.statusLine || area.Height() <= 0) {
        statusLine->hwnd->Show(kSwHide);
        return;
    }
    statusLine->hwnd->Move(area.left, area.top, area.Width(), area.Height(), true);
    statusLine->hwnd->Show(kSwShow);
}

}  // namespace nbx
