#include "numtext/number_parse.h"

#include <cmath>

#include "numtext/decimal_powers.h"
#include "numtext/number_format.h"

namespace nbx {
namespace {

constexpr double kSixtieth = 0.016666666666666666;
constexpr double kThirtySixHundredth = 0.0002777777777777778;
constexpr char kDegreeMark = '\xBA';
constexpr int kSexagesimalChars = 69;

// Exponent digits past this change nothing (10^100000 is already infinite, its inverse 0), so
// the count stops growing instead of overflowing.
constexpr int kExponentCap = 100000;

double PowerOfTen(int x) {
    if (x >= kMinPowerOfTen && x <= kMaxPowerOfTen) return PowerOfTenTable(x);
    return std::pow(10.0, x);
}

// The one-pass scanner; also tells whether the mantissa carried a minus sign, which the
// sexagesimal forms apply to their minutes and seconds.
double ScanDecimal(const char* text, bool* mantissaNegative) {
    bool pointSeen = false;
    bool exponentSeen = false;
    bool negative = false;
    bool exponentNegative = false;
    double m = 0.0;
    double p = 1.0;
    int e = 0;
    for (const unsigned char* s = reinterpret_cast<const unsigned char*>(text);; ++s) {
        const unsigned c = *s;
        const unsigned d = c - '0';
        if (d <= 9) {
            if (exponentSeen) {
                if (e < kExponentCap) e = e * 10 + static_cast<int>(d);
            } else if (pointSeen) {
                p *= 0.1;
                m += d * p;
            } else {
                m = m * 10.0 + d;
            }
            continue;
        }
        if (c == '.') {
            pointSeen = true;
        } else if (c == 'E' || c == 'e') {
            exponentSeen = true;
        } else if (c == '-') {
            if (exponentSeen) {
                exponentNegative = true;
            } else {
                negative = true;
            }
        } else if (c != '+') {
            break;
        }
    }
    if (mantissaNegative != nullptr) *mantissaNegative = negative;
    // A zero mantissa stays zero whatever the exponent (0e400 is not 0 * infinity).
    if (m == 0.0) return negative ? -0.0 : 0.0;
    return (negative ? -m : m) * PowerOfTen(exponentNegative ? -e : e);
}

// strtok without its hidden state: skip leading delimiters, cut the token at the next one
// and continue after it. Returns nullptr when no token is left.
char* NextToken(char** cursor, const char* delimiters) {
    auto isDelimiter = [delimiters](char c) {
        for (const char* d = delimiters; *d != '\0'; ++d) {
            if (*d == c) return true;
        }
        return false;
    };
    char* s = *cursor;
    while (*s != '\0' && isDelimiter(*s)) ++s;
    if (*s == '\0') {
        *cursor = s;
        return nullptr;
    }
    char* token = s;
    while (*s != '\0' && !isDelimiter(*s)) ++s;
    if (*s != '\0') *s++ = '\0';
    *cursor = s;
    return token;
}

double TokenValue(const char* token, bool* negative) {
    if (token == nullptr) {
        if (negative != nullptr) *negative = false;
        return 0.0;
    }
    return ScanDecimal(token, negative);
}

bool Contains(const char* s, char a, char b) {
    for (; *s != '\0'; ++s) {
        if (*s == a || *s == b) return true;
    }
    return false;
}

}  // namespace

double ParseDecimal(const char* text) {
    return ScanDecimal(text, nullptr);
}

double ParseInBase(const char* text, int radix) {
    const unsigned r = static_cast<unsigned>(radix < 2 ? 2 : (radix > 36 ? 36 : radix));
    double value = 0.0;
    for (const unsigned char* s = reinterpret_cast<const unsigned char*>(text);; ++s) {
        const unsigned c = *s;
        unsigned d;
        if (c - '0' <= 9) {
            d = c - '0';
        } else if (c - 'A' <= 25) {
            d = c - 'A' + 10;
        } else if (c - 'a' <= 25) {
            d = c - 'a' + 10;
        } else {
            break;
        }
        if (d >= r) break;
        value = value * r + d;
    }
    return value;
}

double ParseSexagesimal(const char* text) {
    // Only the first 69 characters count.
    char buffer[kSexagesimalChars + 1];
    int n = 0;
    while (n < kSexagesimalChars && text[n] != '\0') {
        buffer[n] = text[n];
        ++n;
    }
    buffer[n] = '\0';
    char* cursor = buffer;
    bool negative = false;
    if (Contains(buffer, 'h', kDegreeMark)) {
        const double h = TokenValue(NextToken(&cursor, "h\xBA "), &negative);
        const double m = TokenValue(NextToken(&cursor, "'m: "), nullptr);
        const double s = TokenValue(NextToken(&cursor, "\"s: "), nullptr);
        return h + (negative ? -1.0 : 1.0) * (m * kSixtieth + s * kThirtySixHundredth);
    }
    if (Contains(buffer, '\'', 'm')) {
        const double m = TokenValue(NextToken(&cursor, "'m "), &negative);
        const double s = TokenValue(NextToken(&cursor, "\"s "), nullptr);
        return m * kSixtieth + (negative ? -1.0 : 1.0) * s * kThirtySixHundredth;
    }
    if (Contains(buffer, '"', 's')) {
        return TokenValue(NextToken(&cursor, "\"s: "), nullptr) * kThirtySixHundredth;
    }
    return ScanDecimal(buffer, nullptr);
}

namespace {

// A small cursor over the text being checked; every reader below either consumes what it
// accepts (copying it to out in the entry line's spelling) or reports false.
struct Reader {
    std::string_view s;
    size_t at = 0;
    std::string& out;

