// The history tape: each finished calculation as it was typed, with its result
// ("2 + 3 × 4 = 14", "sin 30 = 0.5", "[3 × 3] det = 18"). The recorder builds the lines from
// one event per operation key; the tape keeps the last kTapeLines of them and lives in
// $XDG_DATA_HOME/Ondrel/Numbrix/tape.txt, which gains each line as it is recorded. Every
// window shares that file: appends, cut-backs and clearing take its lock (flock), so lines of
// two windows interleave and a crash loses none already shown. Recording a line allocates
// nothing once the tape is made (only the rare cut-back of a long session does): lines are
// recorded with every key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "numtext/code_page.h"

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
    // The oldest line goes when the tape is full. On a tape read from a file (Load) the line
    // is appended to that file at once; one that cannot be is written by Save.
    void Add(std::string_view line, const double* value = nullptr);
    // Empties the tape, and its file for every window: a window that still lists the lines
    // does not write them back.
    void Clear();
    // Counts the changes (a line added, the tape cleared or loaded), so that a view can tell
    // whether the lines moved without comparing them: a full tape keeps its count.
    uint64_t Changes() const { return changes_; }

    // What reading a tape file came to, and for Unreadable the system's error number.
    struct ReadResult {
        enum Outcome { Loaded, Missing, Unreadable, NotATape, TooLarge };
        Outcome outcome = Loaded;
        int error = 0;
    };
    // Reads a tape file as LoadText does, and from then on writes its lines to that file. A
    // file of more than kTapeLines lines is cut back to its last ones. A missing file leaves
    // the tape empty; one that is there but unreadable, oversized or holding lines that are
    // no tape lines leaves it empty too, and that file is then kept exactly as it is: nothing
    // is appended to it, Clear and Save write nothing to it.
    ReadResult Load(const std::string& path);
    // The file's lines (those every window appended; none when its clearing failed) and then
    // the lines of this tape that are not in it yet, the last kTapeLines of them, replacing
    // the file atomically, but only when lines were added or cleared since it was read or
    // written, and never to a kept file or to one that is no tape any more. Lines are UTF-8,
    // each with its exact value after a tab (a hexadecimal floating-point number). A link is
    // followed only to a tape or to no file yet. False on failure (*error, when given, holds
    // the system's error number, or kForeignFile).
    bool Save(const std::string& path, int* error = nullptr);
    // Parses file contents as far as they make sense: lines of "... = result", each cut to
    // kTapeLineMax, control bytes and text that is not UTF-8 made harmless, the last
    // kTapeLines kept, as lines the file already has. Returns how many lines were not tape
    // lines (blank lines aside).
    int LoadText(std::string_view bytes);
    // The newest lines that are not in the file yet (their append failed, or the tape has no
    // file): what a save has to add.
    int Unwritten() const { return unwritten_; }
    bool Kept() const { return kept_; }

private:
    // Empties the lines, not the file.
    void Empty();
    // Keeps a line, without writing it anywhere.
    void Put(std::string_view line, const double* value);
    // Appends the unwritten lines to the file, as many as the disk takes, whole lines only.
    void AppendUnwritten();
    // Empties the file for every window; clearPending_ stays when it cannot.
    void EmptyFile();
    // The line in UTF-8, then the tab, the exact value and the newline.
    static constexpr size_t kLineBytes = kTapeLineMax * kMaxUtf8PerCp1252 + 64;
    // A line as the file holds it, with its newline; out has kLineBytes of room.
    size_t FileLine(int index, char* out) const;
    // Replaces the file with the last kTapeLines of its lines (unless clearPending_) and the
    // unwritten ones, the file being locked by the caller.
    bool Rewrite(const std::string& path, std::string_view fileBytes, int* error);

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
    // The file Load read, which takes the lines; empty for a tape of its own.
    std::string path_;
    int unwritten_ = 0;
    // Lines were added or the tape was cleared since it was read or saved.
    bool touched_ = false;
    // Cleared, but the file could not be emptied then: a save drops the file's lines.
    bool clearPending_ = false;
    bool kept_ = false;
};

// A number as the tape writes it: the readout's text without blanks around it and without
// the point after a whole number ("14." is "14").
std::string_view TapeNumberText(std::string_view number);

// Whether bytes read as a tape file are one: every line that is not blank a tape line.
bool IsTapeText(std::string_view bytes);

// Why a tape file was not read, as a message to the user says it ("it holds lines that are not
// history tape lines").
std::string TapeReadText(const Tape::ReadResult& read);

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
    // As Entered: the key first evaluated what waited before it, where Algebraic would not
    // ("1 + 2 ×" is "(1 + 2) ×"), so the line puts that calculation in parentheses.
    bool evaluatedFirst = false;
    // A power or a root: a negative number before it is written in parentheses, as "-2 xª 2"
    // reads as -(2 xª 2).
    bool power = false;
};

// The operand texts taken before a key runs, kept by the recorder so that taking them
// allocates nothing.
struct TapeOperands {
    char face[24] = {};
    char shown[128] = {};
    char left[80] = {};
    bool evaluatedFirst = false;
};

class TapeRecorder {
public:
    explicit TapeRecorder(Tape& tape) : tape_(tape) {}
    TapeOperands& Operands() { return operands_; }
    void Key(const TapeKey& key);
    // The calculation typed so far: the line without its " = " and result.
    std::string_view Pending() const { return {expr_, length_}; }

    // The line in the making, as an undo step keeps it: an undone key takes its part of the
    // line back with it, while the lines already written stay on the tape.
    struct Progress {
        char expr[kTapeLineMax] = {};
        size_t length = 0;
        long operandStart = -1;
        size_t groupStarts[16] = {};
        int groups = 0;
        bool operated = false;
        bool SameAs(const Progress& other) const;
    };
    void SaveProgress(Progress& progress) const;
    void LoadProgress(const Progress& progress);

private:
    void Append(std::string_view text);
    void AppendNumber(std::string_view number);
    // The left operand of a binary key, in parentheses where its sign would read wrongly.
    void AppendLeft(const TapeKey& key, std::string_view number);
    // Puts the open group's calculation so far (the line's, outside any) in parentheses.
    void GroupSoFar();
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
