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
        unsaved_ = 0;
        cleared_ = true;
        ++changes_;
    }
    // Counts the changes (a line added, the tape cleared or loaded), so that a view can tell
    // whether the lines moved without comparing them: a full tape keeps its count.
    uint64_t Changes() const { return changes_; }

    // What reading a tape file came to, and for Unreadable the system's error number.
    struct ReadResult {
        enum Outcome { Loaded, Missing, Unreadable, NotATape, TooLarge };
        Outcome outcome = Loaded;
        int error = 0;
    };
    // Reads a tape file as LoadText does. A missing file leaves the tape empty; one that is
    // there but unreadable, oversized or holding lines that are no tape lines leaves it empty
    // too, and that file is then kept exactly as it is: Save writes nothing to it.
    ReadResult Load(const std::string& path);
    // The lines in UTF-8, one a line, each with its exact value after a tab (a hexadecimal
    // floating-point number), replacing the file atomically, but only when lines were added
    // or cleared since it was read or written, and never to a kept file. A link is followed
    // only to a tape or to no file yet. False on failure (*error, when given, holds the
    // system's error number, or kForeignFile).
    bool Save(const std::string& path, int* error = nullptr);
    // Parses file contents as far as they make sense: lines of "... = result", each cut to
    // kTapeLineMax, control bytes and text that is not UTF-8 made harmless, the last
    // kTapeLines kept. Returns how many lines were not tape lines (blank lines aside).
    int LoadText(std::string_view bytes);
    // Lines added since the file was last read or written, and whether the tape was cleared
    // meanwhile: what a save has to write.
    int Unsaved() const { return unsaved_; }
    bool ClearedSinceSaved() const { return cleared_; }
    bool Kept() const { return kept_; }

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
    int unsaved_ = 0;
    bool cleared_ = false;
    bool kept_ = false;
};

// A number as the tape writes it: the readout's text without blanks around it and without
// the point after a whole number ("14." is "14").
std::string_view TapeNumberText(std::string_view number);

// Whether bytes read as a tape file are one: every line that is not blank a tape line.
bool IsTapeText(std::string_view bytes);

enum class TapeKeyKind : int32_t {
    Binary,   // + - × ÷ and the other two-operand keys
    Unary,    // a function of the shown value
    Value,    // a value of its own, in place of a number (pi, a random number)
    Open,     // (
    Close,    // )
    Percent,  // %
    Equals,   // = (in RPN the Enter key)
    Clear,    // All Clear: the calculation is given up
};

// One operation key as the tape sees it. Texts are the readout's own (Windows-1252).
struct TapeKey {
    TapeKeyKind kind = TapeKeyKind::Binary;
    std::string_view face;    // the key's name: "+", "×", "sin", "det", "pi"
    std::string_view shown;   // what was shown when the key was pressed
    std::string_view left;    // RPN: Y, the level the key combined with X
    std::string_view result;  // the result the key gave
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