    bool End() const { return at == s.size(); }
    char Peek() const { return at < s.size() ? s[at] : '\0'; }
    bool PeekDigit() const { return Peek() >= '0' && Peek() <= '9'; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++at;
        return true;
    }
    bool TakeAny(const char* set) {
        const char c = Peek();
        for (; *set != '\0'; ++set) {
            if (c == *set) {
                ++at;
                return true;
            }
        }
        return false;
    }
    int Digits() {
        int n = 0;
        while (PeekDigit()) {
            out += s[at++];
            ++n;
        }
        return n;
    }
    // A leading sign: "-" is kept, "+" dropped.
    void Sign() {
        if (Take('-')) {
            out += '-';
        } else {
            Take('+');
        }
    }
    // Digits, in groups of three after a lead of one to three when separators are allowed and
    // used; then an optional point and fraction, then an optional exponent with its digits.
    bool UnsignedDecimal(bool separators) {
        int digits = Digits();
        if (separators && digits >= 1 && digits <= 3 && Peek() == ',') {
            while (Take(',')) {
                if (Digits() != 3) return false;
                digits += 3;
            }
        }
        if (Take('.')) {
            out += '.';
            digits += Digits();
        }
        if (digits == 0) return false;
        if (TakeAny("eE")) {
            out += 'E';
            Sign();
            if (Digits() == 0) return false;
        }
        return true;
    }
    void Skip(const char* set) {
        while (TakeAny(set)) {
        }
    }
};

constexpr char kDegreeSign = '\xB0';

bool IsWhiteSpace(char c) {
    // The no-break space of the code page counts: numbers copied from documents carry it.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == '\xA0';
}

bool ReadDecimal(Reader& r) {
    r.Sign();
    return r.UnsignedDecimal(true) && r.End();
}

bool ReadInBase(Reader& r, int radix) {
    r.Sign();
    int digits = 0;
    for (; !r.End(); ++r.at, ++digits) {
        const char c = r.Peek();
        int d = 99;
        if (c >= '0' && c <= '9') d = c - '0';
        if (c >= 'A' && c <= 'Z') d = c - 'A' + 10;
        if (c >= 'a' && c <= 'z') d = c - 'a' + 10;
        if (d >= radix) return false;
        r.out += static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10);
    }
    return digits > 0;
}

// The forms the sexagesimal reader takes as a whole: degrees (hours) with their mark, then
// optionally minutes with theirs, then seconds with theirs; or minutes and seconds; or
// seconds; or a bare number. A mark follows its number directly, as the reader splits there.
bool ReadSexagesimal(Reader& r) {
    r.Sign();
    if (!r.UnsignedDecimal(false)) return false;
    if (r.End()) return true;
    const char mark = r.Peek();
    ++r.at;
    if (mark == 'h' || mark == kDegreeMark || mark == kDegreeSign) {
        r.out += mark == kDegreeSign ? kDegreeMark : mark;
        for (const char* next : {"'m", "\"s"}) {
            r.Skip(" :");
            if (r.End()) return true;
            r.out += ' ';
            if (!r.UnsignedDecimal(false)) return false;
            const char c = r.Peek();
            if (!r.TakeAny(next)) return false;
            r.out += c;
        }
        r.Skip(" :");
        return r.End();
    }
    if (mark == '\'' || mark == 'm') {
        r.out += mark;
        r.Skip(" ");
        if (r.End()) return true;
        r.out += ' ';
        if (!r.UnsignedDecimal(false)) return false;
        const char c = r.Peek();
        if (!r.TakeAny("\"s")) return false;
        r.out += c;
        return r.End();
    }
    if (mark == '"' || mark == 's') {
        r.out += mark;
        return r.End();
    }
    return false;
}

}  // namespace

bool ReadWholeNumber(std::string_view text, int32_t numberMode, int32_t base, std::string& entry) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsWhiteSpace(text[first])) ++first;
    while (last > first && IsWhiteSpace(text[last - 1])) --last;
    std::string out;
    Reader r{text.substr(first, last - first), 0, out};
    bool whole = false;
    switch (numberMode) {
        case kBinary:
            whole = ReadInBase(r, 2);
            break;
        case kOctal:
            whole = ReadInBase(r, 8);
            break;
        case kHexadecimal:
            whole = ReadInBase(r, 16);
            break;
        case kBaseN:
            whole = ReadInBase(r, base < 2 ? 2 : (base > 36 ? 36 : base));
            break;
        case kAngle:
        case kTime:
            // The reader looks at no more than this many characters of the entry.
            whole = ReadSexagesimal(r) && out.size() <= kSexagesimalChars;
            break;
        default:
            whole = ReadDecimal(r);
            break;
    }
    if (whole) entry = std::move(out);
    return whole;
}

double ParseNumber(const char* text, int32_t numberMode, int32_t base) {
    switch (numberMode) {
        case kBinary:
            return ParseInBase(text, 2);
        case kOctal:
            return ParseInBase(text, 8);
        case kHexadecimal:
            return ParseInBase(text, 16);
        case kBaseN:
            return ParseInBase(text, base);
        case kAngle:
        case kTime:
            return ParseSexagesimal(text);
        default:
            return ParseDecimal(text);
    }
}

}  // namespace nbx
