// The entry line: the small editor behind the number being typed and the message state.
#include "engine/entry_line.h"

#include <algorithm>
#include <cstring>

#include "numtext/number_format.h"
#include "numtext/number_parse.h"

namespace nbx {

namespace {

// The cast matters where char is signed: 0xBA is then a negative char, and a comparison of the
// text with the plain integer 0xBA would fail.
constexpr char kDegreeMark = static_cast<char>(0xBA);

// strchr also finds the terminator of the set, so a NUL has to be ruled out first or it would
// count as a member.
bool OneOf(char c, const char* set) {
    return c != '\0' && std::strchr(set, c) != nullptr;
}

bool HasExponentRules(int32_t mode) {
    return mode == kDecimal || mode == kStatistics || mode == kFinancial || mode == kAngle ||
           mode == kTime;
}

bool IsBaseMode(int32_t mode) {
    return mode == kBinary || mode == kOctal || mode == kHexadecimal || mode == kBaseN;
}

// The digits of the base modes carry no sign, but the entry line's own does (the sign key,
// a pasted signed pattern): it negates what the digits give.
double EntryValue(const char* text, int32_t mode, int32_t radix) {
    // The minus is stepped over before parsing and applied afterwards: "-FF" in hexadecimal is
    // read as "FF" and then negated, -255.
    if (IsBaseMode(mode) && text[0] == '-') return -ParseNumber(text + 1, mode, radix);
    return ParseNumber(text, mode, radix);
}

}  // namespace

bool EntryLine::Accepts(int32_t mode, int32_t radix, char c) {
    switch (mode) {
        case kDecimal:
        case kStatistics:
        case kFinancial:
            return OneOf(c, "0123456789.E");
        case kBinary:
            return OneOf(c, "01");
        case kOctal:
            return OneOf(c, "01234567");
        case kHexadecimal:
            return OneOf(c, "0123456789ABCDEF");
        case kBaseN:
            // Only this mode looks at radix. With 16, 'F' gives 15 and is taken while 'G' gives 16
            // and is refused; small letters are refused in any base.
            if (c >= '0' && c <= '9') return c - '0' < radix;
            if (c >= 'A' && c <= 'Z') return c - 'A' + 10 < radix;
            return false;
        case kAngle:
            return c == kDegreeMark || OneOf(c, "0123456789.E'\" ");
        case kTime:
            return OneOf(c, "0123456789.Eh'\" ");
        default:
            return false;
    }
}

void EntryLine::Changed() {
    if (onChanged_) onChanged_();
}

void EntryLine::Finished() {
    if (onFinished_) onFinished_();
}

void EntryLine::Append(char c) {
    const size_t n = strnlen(text_, kEntryTextMax);
    if (n >= static_cast<size_t>(kEntryTypedMax)) return;
    size_t at = n;
    // A lone leading zero is overwritten by what follows it.
    if (std::strcmp(text_, "0") == 0) at = 0;
    // The minus stays and only the zero goes: "-0" followed by 7 becomes "-7".
    if (std::strcmp(text_, "-0") == 0) at = 1;
    text_[at] = c;
    text_[at + 1] = '\0';
}

// The first character of an idle line decides how the entry starts; later ones are only checked
// for a second point or exponent mark. Refused characters return before Changed, so the listener
// hears nothing of them.
void EntryLine::AddChar(char c) {
    if (!Accepts(mode_, base_, c)) return;
    if (state_ == EntryState::Idle) {
        if (c == '0') {
            std::strcpy(text_, "0");
            state_ = EntryState::Editing;
            Changed();
            return;
        }
        const bool normalExponent =
            ((mode_ == kDecimal || mode_ == kStatistics) && decimalFormat_ == kNormal) ||
            mode_ == kFinancial || mode_ == kAngle || mode_ == kTime;
        // A lone exponent mark has no mantissa to belong to, so one is put before it. In
        // hexadecimal 'E' is a digit, and normalExponent is false there.
        if (c == 'E' && normalExponent) {
            std::strcpy(text_, "0.0E");
            state_ = EntryState::Editing;
            Changed();
            return;
        }
        state_ = EntryState::Editing;
        // An idle line still holds the text of the last entry; without this the new character
        // would be added to it.
        text_[0] = '\0';
    } else if (state_ == EntryState::Editing) {
        if (c == '.' && std::strchr(text_, '.')) return;
        // The mode test lets hexadecimal repeat the digit, so "EE" can be typed there.
        if (c == 'E' && HasExponentRules(mode_) && std::strchr(text_, 'E')) return;
    }
    Append(c);
    Changed();
}

void EntryLine::Backspace() {
    if (state_ == EntryState::Idle) return;
    const size_t n = strnlen(text_, kEntryTextMax);
    // "-5" goes back to "-", but "-0" ends the entry at once, as a single character does, and the
    // line returns to an idle "0".
    if (n > 1 && std::strcmp(text_, "-0") != 0) {
        text_[n - 1] = '\0';
    } else {
        std::strcpy(text_, "0");
        state_ = EntryState::Idle;
        Finished();
    }
    Changed();
}

void EntryLine::StartZero() {
    std::strcpy(text_, "0");
    state_ = EntryState::Editing;
}

// The sign goes to the exponent only while its digits are still missing: "1E" becomes "1E-" and
// back again, whereas "1E5" becomes "-1E5". The result is 1 even when the sign found no room,
// since the key was still meant for the entry.
int EntryLine::ChangeSign() {
    if (state_ != EntryState::Editing) return 0;
    const size_t n = strnlen(text_, kEntryTextMax);
    // Pasted text may already fill the buffer; a sign that does not fit is left out.
    const bool room = n < static_cast<size_t>(kEntryTextMax);
    if (n > 0 && text_[n - 1] == 'E') {
        if (room) {
            text_[n] = '-';
            text_[n + 1] = '\0';
        }
    } else if (n >= 2 && text_[n - 2] == 'E' && text_[n - 1] == '-') {
        text_[n - 1] = '\0';
    } else if (text_[0] == '-') {
        std::memmove(text_, text_ + 1, n);  // n bytes: the rest and its NUL
    } else if (room) {
        // The n + 1 bytes include the NUL. With n below kEntryTextMax, the moved terminator lands
        // at kEntryTextMax at the latest, the last place in the buffer.
        std::memmove(text_ + 1, text_, n + 1);
        text_[0] = '-';
    }
    Changed();
    return 1;
}

bool EntryLine::TypeExponentSign(bool negative) {
    if (state_ != EntryState::Editing || !HasExponentRules(mode_)) return false;
    const size_t n = strnlen(text_, kEntryTextMax);
    const bool signedAlready = n >= 2 && text_[n - 2] == 'E' && text_[n - 1] == '-';
    // Once an exponent digit follows the mark this is false, so in "1E5+" the plus is left to the
    // caller as an operator. A plus right after "1E" changes no text but still returns true.
    if (!signedAlready && (n == 0 || text_[n - 1] != 'E')) return false;
    if (negative && !signedAlready && n < static_cast<size_t>(kEntryTextMax)) {
        text_[n] = '-';
        text_[n + 1] = '\0';
    } else if (!negative && signedAlready) {
        text_[n - 1] = '\0';
    }
    Changed();
    return true;
}

// The steps run 0, 1, 2 and back to 0, and the step moves on even when no mark was typed. A lone
// "0" gets no mark because Append would overwrite the zero with it.
int EntryLine::AddUnitMark(int step) {
    const bool isZero = std::strcmp(text_, "0") == 0;
    switch (step) {
        case 0: {
            const bool marked = std::strpbrk(text_, "h'm\"s") != nullptr ||
                                std::strchr(text_, kDegreeMark) != nullptr;
            if (state_ == EntryState::Idle || marked || isZero) return 1;
            if (mode_ == kAngle) {
                AddChar(kDegreeMark);
                AddChar(' ');
            } else if (mode_ == kTime) {
                AddChar('h');
                AddChar(' ');
            }
            return 1;
        }
        case 1:
            if (state_ == EntryState::Idle || isZero) return 2;
            // No mode test is needed: AddChar refuses the mark and the space where Accepts does
            // not list them.
            AddChar('\'');
            AddChar(' ');
            return 2;
        case 2:
            // Only the text counts here: a stale text other than "0" starts a new entry.
            if ((mode_ == kAngle || mode_ == kTime) && !isZero) {
                AddChar('"');
                AddChar(' ');
            }
            return 0;
        default:
            return 0;
    }
}

void EntryLine::Take(std::string_view text) {
    // A new number: the unit key starts again from its first mark.
    Finished();
    const size_t n = std::min<size_t>(text.size(), kEntryTextMax);
    // The text is not checked against Accepts, only cut at kEntryTextMax. It must not lie in this
    // line's own buffer, since memcpy allows no overlap.
    std::memcpy(text_, text.data(), n);
    text_[n] = '\0';
    state_ = EntryState::Editing;
    Changed();
}

std::optional<double> EntryLine::Commit() {
    if (state_ != EntryState::Editing) return std::nullopt;
    // The state changes before Finished, so the listener already finds the line idle. The typed
    // text stays in the buffer, and Changed is not called here.
    state_ = EntryState::Idle;
    const double value = EntryValue(text_, mode_, base_);
    Finished();
    return value;
}

void EntryLine::Refresh() {
    message_ = nullptr;
    const bool wasEditing = state_ == EntryState::Editing;
    state_ = EntryState::Idle;
    if (wasEditing) Finished();
    Changed();
}

void EntryLine::ShowMessage(const char* text) {
    state_ = EntryState::Error;
    message_ = text;
    Changed();
}

void EntryLine::KeepText(std::string_view text) {
    const size_t n = std::min<size_t>(text.size(), kEntryTextMax);
    // memmove allows the text to come from this same buffer. The state stays as it is and no
    // listener is told.
    std::memmove(text_, text.data(), n);
    text_[n] = '\0';
}

void EntryLine::Restore(EntryState state, std::string_view text) {
    // The text may be the line's own.
    char copy[kEntryTextSize] = {};
    std::memcpy(copy, text.data(), std::min<size_t>(text.size(), kEntryTextMax));
    state_ = state;
    std::memcpy(text_, copy, sizeof text_);
}

// Messages are compared by address, so equal words stored in two places count as different.
bool EntryLine::Snapshot::SameAs(const Snapshot& other) const {
    // What an idle line holds is no number being typed (a copy leaves the copied text there).
    return state == other.state && message == other.message &&
           (state != EntryState::Editing || std::strncmp(text, other.text, kEntryTextSize) == 0);
}

void EntryLine::Save(Snapshot& snapshot) const {
    snapshot.state = state_;
    snapshot.message = message_;
    // The text up to its end: what lies past it is never read.
    std::memcpy(snapshot.text, text_, strnlen(text_, kEntryTextMax) + 1);
}

// Finished is not called, because a number being typed comes back as still being typed. The last
// byte is set to NUL whatever the snapshot held.
void EntryLine::Load(const Snapshot& snapshot) {
    state_ = snapshot.state;
    message_ = snapshot.message;
    std::memcpy(text_, snapshot.text, sizeof text_);
    text_[kEntryTextMax] = '\0';
    Changed();
}

}  // namespace nbx
