#include "engine/status.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "engine/engine.h"
#include "engine/stopwatch.h"
#include "numtext/number_format.h"
#include "properties/property_database.h"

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

// Appends one field, two spaces after the one before; keeps out within size. Written by hand
// rather than through printf: the line is rebuilt after many keys.
class Line {
public:
    Line(char* out, size_t size) : out_(out), size_(size) {
        if (size_) out_[0] = '\0';
    }
    void Field(const char* text) {
        if (size_ == 0 || length_ + 1 >= size_) return;
        if (length_ > 0) Append("  ");
        Append(text);
    }
    void Field(const char* text, const char* more) {
        if (size_ == 0 || length_ + 1 >= size_) return;
        Field(text);
        Append(more);
    }
    void Field(const char* text, int32_t number) {
        if (size_ == 0 || length_ + 1 >= size_) return;
        Field(text);
        AppendNumber(number);
    }
    size_t Length() const { return length_; }

private:
    void AppendNumber(int32_t n) {
        char digits[12];
        int k = 0;
        // Through unsigned, so that the most negative count is written too.
        uint32_t u = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
        do {
            digits[k++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u != 0);
        if (n < 0) digits[k++] = '-';
        char text[13];
        for (int i = 0; i < k; ++i) text[i] = digits[k - 1 - i];
        text[k] = '\0';
        Append(text);
    }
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

void StatusState::SetTapeKey(const char* name) {
    std::memset(tapeKey, 0, sizeof tapeKey);
    if (name) std::strncpy(tapeKey, name, sizeof tapeKey - 1);
}

size_t FormatStatus(const StatusState& s, char* out, size_t size) {
    Line line(out, size);
    if (s.notice) line.Field(s.notice);
    if (s.unitName[0]) {
        const char* mark = nullptr;
        for (const UnitMark& m : kUnitMarks) {
            if (std::strncmp(m.name, s.unitName, sizeof s.unitName) == 0) mark = m.mark;
        }
        if (mark) {
            line.Field(mark);
        } else {
            char upper[kUnitMarkMax + 1] = {};
            for (size_t i = 0; i < kUnitMarkMax && s.unitName[i]; ++i) {
                const char c = s.unitName[i];
                upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            }
            line.Field(upper);
        }
    }
    if (s.precedence >= 0 && s.precedence < static_cast<int32_t>(std::size(kPrecedenceMarks))) {
        line.Field(kPrecedenceMarks[s.precedence]);
    }
    if (s.numberMode == kBaseNMode) {
        line.Field("BASE ", s.base);
    } else if (s.numberMode >= 0 && s.numberMode < static_cast<int32_t>(std::size(kModeMarks))) {
        line.Field(kModeMarks[s.numberMode]);
    }
    if (s.memory) line.Field("M");
    // The code page has no sigma: the count is written as the statistics key shows it, "n".
    if (s.statisticsCount != 0) line.Field("n=", s.statisticsCount);
    if (s.shift) line.Field("SHIFT");
    if (s.hyperbolic) line.Field("HYP");
    if (s.openParentheses > 0) line.Field("(", s.openParentheses);
    if (s.stopwatch == StopwatchMark::Running) line.Field("RUN");
    if (s.stopwatch == StopwatchMark::CountingDown) line.Field("COUNT");
    if (s.tapeKey[0]) line.Field(s.tapeKey, ": history");
    return line.Length();
}

StatusState Engine::Status() const {
    StatusState s;
    const PropertyDatabase& db = Database();
    if (const Property* p = modes_.numberMode == kTime ? db.TimeProperty() : db.AngleProperty()) {
        if (const Unit* unit = p->CurrentUnit()) s.SetUnitName(unit->Name());
    }
    s.precedence = modes_.precedenceMode;
    s.numberMode = modes_.numberMode;
    s.base = modes_.baseN;
    s.memory = std::any_of(std::begin(registers_.memories), std::end(registers_.memories),
                           [](double m) { return m != 0; });
    s.statisticsCount = registers_.statistics.count;
    s.shift = shift_ != 0;
    s.hyperbolic = hyperbolic_ != 0;
    // RPN has no groups; its extra levels are the stack, not open parentheses.
    if (modes_.precedenceMode != kRpn) {
        const int top = std::clamp(stack_->Depth(), 0, kStackLevels - 1);
        s.openParentheses = stack_->OpenGroupsUpTo(top);
    }
    if (stopwatch_.state == kStopwatchRunning || stopwatch_.state == kStopwatchLap) {
        s.stopwatch = StopwatchMark::Running;
    } else if (stopwatch_.state == kStopwatchCountdown) {
        s.stopwatch = StopwatchMark::CountingDown;
    }
    s.notice = notice_;
    return s;
}

std::string StatusText(const StatusState& state) {
    char text[kStatusTextSize];
    const size_t n = FormatStatus(state, text, sizeof text);
    return std::string(text, n);
}

}  // namespace nbx
