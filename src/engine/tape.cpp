#include "engine/tape.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
constexpr size_t kMaxRawLine = kTapeLineMax * kMaxUtf8PerCp1252;
// Four full tapes: past this a session's appends are cut back at once.
constexpr size_t kCutBackBytes = 1u << 20;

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
    Put(line, value);
    if (unwritten_ < count_) ++unwritten_;
    touched_ = true;
    if (path_.empty() || kept_) return;
    // Lines appended to a file that still holds the cleared ones would go with them.
    if (clearPending_) EmptyFile();
    if (!clearPending_) AppendUnwritten();
}

void Tape::Empty() {
    first_ = count_ = 0;
    unwritten_ = 0;
    ++changes_;
}

void Tape::Put(std::string_view line, const double* value) {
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
    Empty();
    int foreign = 0;
    std::string line;
    ForEachLine(bytes, [&](std::string_view raw) {
        double value = 0;
        bool hasValue = false;
        const bool taken = ParseTapeLine(raw, line, value, hasValue);
        // A cut line with a result is still worth listing; only lines without one are lost.
        const size_t at = line.rfind(kEquals);
        if (taken || (at != std::string::npos && at != 0 && at + kEquals.size() < line.size())) {
            Put(line, hasValue ? &value : nullptr);
        }
        if (!taken && !Blank(raw)) ++foreign;
    });
    return foreign;
}

namespace {

int LineCount(std::string_view bytes) {
    int lines = 0;
    ForEachLine(bytes, [&](std::string_view raw) { lines += Blank(raw) ? 0 : 1; });
    return lines;
}

// Opens the tape file and takes its lock, waiting for another window's turn. Once locked it
// must still be the file at path: a window that cut the tape back meanwhile renamed a new file
// over it, and lines appended to the old one would be lost. -1 when it cannot be opened or is
// not a regular file, with the reason in error.
int OpenLocked(const char* path, int flags, int& error) {
    // Each try follows another window's replacement; a hundred in a row is no tape any more.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // O_NONBLOCK so that a FIFO put in the file's place cannot hang the window.
        const int fd = open(path, flags | O_CLOEXEC | O_NONBLOCK, 0666);
        if (fd < 0) {
            error = errno;
            return -1;
        }
        struct stat opened;
        if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            error = S_ISREG(opened.st_mode) ? errno : kForeignFile;
            close(fd);
            return -1;
        }
        int locked;
        do {
            locked = flock(fd, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        // A file system without locks still takes the lines, as a single window's would.
        if (locked != 0) return fd;
        struct stat now;
        if (stat(path, &now) == 0 && now.st_dev == opened.st_dev && now.st_ino == opened.st_ino) {
            return fd;
        }
        close(fd);
    }
    error = EAGAIN;
    return -1;
}

// The whole of it, or false: a regular file takes less only when the disk is full.
bool WriteWhole(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

size_t Tape::FileLine(int index, char* out) const {
    // Into the caller's buffer, no string made: a line is appended with every calculation.
    size_t n = Cp1252ToUtf8(Line(index), out);
    double value;
    if (Value(index, value)) {
        out[n++] = '\t';
        n += WriteExactNumber(value, out + n);
    }
    out[n++] = '\n';
    return n;
}

void Tape::AppendUnwritten() {
    int error = 0;
    int fd = OpenLocked(path_.c_str(), O_RDWR | O_APPEND | O_CREAT, error);
    if (fd < 0 && error == ENOENT) {
        // The first line ever: its folders are made.
        const size_t slash = path_.rfind('/');
        if (slash != std::string::npos && slash > 0 && MakeFolders(path_.substr(0, slash))) {
            fd = OpenLocked(path_.c_str(), O_RDWR | O_APPEND | O_CREAT, error);
        }
    }
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) != 0) {
        close(fd);
        fd = -1;
    }
    // Not now: the lines stay unwritten, for the next line or the closing save.
    if (fd < 0) return;
    off_t end = st.st_size;
    char buffer[4096];
    static_assert(sizeof buffer >= kLineBytes + 1);
    size_t used = 0;
    int lines = 0;
    // A file edited by hand may end without its newline: the next line must not join its last.
    char last = '\n';
    if (end > 0 && pread(fd, &last, 1, end - 1) == 1 && last != '\n') buffer[used++] = '\n';
    // Whole lines at a time; what a full disk cut short is taken back, so that the file never
    // ends in half a line.
    bool written = true;
    auto flush = [&] {
        written = WriteWhole(fd, buffer, used);
        if (written) {
            end += static_cast<off_t>(used);
            unwritten_ -= lines;
        } else if (ftruncate(fd, end) != 0) {
            // Half a line stays: the next start names the file rather than guess at it.
        }
        used = 0;
        lines = 0;
    };
    for (int i = count_ - unwritten_; i < count_ && written; ++i) {
        used += FileLine(i, buffer + used);
        ++lines;
        if (i + 1 == count_ || used + kLineBytes > sizeof buffer) flush();
    }
    // A session of many thousand lines is cut back as it goes: a file grown past what a tape
    // can be would be kept unread at the next start.
    std::string bytes;
    if (static_cast<size_t>(end) > kCutBackBytes &&
        ReadWholeFile(path_, bytes, kMaxTapeFileBytes) && IsTapeText(bytes)) {
        Rewrite(path_, bytes, nullptr);
    }
    close(fd);
}

