#include "display/status_text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace nbx {
namespace {

struct UnitMark {
    const char* name;
    const char* mark;
};
// The factory angle units by their stored names; any other unit shows its own name.
constexpr UnitMark kUnitMarks[] = {{"deg", "DEG"}, {"radians", "RAD"}, {"gr", "GRAD"}};
// A user's unit may have a long name; the line keeps room for the other fields.
constexpr size_t kUnitMarkMax = 8;

constexpr const char* kPrecedenceMarks[] = {"AS", "ALG", "RPN"};
// BaseN (4) is written with its base.
constexpr int32_t kBaseNMode = 4;
constexpr const char* kModeMarks[] = {"DEC",  "BIN", "OCT",   "HEX", "BASE",
                                      "STAT", "FIN", "ANGLE", "TIME"};

// Appends one field, two spaces after the one before; keeps out within size.
class Line {
public:
    Line(char* out, size_t size) : out_(out), size_(size) {
        if (size_) out_[0] = '\0';
    }
    void Field(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        if (size_ == 0 || length_ + 1 >= size_) return;
        if (length_ > 0) Append("  ");
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(out_ + length_, size_ - length_, format, args);
        va_end(args);
        if (n > 0) length_ = std::min(size_ - 1, length_ + static_cast<size_t>(n));
    }
    size_t Length() const { return length_; }

private:
    void Append(const char* text) {
        while (*text && length_ + 1 < size_) out_[length_++] = *text++;
        out_[length_] = '\0';
    }
    char* out_;
    size_t size_;
    size_t length_ = 0;
};

}  // namespace

void StatusState::SetUnitName(const char* name) {
    std::memset(unitName, 0, sizeof unitName);
    if (name) std::strncpy(unitName, name, sizeof unitName - 1);
}

size_t FormatStatus(const StatusState& s, char* out, size_t size) {
    Line line(out, size);
    if (s.unitName[0]) {
        const char* mark = nullptr;
        for (const UnitMark& m : kUnitMarks) {
            if (std::strncmp(m.name, s.unitName, sizeof s.unitName) == 0) mark = m.mark;
        }
        if (mark) {
            line.Field("%s", mark);
        } else {
            char upper[kUnitMarkMax + 1] = {};
            for (size_t i = 0; i < kUnitMarkMax && s.unitName[i]; ++i) {
                const char c = s.unitName[i];
                upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            }
            line.Field("%s", upper);
        }
    }
    if (s.precedence >= 0 && s.precedence < static_cast<int32_t>(std::size(kPrecedenceMarks))) {
        line.Field("%s", kPrecedenceMarks[s.precedence]);
    }
    if (s.numberMode == kBaseNMode) {
        line.Field("BASE %d", s.base);
    } else if (s.numberMode >= 0 && s.numberMode < static_cast<int32_t>(std::size(kModeMarks))) {
        line.Field("%s", kModeMarks[s.numberMode]);
    }
    if (s.memory) line.Field("M");
    // The code page has no sigma: the count is written as the statistics key shows it, "n".
    if (s.statisticsCount != 0) line.Field("n=%d", s.statisticsCount);
    if (s.shift) line.Field("SHIFT");
    if (s.hyperbolic) line.Field("HYP");
    if (s.openParentheses > 0) line.Field("(%d", s.openParentheses);
    if (s.stopwatch == StopwatchMark::Running) line.Field("RUN");
    if (s.stopwatch == StopwatchMark::CountingDown) line.Field("COUNT");
    return line.Length();
}

std::string StatusText(const StatusState& state) {
    char text[kStatusTextSize];
    const size_t n = FormatStatus(state, text, sizeof text);
    return std::string(text, n);
}

}  // namespace nbx
