// The calculator's side of the status line (what it says after each command, where it sits,
// whether it shows) and of the RPN levels the display shows above X.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "app/calculator.h"
#include "display/display_window.h"
#include "display/status_line.h"
#include "display/tape.h"
#include "display/tape_panel.h"
#include "engine/commands.h"
#include "engine/stopwatch.h"
#include "engine/value_stack.h"
#include "keypad/keypad_window.h"
#include "keys/accelerators.h"
#include "numtext/number_format.h"
#include "numtext/number_parse.h"
#include "properties/property_database.h"
#include "resources/menu.h"

namespace nbx {

StatusState Calculator::CurrentStatus() const {
    StatusState s;
    const PropertyDatabase& db = Database();
    if (const Property* p = engine.numberMode == kTime ? db.TimeProperty() : db.AngleProperty()) {
        if (p->currentUnit) s.SetUnitName(p->currentUnit->Name());
    }
    s.precedence = engine.precedenceMode;
    s.numberMode = engine.numberMode;
    s.base = engine.baseN;
    s.memory = std::any_of(std::begin(engine.memories), std::end(engine.memories),
                           [](double m) { return m != 0; });
    s.statisticsCount = engine.count;
    s.shift = mainKeypad && mainKeypad->shiftState != 0;
    s.hyperbolic = functionKeypad && static_cast<FunctionKeypad*>(functionKeypad.get())->hyperbolic;
    // RPN has no groups; its extra levels are the stack, not open parentheses.
    if (engine.stack && engine.precedenceMode != kRpn) {
        const int top = std::clamp(engine.stack->depth, 0, kStackLevels - 1);
        s.openParentheses = static_cast<int32_t>(
            std::count(engine.stack->groupOpen, engine.stack->groupOpen + top + 1, true));
    }
    if (engine.stopwatchState == kStopwatchRunning || engine.stopwatchState == kStopwatchLap) {
        s.stopwatch = StopwatchMark::Running;
    } else if (engine.stopwatchState == kStopwatchCountdown) {
        s.stopwatch = StopwatchMark::CountingDown;
    }
    if (!view.tapeUsed) s.SetTapeKey(ShortcutText(kCmdHistoryTape).c_str());
    return s;
}

void Calculator::UpdateView() {
    if (!statusLine || !display) return;
    // A hidden line costs no key anything: it is brought up to date when it is shown again.
    if (view.statusLine) {
        statusLine->SetLook(display->DisplayLogFont(), display->BackgroundColour(),
                            display->AxisTextColour());
        statusLine->SetState(CurrentStatus());
    }
    if (view.tapeShown && tapePanel && tapePanel->window()) {
        tapePanel->SetLook(display->DisplayLogFont(), display->BackgroundColour(),
                           display->AxisTextColour());
        tapePanel->Sync();
    }

    // In RPN a single value shows the levels above it, nearest first; arrays show X alone.
    double above[DisplayWindow::kMaxStackShown];
    int count = 0;
    if (engine.stack && engine.precedenceMode == kRpn && engine.stack->cellCount == 1) {
        for (int level = std::min(engine.stack->depth, kStackLevels) - 1;
             level >= 0 && count < DisplayWindow::kMaxStackShown; --level) {
            if (!engine.stack->levels[level]) break;
            above[count++] = engine.stack->levels[level][0];
        }
    }
    display->SetStackAbove(above, count);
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
    if (display) {
        statusLine->SetLook(display->DisplayLogFont(), display->BackgroundColour(),
                            display->AxisTextColour());
    }
    statusLine->SetState(CurrentStatus());
    statusLine->window()->Move(area.left, area.top, area.Width(), area.Height(), true);
    statusLine->window()->Show(kSwShow);
}

// ---------------------------------------------------------------- history tape

namespace {

// Keyboard-only commands have no key to take the face from.
struct CommandFace {
    int command;
    const char* face;
};
constexpr CommandFace kTypedFaces[] = {
    {kCmdPlus, "+"},    {kCmdMinus, "-"},  {kCmdMultiply, "\xD7"}, {kCmdDivide, "\xF7"},
    {kCmdPercent, "%"}, {kCmdEquals, "="}, {kCmdLeftParen, "("},   {kCmdRightParen, ")"},
};
// Array operations whose result is the one number in cell (0, 0).
constexpr int kScalarArrayResults[] = {kCmdDeterminant, kCmdScalarProduct};

const char* FaceOf(const Calculator& c, int command) {
    for (const KeypadWindow* pad : {c.mainKeypad.get(), c.functionKeypad.get()}) {
        if (!pad) continue;
        const int positions = pad->PositionCount();
        for (int i = 0; i < positions; ++i) {
            const KeyDef& key = pad->keys[i];
            if (key.command == command && key.label[0]) return key.label;
            if (key.shiftedCommand == command && key.shiftedLabel[0]) return key.shiftedLabel;
        }
    }
    for (const CommandFace& f : kTypedFaces) {
        if (f.command == command) return f.face;
    }
    return "?";
}

// Cut to the field, as snprintf would, without its formatting machinery: it runs three times a
// key.
void CopyText(char* out, size_t size, const char* text) {
    if (size == 0) return;
    const size_t n = text ? strnlen(text, size - 1) : 0;
    if (n) std::memcpy(out, text, n);
    out[n] = '\0';
}

// An array operand as the tape writes it: its size.
void ArrayText(char* out, size_t size, const ValueStack& s) {
    std::snprintf(out, size, "[%d \xD7 %d]", s.dims[0], s.dims[1]);
}

}  // namespace

void Calculator::CaptureTapeOperands(int command) {
    if (!tapeRecorder || !display || !engine.stack) return;
    TapeOperands& o = tapeRecorder->Operands();
    // Before the key runs: an array result may take the array keys' faces away.
    CopyText(o.face, sizeof o.face, FaceOf(*this, command));
    const bool array = engine.stack->cellCount > 1;
    if (array) {
        ArrayText(o.shown, sizeof o.shown, *engine.stack);
    } else {
        CopyText(o.shown, sizeof o.shown, engine.GetReadout().ShownText());
    }
    o.left[0] = '\0';
    if (engine.precedenceMode == kRpn && engine.stack->depth >= 1 &&
        engine.stack->levels[engine.stack->depth - 1]) {
        if (array) {
            ArrayText(o.left, sizeof o.left, *engine.stack);
        } else {
            engine.GetReadout().FormatValue(o.left,
                                            engine.stack->levels[engine.stack->depth - 1][0]);
        }
    }
}

void Calculator::RecordTapeKey(TapeKeyKind kind, int command) {
    if (!tapeRecorder || !display || !engine.stack) return;
    // A sign typed into an exponent ("1E+5") belongs to the number, not the calculation.
    if (engine.entry.State() == EntryState::Editing) return;
    TapeOperands& o = tapeRecorder->Operands();
    char result[128];
    const bool arrayResult =
        engine.stack->cellCount > 1 &&
        std::find(std::begin(kScalarArrayResults), std::end(kScalarArrayResults), command) ==
            std::end(kScalarArrayResults);
    if (arrayResult) {
        ArrayText(result, sizeof result, *engine.stack);
    } else {
        CopyText(result, sizeof result, engine.GetReadout().ShownText());
    }
    TapeKey key;
    key.kind = kind;
    key.face = o.face;
    key.shown = o.shown;
    key.left = o.left;
    key.result = result;
    key.rpn = engine.precedenceMode == kRpn;
    key.finished = engine.stack->depth == 0;
    const double* top = engine.stack->levels[std::clamp(engine.stack->depth, 0, kStackLevels - 1)];
    key.hasValue = !arrayResult && top && engine.entry.State() != EntryState::Error;
    key.value = key.hasValue ? top[0] : 0;
    tapeRecorder->Key(key);
}

bool Calculator::RecallTapeLine(int index) {
    if (!tape || !display || !engine.stack || index < 0 || index >= tape->Count()) return false;
    double value = 0;
    // The exact value is taken only when it is what the line shows, in the display's format:
    // a line whose value says something else (edited, or made up) recalls what it shows.
    const auto showsAsLine = [&](double v) {
        char shown[kNumberTextSize];
        engine.GetReadout().FormatValue(shown, v);
        return TapeNumberText(shown) == TapeNumberText(tape->Result(index));
    };
    if (!tape->Value(index, value) || !showsAsLine(value)) {
        // A line without its exact value (written by hand, or an array's size) is read in the
        // current mode, when it is one whole number of it.
        std::string number;
        if (!ReadWholeNumber(tape->Result(index), engine.numberMode, engine.baseN, number))
            return false;
        value = ParseNumber(number.c_str(), engine.numberMode, engine.baseN);
    }
    engine.Recall(value);
    UpdateView();
    return true;
}

}  // namespace nbx
