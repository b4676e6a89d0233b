#include "engine/tape.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/atomic_file.h"
#include "numtext/code_page.h"
#include "numtext/exact_number.h"

namespace nbx {
namespace {

constexpr std::string_view kEquals = " = ";
// A tape of a thousand full lines is about 256 KB; a file many times that is not ours.
constexpr size_t kMaxTapeFileBytes = 16u << 20;
// UTF-8 takes at most three bytes for a Windows-1252 character.
constexpr size_t kMaxRawLine = kTapeLineMax * 3;

}  // namespace

// A number as the readout writes it, without the point it puts after a whole number ("14.").
std::string_view TapeNumberText(std::string_view number) {
    while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
    while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
    if (number.size() > 1 && number.back() == '.' && number.find('.') == number.size() - 1) {
        number.remove_suffix(1);
    }
    return number;
}

// ---------------------------------------------------------------- the tape

Tape::Tape() : slots_(std::make_unique<Slot[]>(kTapeLines)) {}

std::string_view Tape::Line(int index) const {
    if (index < 0 || index >= count_) return {};
    const Slot& s = SlotOf(index);
    return {s.text, s.length};
}

std::string_view Tape::Result(int index) const {
    const std::string_view line = Line(index);
    const size_t at = line.rfind(kEquals);
    return at == std::string_view::npos ? std::string_view{} : line.substr(at + kEquals.size());
}

bool Tape::Value(int index, double& value) const {
    if (index < 0 || index >= count_ || !SlotOf(index).hasValue) return false;
    value = SlotOf(index).value;
    return true;
}

void Tape::Add(std::string_view line, const double* value) {
    line = line.substr(0, kTapeLineMax);
    Slot* slot;
    if (count_ < kTapeLines) {
        slot = &slots_[(first_ + count_) % kTapeLines];
        ++count_;
    } else {
        slot = &slots_[first_];
        first_ = (first_ + 1) % kTapeLines;
    }
    std::memcpy(slot->text, line.data(), line.size());
    slot->length = static_cast<uint16_t>(line.size());
    slot->hasValue = value != nullptr;
    slot->value = value ? *value : 0;
    if (unsaved_ < kTapeLines) ++unsaved_;
    ++changes_;
}

namespace {

// One line of a tape file as a tape line: its text (Windows-1252, made harmless) and its
// exact value; false for a line that is not one.
bool ParseTapeLine(std::string_view raw, std::string& line, double& value, bool& hasValue) {
    // The exact value follows a tab; a line without one (typed by hand) has none.
    value = 0;
    hasValue = false;
    const size_t tab = raw.rfind('\t');
    if (tab != std::string_view::npos && raw.size() - tab < 64) {
        hasValue = ReadExactNumber(raw.substr(tab + 1), value);
        raw = raw.substr(0, tab);
    }
    const bool cut = raw.size() > kMaxRawLine;
    raw = raw.substr(0, kMaxRawLine);
    line = Utf8ToCp1252(raw);
    // Control bytes (a NUL, a stray CR, escapes) have no place on a one-line list.
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.size() > kTapeLineMax) line.resize(kTapeLineMax);
    // Only lines with a result can be recalled; anything else is not a tape line.
    const size_t at = line.rfind(kEquals);
    const bool result = at != std::string::npos && at != 0 && at + kEquals.size() < line.size();
    // A line longer than any the tape writes was cut: it is no tape line even with a result.
    return result && !cut;
}

bool Blank(std::string_view raw) {
    return raw.find_first_not_of(" \t\r") == std::string_view::npos;
}

template <class Line>
void ForEachLine(std::string_view bytes, const Line& each) {
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        each(bytes.substr(0, end));
        bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + 1);
    }
}

}  // namespace

bool IsTapeText(std::string_view bytes) {
    bool tape = true;
    std::string line;
    ForEachLine(bytes, [&](std::string_view raw) {
        double value;
        bool hasValue;
        if (tape && !Blank(raw)) tape = ParseTapeLine(raw, line, value, hasValue);
    });
    return tape;
}

int Tape::LoadText(std::string_view bytes) {
    Clear();
    int foreign = 0;
    std::string line;
    ForEachLine(bytes, [&](std::string_view raw) {
        double value = 0;
        bool hasValue = false;
        const bool taken = ParseTapeLine(raw, line, value, hasValue);
        // A cut line with a result is still worth listing; only lines without one are lost.
        const size_t at = line.rfind(kEquals);
        if (taken || (at != std::string::npos && at != 0 && at + kEquals.size() < line.size())) {
            Add(line, hasValue ? &value : nullptr);
        }
        if (!taken && !Blank(raw)) ++foreign;
    });
    return foreign;
}

Tape::ReadResult Tape::Load(const std::string& path) {
    Clear();
    kept_ = false;
    ReadResult result;
    if (path.empty()) {
        result.outcome = ReadResult::Missing;
    } else {
        struct stat st;
        std::string bytes;
        if (stat(path.c_str(), &st) != 0) {
            result = {errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable, errno};
        } else if (!S_ISREG(st.st_mode)) {
            result.outcome = ReadResult::NotATape;
        } else if (static_cast<unsigned long long>(st.st_size) > kMaxTapeFileBytes) {
            result.outcome = ReadResult::TooLarge;
        } else if (errno = 0; !ReadWholeFile(path, bytes, kMaxTapeFileBytes)) {
            result = {ReadResult::Unreadable, errno != 0 ? errno : EIO};
        } else if (LoadText(bytes) != 0) {
            result.outcome = ReadResult::NotATape;
        }
    }
    // What could not be read is not ours to replace: the session starts with an empty tape.
    if (result.outcome != ReadResult::Loaded && result.outcome != ReadResult::Missing) {
        Clear();
        kept_ = true;
    }
    unsaved_ = 0;
    cleared_ = false;
    return result;
}

