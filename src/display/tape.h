// The history tape: each finished calculation as it was typed, with its result
// ("2 + 3 × 4 = 14", "sin 30 = 0.5", "[3 × 3] det = 18"). The recorder builds the lines from
// one event per operation key; the tape keeps the last kTapeLines of them and lives in
// $XDG_DATA_HOME/Ondrel/Numbrix/tape.txt. Nothing here allocates once it is made: lines are
// recorded with every key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace nbx {

constexpr int kTapeLines = 1000;
// A line longer than this is cut (Windows-1252 bytes, without the NUL).
constexpr size_t kTapeLineMax = 255;

class Tape {
public:
    Tape();
    int Count() const { return count_; }
    // Line 0 is the oldest; the text is Windows-1252.
    std::string_view Line(int index) const;
    // What follows the line's last " = "; empty when it has none.
    std::string_view Result(int index) const;
    // The result's exact value, when known (the text shows it rounded).
    bool Value(int index, double& value) const;
    // The oldest line goes when the tape is full.
    void Add(std::string_view line, const double* value = nullptr);
    void Clear() {
        first_ = count_ = 0;
        ++changes_;
    }
    // Counts the changes (a line added, the tape cleared or loaded), so that a view can tell
    // whether the lines moved without comparing them: a full tape keeps its count.
    uint64_t Changes() const { return changes_; }

    // Reads a tape file as far as it makes sense: lines of "... = result", each cut to
    // kTapeLineMax, control bytes and text that is not UTF-8 made harmless, the last kTapeLines
    // kept. A missing, unreadable or oversized file leaves the tape empty; never fails.
    void Load(const std::string& path);
    // The lines in UTF-8, one a line, each with its exact value after a tab (a hexadecimal
    // floating-point number), replacing the file atomically; false on failure
    // (*error, when given, holds the system's error number).
    bool Save(const std::string& path, int* error = nullptr) const;
    // Parses file contents as Load does (for tests and Load).
    void LoadText(std::string_view bytes);

private:
    struct Slot {
        uint16_t length = 0;
        bool hasValue = false;
        double value = 0;
        char text[kTapeLineMax];
    };
    const Slot& SlotOf(int index) const { return slots_[(first_ + index) % kTapeLines]; }
    std::unique_ptr<Slot[]> slots_;
    int first_ = 0;
    int count_ = 0;
    uint64_t changes_ = 0;
};

// The tape file: $XDG_DATA_HOME/Ondrel/Numbrix/tape.txt, $XDG_DATA_HOME taken only when it is
// absolute, else ~/.local/share. Empty when no home folder can be found.
std::string TapePath();

enum class TapeKeyKind : int32_t {
    Binary,   // + - × ÷ and the other two-operand keys
    Unary,    // a function of the shown value
    Open,     // (
    Close,    // )
    Percent,  // %
    Equals,   // = (in RPN the Enter key)
    Clear,    // All Clear: the calculation is given up
};

// One operation key as the tape sees it. Texts are the display's own (Windows-1252).
struct TapeKey {
    TapeKeyKind kind = TapeKeyKind::Binary;
    std::string_view face;    // the key's face: "+", "×", "sin", "det"
    std::string_view shown;   // what the display showed when the key was pressed
    std::string_view left;    // RPN: the level above X then (Y), the other operand
    std::string_view result;  // what the display shows after the key
    double value = 0;         // the result's exact value
    bool hasValue = false;    // false when the result is an array
    bool finished = false;    // nothing waits any more: no operator pending, no group open
    bool rpn = false;
};

// The operand texts taken before a key runs, kept by the recorder so that taking them
// allocates nothing.
struct TapeOperands {
    char face[24] = {};
    char shown[128] = {};
    char left[80] = {};
};

class TapeRecorder {
public:
    explicit TapeRecorder(Tape& tape) : tape_(tape) {}
    TapeOperands& Operands() { return operands_; }
    void Key(const TapeKey& key);
    // The calculation typed so far (for tests).
    std::string_view Pending() const { return {expr_, length_}; }

private:
    void Append(std::string_view text);
    void AppendNumber(std::string_view number);
    void Finish(const TapeKey& key);
    void Reset();

    Tape& tape_;
    TapeOperands operands_;
    char expr_[kTapeLineMax] = {};
    size_t length_ = 0;
    // Where the last operand starts (a number, a closed group, a function of one), so that a
    // function key can take it as its argument; -1 when the last thing typed was an operator.
    long operandStart_ = -1;
    static constexpr int kMaxGroups = 16;
    size_t groupStarts_[kMaxGroups] = {};
    int groups_ = 0;
    // An operator or function was typed: a lone number and "=" is no calculation.
    bool operated_ = false;
};

}  // namespace nbx
