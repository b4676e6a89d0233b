// The entry line: the small editor behind the number being typed, its commit into the
// selected cells, and the display's message state.
#include <algorithm>
#include <cstring>

#include "display/display_window.h"
#include "numtext/number_format.h"
#include "numtext/number_parse.h"

namespace nbx {

namespace {

constexpr char kDegreeMark = static_cast<char>(0xBA);

// strchr also finds the terminating NUL, so without the first test a NUL character would belong to
// every set.
bool OneOf(char c, const char* set) {
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// In these modes E can only mark an exponent. In hexadecimal, and in base N above 14, E is a
// digit, so the rules of one E per number and of a signed exponent must not apply there.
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
    if (IsBaseMode(mode) && text[0] == '-') return -ParseNumber(text + 1, mode, radix);
    return ParseNumber(text, mode, radix);
}

}  // namespace

bool DisplayWindow::Accepts(int32_t mode, int32_t radix, char c) {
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
            // Letters go on from 10 where the digits stop: with radix 16, F counts as 15 and is
            // taken, while G counts as 16 and is refused.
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

void DisplayWindow::AppendEntryChar(char c) {
    const size_t n = strnlen(entryText, kEntryTextMax);
    // Typing stops at its own limit, kEntryTypedMax; further characters are dropped without a
    // message.
    if (n >= static_cast<size_t>(kEntryTypedMax)) return;
    size_t at = n;
    // A lone leading zero is overwritten by what follows it.
    if (std::strcmp(entryText, "0") == 0) at = 0;
    // Writing at index 1 keeps the sign: 5 typed after "-0" gives "-5".
    if (std::strcmp(entryText, "-0") == 0) at = 1;
    entryText[at] = c;
    entryText[at + 1] = '\0';
}

void DisplayWindow::AddEntryChar(char c) {
    if (!Accepts(numberMode, base, c)) return;
    if (entryState == EntryState::Idle) {
        if (c == '0') {
            std::strcpy(entryText, "0");
            entryState = EntryState::Editing;
            Repaint();
            return;
        }
        // An E typed first gets a zero mantissa in front of it, so the exponent digits that follow
        // belong to a number: E then 5 reads "0.0E5".
        const bool normalExponent =
            ((numberMode == kDecimal || numberMode == kStatistics) && decimalFormat == kNormal) ||
            numberMode == kFinancial || numberMode == kAngle || numberMode == kTime;
        if (c == 'E' && normalExponent) {
            std::strcpy(entryText, "0.0E");
            entryState = EntryState::Editing;
            Repaint();
            return;
        }
        entryState = EntryState::Editing;
        entryText[0] = '\0';
    } else if (entryState == EntryState::Editing) {
        // The limit is one point for the whole text, so in angle mode a point in the degrees rules
        // out another in the minutes.
        if (c == '.' && std::strchr(entryText, '.')) return;
        if (c == 'E' && HasExponentRules(numberMode) && std::strchr(entryText, 'E')) return;
    }
    AppendEntryChar(c);
    Repaint();
}

void DisplayWindow::EntryBackspace() {
    if (entryState == EntryState::Idle) return;
    const size_t n = strnlen(entryText, kEntryTextMax);
    // Removing the last character, or the "-0" pair as a whole, ends the entry instead of leaving
    // an empty text. Nothing is committed, so the cells keep their values.
    if (n > 1 && std::strcmp(entryText, "-0") != 0) {
        entryText[n - 1] = '\0';
    } else {
        std::strcpy(entryText, "0");
        entryState = EntryState::Idle;
        EntryFinished();
    }
    Repaint();
}

// Clearing is a commit of the text "0". Forcing the Editing state gets it past the test at the top
// of CommitEntry, so it also works when nothing is being typed, and it writes to the selected
// cells.
void DisplayWindow::ClearEntry() {
    std::strcpy(entryText, "0");
    entryState = EntryState::Editing;
    CommitEntry();
    Repaint();
}

// The sign goes to the exponent only while E or E- ends the text: "12E" becomes "12E-" and then
// "12E" again. Once an exponent digit follows, the mantissa changes instead, so "12E5" becomes
// "-12E5". Returns 0 only when no entry is being edited, and 1 even if the sign found no room.
int DisplayWindow::ChangeEntrySign() {
    if (entryState != EntryState::Editing) return 0;
    const size_t n = strnlen(entryText, kEntryTextMax);
    // Pasted text may already fill the buffer; a sign that does not fit is left out.
    const bool room = n < static_cast<size_t>(kEntryTextMax);
    if (n > 0 && entryText[n - 1] == 'E') {
        if (room) {
            entryText[n] = '-';
            entryText[n + 1] = '\0';
        }
    } else if (n >= 2 && entryText[n - 2] == 'E' && entryText[n - 1] == '-') {
        entryText[n - 1] = '\0';
    } else if (entryText[0] == '-') {
        std::memmove(entryText, entryText + 1, n);  // n bytes: the rest and its NUL
    } else if (room) {
        // n + 1 bytes take the NUL along; it lands at index n + 1, which the room test keeps at or
        // below kEntryTextMax.
        std::memmove(entryText + 1, entryText, n + 1);
        entryText[0] = '-';
    }
    Repaint();
    return 1;
}

// Returns true when the sign belongs to an exponent that has no digits yet, and false when the
// caller has to treat it as something else. After "1E" a minus gives "1E-" and a plus then gives
// "1E" back; a repeated minus changes nothing but still counts as taken.
bool DisplayWindow::TypeExponentSign(bool negative) {
    if (entryState != EntryState::Editing || !HasExponentRules(numberMode)) return false;
    const size_t n = strnlen(entryText, kEntryTextMax);
    const bool signedAlready = n >= 2 && entryText[n - 2] == 'E' && entryText[n - 1] == '-';
    if (!signedAlready && (n == 0 || entryText[n - 1] != 'E')) return false;
    if (negative && !signedAlready && n < static_cast<size_t>(kEntryTextMax)) {
        entryText[n] = '-';
        entryText[n + 1] = '\0';
    } else if (!negative && signedAlready) {
        entryText[n - 1] = '\0';
    }
    Repaint();
    return true;
}

// Returns the step that follows, so feeding the result back in cycles through 0, 1, 2 and 0. In
// angle mode 12, step 0, 30, step 1 builds degrees and then minutes, each mark followed by a
// space. The marks go through AddEntryChar, so a mode that does not accept a mark leaves it out.
int DisplayWindow::AddUnitMark(int32_t mode, int step) {
    // A lone zero gets no mark, since AppendEntryChar would overwrite the zero with it.
    const bool isZero = std::strcmp(entryText, "0") == 0;
    switch (step) {
        case 0: {
            const bool marked = std::strpbrk(entryText, "h'm\"s") != nullptr ||
                                std::strchr(entryText, kDegreeMark) != nullptr;
            if (entryState == EntryState::Idle || marked || isZero) return 1;
            if (mode == kAngle) {
                AddEntryChar(kDegreeMark);
                AddEntryChar(' ');
            } else if (mode == kTime) {
                AddEntryChar('h');
                AddEntryChar(' ');
            }
            return 1;
        }
        case 1:
            if (entryState == EntryState::Idle || isZero) return 2;
            AddEntryChar('\'');
            AddEntryChar(' ');
            return 2;
        case 2:
            // Only the text counts here: a stale text other than "0" starts a new entry.
            if ((mode == kAngle || mode == kTime) && !isZero) {
                AddEntryChar('"');
                AddEntryChar(' ');
            }
            return 0;
        default:
            return 0;
    }
}

void DisplayWindow::EntryFinished() {
    if (onEntryFinished) onEntryFinished();
}

void DisplayWindow::CommitEntry() {
    if (entryState != EntryState::Editing) return;
    // The state changes before the callback runs, so a CommitEntry made from inside it returns at
    // once. The value is also parsed first, so the callback cannot alter what is stored.
    entryState = EntryState::Idle;
    const double value = EntryValue(entryText, numberMode, base);
    EntryFinished();
    if (!data) return;
    // The selected rectangle, clipped to the array; no valid selection means every cell.
    int64_t c0 = 0;
    int64_t r0 = 0;
    int64_t c1 = int64_t{columns} - 1;
    int64_t r1 = int64_t{rows} - 1;
    if (SelectionValid()) {
        // With 4 columns, a selection of columns 2 to 6 is cut to 2 to 3. One that lies wholly
        // past the array leaves the start above the end, and the loops store nothing.
        c0 = std::max<int64_t>(c0, selection[0]);
        r0 = std::max<int64_t>(r0, selection[1]);
        c1 = std::min<int64_t>(c1, selection[2]);
        r1 = std::min<int64_t>(r1, selection[3]);
    }
    for (int64_t r = r0; r <= r1; ++r) {
        for (int64_t c = c0; c <= c1; ++c) data[r * dims[0] + c] = value;
    }
}

void DisplayWindow::Refresh() {
    message = nullptr;
    // An entry in progress is dropped, not committed: the callback runs but no cell is written.
    // The old text stays in entryText, with Idle marking it as stale.
    const bool wasEditing = entryState == EntryState::Editing;
    entryState = EntryState::Idle;
    if (wasEditing) EntryFinished();
    Repaint();
}

void DisplayWindow::ShowMessage(const char* text) {
    // While the Error state lasts, CommitEntry and ChangeEntrySign do nothing, because both
    // require Editing.
    entryState = EntryState::Error;
    message = text;
    Repaint();
}

}  // namespace nbx