void Tape::EmptyFile() {
    int error = 0;
    const int fd = OpenLocked(path_.c_str(), O_WRONLY, error);
    if (fd >= 0) {
        if (ftruncate(fd, 0) == 0) clearPending_ = false;
        close(fd);
    } else if (error == ENOENT) {
        clearPending_ = false;
    }
}

bool Tape::Rewrite(const std::string& path, std::string_view fileBytes, int* error) {
    const int fileLines = clearPending_ ? 0 : LineCount(fileBytes);
    int skip = std::max(0, fileLines + unwritten_ - kTapeLines);
    std::string text;
    text.reserve(fileBytes.size() + static_cast<size_t>(unwritten_) * 64);
    if (!clearPending_) {
        // The file's own lines as they are: the other windows' exact values stay byte for byte.
        ForEachLine(fileBytes, [&](std::string_view raw) {
            if (Blank(raw)) return;
            if (skip > 0) {
                --skip;
                return;
            }
            text.append(raw);
            text += '\n';
        });
    }
    char line[kLineBytes];
    for (int i = count_ - unwritten_; i < count_; ++i) {
        if (skip > 0) {
            --skip;
            continue;
        }
        text.append(line, FileLine(i, line));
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
    unwritten_ = 0;
    touched_ = false;
    clearPending_ = false;
    return true;
}

Tape::ReadResult Tape::Load(const std::string& path) {
    Empty();
    path_.clear();
    kept_ = false;
    touched_ = false;
    clearPending_ = false;
    ReadResult result;
    if (path.empty()) {
        result.outcome = ReadResult::Missing;
    } else {
        struct stat st;
        std::string bytes;
        int fd = -1;
        if (stat(path.c_str(), &st) != 0) {
            result = {errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable, errno};
        } else if (!S_ISREG(st.st_mode)) {
            result.outcome = ReadResult::NotATape;
        } else if (static_cast<unsigned long long>(st.st_size) > kMaxTapeFileBytes) {
            result.outcome = ReadResult::TooLarge;
        } else if (int reason = 0; (fd = OpenLocked(path.c_str(), O_RDONLY, reason)) < 0) {
            result = {reason == ENOENT ? ReadResult::Missing : ReadResult::Unreadable, reason};
        } else if (errno = 0; !ReadWholeFile(path, bytes, kMaxTapeFileBytes)) {
            result = {ReadResult::Unreadable, errno != 0 ? errno : EIO};
        } else if (LoadText(bytes) != 0) {
            result.outcome = ReadResult::NotATape;
        } else if (LineCount(bytes) > kTapeLines) {
            // Other windows' lines made it long. Should the cut fail, the longer file is read
            // as its last lines again, and cut at the close.
            Rewrite(path, bytes, nullptr);
        }
        if (fd >= 0) close(fd);
    }
    // What could not be read is not ours to replace: the session starts with an empty tape.
    if (result.outcome != ReadResult::Loaded && result.outcome != ReadResult::Missing) {
        Empty();
        kept_ = true;
    }
    path_ = path;
    unwritten_ = 0;
    touched_ = false;
    return result;
}

void Tape::Clear() {
    Empty();
    touched_ = true;
    clearPending_ = true;
    if (!path_.empty() && !kept_) EmptyFile();
}

bool Tape::Save(const std::string& path, int* error) {
    if (error) *error = 0;
    if (kept_ || !touched_) return true;
    if (path.empty()) {
        if (error) *error = ENOENT;
        return false;
    }
    const size_t slash = path.rfind('/');
    if (unwritten_ > 0 && slash != std::string::npos && slash > 0 &&
        !MakeFolders(path.substr(0, slash))) {
        if (error) *error = errno;
        return false;
    }
    int reason = 0;
    const int fd = OpenLocked(path.c_str(), O_RDONLY | (unwritten_ > 0 ? O_CREAT : 0), reason);
    if (fd < 0) {
        // Gone, and nothing of this window's missing from it: there is nothing to cut.
        if (reason == ENOENT && unwritten_ == 0) {
            touched_ = clearPending_ = false;
            return true;
        }
        if (error) *error = reason;
        return false;
    }
    std::string bytes;
    bool saved = false;
    if (errno = 0; !ReadWholeFile(path, bytes, kMaxTapeFileBytes)) {
        reason = errno != 0 ? errno : EFBIG;
    } else if (!IsTapeText(bytes)) {
        // Made into something else meanwhile: not ours to replace.
        reason = kForeignFile;
        saved = unwritten_ == 0;
        if (saved) touched_ = clearPending_ = false;
    } else {
        saved = Rewrite(path, bytes, &reason);
    }
    close(fd);
    if (!saved && error) *error = reason;
    return saved;
}

// ---------------------------------------------------------------- the recorder

bool TapeRecorder::Progress::SameAs(const Progress& other) const {
    return length == other.length && std::memcmp(expr, other.expr, length) == 0 &&
           operandStart == other.operandStart && groups == other.groups &&
           std::equal(groupStarts, groupStarts + groups, other.groupStarts) &&
           operated == other.operated;
}

// Only the line's length and the open groups are copied: past them nothing is read.
void TapeRecorder::SaveProgress(Progress& p) const {
    static_assert(sizeof(Progress::expr) == sizeof expr_ && kMaxGroups == 16);
    std::memcpy(p.expr, expr_, length_);
    p.length = length_;
    p.operandStart = operandStart_;
    std::copy(groupStarts_, groupStarts_ + groups_, p.groupStarts);
    p.groups = groups_;
    p.operated = operated_;
}

void TapeRecorder::LoadProgress(const Progress& p) {
    length_ = std::min(p.length, sizeof expr_);
    std::memcpy(expr_, p.expr, length_);
    operandStart_ = p.operandStart;
    groups_ = std::clamp(p.groups, 0, kMaxGroups);
    std::copy(p.groupStarts, p.groupStarts + groups_, groupStarts_);
    operated_ = p.operated;
}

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

void TapeRecorder::AppendLeft(const TapeKey& key, std::string_view number) {
    const std::string_view text = TapeNumberText(number);
    if (!key.power || !text.starts_with('-')) {
        AppendNumber(number);
        return;
    }
    if (length_ > 0 && expr_[length_ - 1] != '(') Append(" ");
    operandStart_ = static_cast<long>(length_);
    Append("(");
    Append(text);
    Append(")");
}

void TapeRecorder::GroupSoFar() {
    const size_t start = groups_ > 0 ? groupStarts_[groups_ - 1] + 1 : 0;
    if (start >= length_ || length_ + 2 > sizeof expr_) return;
    std::memmove(expr_ + start + 1, expr_ + start, length_ - start);
    expr_[start] = '(';
    ++length_;
    Append(")");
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
                AppendLeft(k, k.left);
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
            if (operandStart_ < 0) AppendLeft(k, k.shown);
            if (k.evaluatedFirst) GroupSoFar();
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
