#include "numtext/number_parse.h"

#include <cmath>

#include "numtext/decimal_powers.h"
#include "numtext/number_format.h"

namespace nbx {
namespace {

constexpr double kSixtieth = 0.016666666666666666;
constexpr double kThirtySixHundredth = 0.0002777777777777778;
constexpr char kDegreeMark = '\xBA';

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
    constexpr int kMaxChars = 69;
    char buffer[kMaxChars + 1];
    int n = 0;
    while (n < kMaxChars && text[n] != '\0') {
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
