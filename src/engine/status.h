// What the status line under the display says: a pure function of a small summary of the
// calculator's state (Engine::Status), so that every field can be checked without a window.
// Nothing here allocates: the line is brought up to date after every key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace nbx {

enum class StopwatchMark : int32_t { None = 0, Running = 1, CountingDown = 2 };

// Room for every field at its longest.
constexpr size_t kStatusTextSize = 128;

struct StatusState {
    static constexpr size_t kUnitNameSize = 16;
    // The angle unit's name ("deg", "radians", "gr", ...), or the time unit's in Time mode.
    char unitName[kUnitNameSize] = {};
    int32_t precedence = 1;  // 0 as entered, 1 algebraic, 2 RPN
    int32_t numberMode = 0;
    int32_t base = 10;
    bool memory = false;  // any memory register is non-zero
    int32_t statisticsCount = 0;
    bool shift = false;
    bool hyperbolic = false;
    int32_t openParentheses = 0;
    StopwatchMark stopwatch = StopwatchMark::None;
    // What the last key could not do, said once until the next key ("Undo history ended: step
    // too large"); a static text, or null.
    const char* notice = nullptr;
    // The history tape's key while the tape has never been shown ("Ctrl+H"), else empty: the
    // line then names it, so that a new user finds the tape.
    static constexpr size_t kTapeKeySize = 24;
    char tapeKey[kTapeKeySize] = {};

    // Keeps what fits of name, always NUL-terminated.
    void SetUnitName(const char* name);
    void SetTapeKey(const char* name);
    bool operator==(const StatusState&) const = default;
};

// Writes the fields in their order, two spaces apart, leaving out those with nothing to say
// (Windows-1252, NUL-terminated, cut to size). Returns the length written.
size_t FormatStatus(const StatusState& state, char* out, size_t size);
std::string StatusText(const StatusState& state);

}  // namespace nbx
