#include "numtext/locale_number.h"

#include "numtext/number_format.h"
#include "numtext/number_parse.h"

namespace nbx {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\xA0';
}

bool IsWhiteSpace(char c) {
    return IsSpace(c) || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A separator that is part of a number's own spelling would give one text two readings.
bool CanSeparate(char c) {
    return c != '\0' && !IsDigit(c) && c != '+' && c != '-' && c != 'e' && c != 'E';
}

bool Usable(const NumberSeparators& s) {
    if (!CanSeparate(s.decimal) || IsWhiteSpace(s.decimal)) return false;
    return s.group == '\0' || (CanSeparate(s.group) && s.group != s.decimal);
}

}  // namespace

bool LocaleNumberToClassic(std::string_view text, const NumberSeparators& separators,
                           std::string& classic) {
    if (!Usable(separators)) return false;
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    const bool spaceGroups = IsSpace(separators.group);
    auto isGroup = [&](char c) {
        return separators.group != '\0' && (c == separators.group || (spaceGroups && IsSpace(c)));
    };

    std::string out;
    size_t at = 0;
    auto peek = [&] { return at < text.size() ? text[at] : '\0'; };
    auto digits = [&] {
        int n = 0;
        for (; IsDigit(peek()); ++at, ++n) out += text[at];
        return n;
    };
    auto sign = [&] {
        if (peek() == '-') out += '-';
        if (peek() == '-' || peek() == '+') ++at;
    };

    sign();
    int count = digits();
    if (count >= 1 && count <= 3 && isGroup(peek())) {
        while (isGroup(peek())) {
            ++at;
            if (digits() != 3) return false;
            count += 3;
        }
    }
    if (peek() == separators.decimal) {
        ++at;
        out += '.';
        count += digits();
    }
    if (count == 0) return false;
    if (peek() == 'e' || peek() == 'E') {
        ++at;
        out += 'E';
        sign();
        if (digits() == 0) return false;
    }
    if (at != text.size()) return false;
    classic = std::move(out);
    return true;
}

bool ReadPastedNumber(std::string_view text, const NumberSeparators& separators, int32_t numberMode,
                      int32_t base, std::string& entry) {
    // Integer bases have no fraction and no grouping to write the locale's way.
    const bool integerBase = numberMode == kBinary || numberMode == kOctal ||
                             numberMode == kHexadecimal || numberMode == kBaseN;
    // In the classic locale its form is the classic one, which the sexagesimal forms take
    // without groups.
    const bool classicLocale = separators.decimal == '.' && separators.group == ',';
    NumberSeparators used = separators;
    // Those forms group no digits, and a group separator could be one of their marks ("1'234").
    if (numberMode == kAngle || numberMode == kTime) used.group = '\0';
    std::string classic;
    const bool inLocale =
        !integerBase && !classicLocale && LocaleNumberToClassic(text, used, classic);
    // The classic form groups digits with commas; where the locale's decimal separator is the
    // comma, "12,345" is twelve and a fraction, as the user's other programs read it. A text
    // the display wrote with commas has its point too, so it never reads the locale's way.
    const bool commaIsTheLocales = inLocale && text.find(',') != std::string_view::npos;
    if (!commaIsTheLocales && ReadWholeNumber(text, numberMode, base, entry)) return true;
    return inLocale && ReadWholeNumber(classic, numberMode, base, entry);
}

}  // namespace nbx