bool Tape::Save(const std::string& path, int* error) {
    if (error) *error = 0;
    if (kept_ || (unsaved_ == 0 && !cleared_)) return true;
    if (path.empty()) {
        if (error) *error = ENOENT;
        return false;
    }
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) {
        if (error) *error = errno;
        return false;
    }
    std::string text;
    for (int i = 0; i < count_; ++i) {
        text += Cp1252ToUtf8(Line(i));
        double value;
        if (Value(i, value)) {
            text += '\t';
            text += ExactNumberText(value);
        }
        text += '\n';
    }
    ReplaceRules rules;
    rules.linkedFileIsOurs = [](const std::string& target) {
        std::string bytes;
        return ReadWholeFile(target, bytes, kMaxTapeFileBytes) && IsTapeText(bytes);
    };
    const ByteRange whole{text.data(), text.size()};
    int reason = 0;
    if (!WriteFileAtomically(path, &whole, 1, rules, &reason)) {
        if (error) *error = reason;
        return false;
    }
    unsaved_ = 0;
    cleared_ = false;
    return true;
}

// ---------------------------------------------------------------- the recorder

void TapeRecorder::Reset() {
    length_ = 0;
    expr_[0] = '\0';
    operandStart_ = -1;
    groups_ = 0;
    operated_ = false;
}

void TapeRecorder::Append(std::string_view text) {
    const size_t room = sizeof expr_ - length_;
    const size_t n = std::min(text.size(), room);
    std::memcpy(expr_ + length_, text.data(), n);
    length_ += n;
}

void TapeRecorder::AppendNumber(std::string_view number) {
    if (length_ > 0 && expr_[length_ - 1] != '(') Append(" ");
    operandStart_ = static_cast<long>(length_);
    Append(TapeNumberText(number));
}

void TapeRecorder::Finish(const TapeKey& key) {
    Append(kEquals);
    Append(TapeNumberText(key.result));
    tape_.Add({expr_, length_}, key.hasValue ? &key.value : nullptr);
    Reset();
}

void TapeRecorder::Key(const TapeKey& k) {
    if (k.rpn) {
        // RPN: every operation is a line of its own, its operands written out.
        Reset();
        switch (k.kind) {
            case TapeKeyKind::Binary:
                AppendNumber(k.left);
                Append(" ");
                Append(k.face);
                AppendNumber(k.shown);
                Finish(k);
                break;
            case TapeKeyKind::Unary:
            case TapeKeyKind::Percent:
                Append(k.face);
                AppendNumber(k.shown);
                Finish(k);
                break;
            case TapeKeyKind::Value:
                Append(k.face);
                Finish(k);
                break;
            default:
                break;
        }
        return;
    }
    switch (k.kind) {
        case TapeKeyKind::Clear:
            Reset();
            return;
        case TapeKeyKind::Binary:
            if (operandStart_ < 0) AppendNumber(k.shown);
            Append(" ");
            Append(k.face);
            operandStart_ = -1;
            operated_ = true;
            return;
        case TapeKeyKind::Open:
            if (length_ > 0 && expr_[length_ - 1] != '(') Append(" ");
            if (groups_ < kMaxGroups) groupStarts_[groups_++] = length_;
            Append("(");
            operandStart_ = -1;
            return;
        case TapeKeyKind::Close:
            if (operandStart_ < 0) AppendNumber(k.shown);
            Append(")");
            // A closed group is an operand: the calculation goes on after it.
            if (groups_ > 0) operandStart_ = static_cast<long>(groupStarts_[--groups_]);
            return;
        case TapeKeyKind::Unary: {
            if (operandStart_ < 0) AppendNumber(k.shown);
            operated_ = true;
            const size_t at = static_cast<size_t>(operandStart_);
            // An array function follows its array, as typed ("[3 × 3] det"); a scalar one
            // reads as written on paper ("sin 30").
            if (at < length_ && expr_[at] == '[') {
                Append(" ");
                Append(k.face);
                if (k.finished) Finish(k);
                return;
            }
            const size_t move = length_ - at;
            const size_t insert = k.face.size() + 1;
            if (length_ + insert <= sizeof expr_) {
                std::memmove(expr_ + at + insert, expr_ + at, move);
                std::memcpy(expr_ + at, k.face.data(), k.face.size());
                expr_[at + k.face.size()] = ' ';
                length_ += insert;
            }
            if (k.finished) Finish(k);
            return;
        }
        case TapeKeyKind::Value:
            // The value takes the place of the operand typed before it, if any.
            if (operandStart_ >= 0) {
                length_ = static_cast<size_t>(operandStart_);
            } else if (length_ > 0 && expr_[length_ - 1] != '(') {
                Append(" ");
            }
            operandStart_ = static_cast<long>(length_);
            Append(k.face);
            operated_ = true;
            if (k.finished) Finish(k);
            return;
        case TapeKeyKind::Percent:
            operated_ = true;
            if (operandStart_ < 0) AppendNumber(k.shown);
            Append(" ");
            Append(k.face);
            Finish(k);
            return;
        case TapeKeyKind::Equals:
            if (operandStart_ < 0) AppendNumber(k.shown);
            // Equals closes what is still open, as the calculation does.
            while (groups_ > 0) {
                --groups_;
                Append(")");
            }
            if (!operated_) {
                Reset();
                return;
            }
            Finish(k);
            return;
    }
}

}  // namespace nbx
