// The engine's side of the history tape: each operation key's operands taken before it runs and
// its result after, told to the recorder. The texts are the readout's; nothing here allocates,
// since it runs with every key.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/commands.h"
#include "engine/engine.h"

namespace nbx {
namespace {

// Array operations whose result is the one number in cell (0, 0).
constexpr int kScalarArrayResults[] = {kCmdDeterminant, kCmdScalarProduct};

// Cut to the field, as snprintf would, without its formatting machinery: it runs three times a
// key.
void CopyText(char* out, size_t size, std::string_view text) {
    if (size == 0) return;
    const size_t n = std::min(text.size(), size - 1);
    if (n) std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// An array operand as the tape writes it: its size.
void ArrayText(char* out, size_t size, const ValueStack& s) {
    std::snprintf(out, size, "[%d \xD7 %d]", s.Dimensions()[0], s.Dimensions()[1]);
}

}  // namespace

void Engine::TapeBefore(int command) {
    TapeOperands& o = tapeRecorder_.Operands();
    const std::string_view face = tapeFaceNames_ ? tapeFaceNames_(command) : std::string_view{};
    CopyText(o.face, sizeof o.face, face.empty() ? "?" : face);
    if (stack_->CellCount() > 1) {
        ArrayText(o.shown, sizeof o.shown, *stack_);
    } else {
        CopyText(o.shown, sizeof o.shown, readout_.ShownText());
    }
    o.left[0] = '\0';
    o.evaluatedFirst = false;
}

void Engine::NoteTapeLeft() {
    TapeOperands& o = tapeRecorder_.Operands();
    const ValueStack& s = *stack_;
    if (s.Depth() < 1 || !s.Level(s.Depth() - 1)) {
        o.left[0] = '\0';
    } else if (s.CellCount() > 1) {
        ArrayText(o.left, sizeof o.left, s);
    } else {
        static_assert(sizeof o.left >= kNumberTextSize);
        readout_.FormatValue(o.left, s.Level(s.Depth() - 1)[0]);
    }
}

void Engine::EndTapeLine() {
    TapeKey clear;
    clear.kind = TapeKeyKind::Clear;
    tapeRecorder_.Key(clear);
}

std::string_view Engine::CalculationSoFar() const {
    return Precedence() == kRpn ? std::string_view{} : tapeRecorder_.Pending();
}

void Engine::TapeAfter(TapeKeyKind kind, int command) {
    // A sign typed into an exponent ("1E+5") belongs to the number, not the calculation.
    if (entry_.State() == EntryState::Editing) return;
    const ValueStack& s = *stack_;
    const double* top = s.Level(std::clamp(s.Depth(), 0, kStackLevels - 1));
    const bool scalarOfArray =
        std::find(std::begin(kScalarArrayResults), std::end(kScalarArrayResults), command) !=
        std::end(kScalarArrayResults);
    const bool arrayResult = s.CellCount() > 1 && !scalarOfArray;
    char result[128];
    if (arrayResult) {
        ArrayText(result, sizeof result, s);
    } else if (s.CellCount() > 1 && top && !entry_.Message()) {
        // The result is the first cell, whichever cell is selected.
        static_assert(sizeof result >= kNumberTextSize);
        readout_.FormatValue(result, top[0]);
    } else {
        CopyText(result, sizeof result, readout_.ShownText());
    }
    const TapeOperands& o = tapeRecorder_.Operands();
    TapeKey key;
    key.kind = kind;
    key.face = o.face;
    key.shown = o.shown;
    key.left = o.left;
    key.result = result;
    key.rpn = modes_.precedenceMode == kRpn;
    key.evaluatedFirst = o.evaluatedFirst;
    key.power = command == kCmdPower || command == kCmdRoot;
    key.finished = s.Depth() == 0;
    key.hasValue = !arrayResult && top && entry_.State() != EntryState::Error;
    key.value = key.hasValue ? top[0] : 0;
    tapeRecorder_.Key(key);
}

}  // namespace nbx
