/*
 * Turns doubles into hexadecimal text and back through to_chars and from_chars, which ignore the
 * locale. Neither function handles a "0x" prefix, so the writer adds it and the reader strips it;
 * both also treat the sign separately from the magnitude.
 */
#include "numtext/exact_number.h"

#include <charconv>
#include <cmath>

namespace nbx {

size_t WriteExactNumber(double value, char* out) {
    size_t n = 0;
    // signbit also catches negative zero, which value < 0 would miss.
    if (std::signbit(value)) out[n++] = '-';
    const double magnitude = std::fabs(value);
    const auto put = [&](const char* text) {
        for (; *text; ++text) out[n++] = *text;
        return n;
    };
    if (std::isnan(magnitude)) return put("nan");
    if (std::isinf(magnitude)) return put("inf");
    put("0x");
    // The room holds the longest hexadecimal double ("1.fffffffffffffp+1023" is 21).
    const auto [end, error] =
        std::to_chars(out + n, out + kExactNumberSize, magnitude, std::chars_format::hex);
    if (error != std::errc()) {
        // Steps back over "0x" so that "nan" directly follows any sign.
        n -= 2;
        return put("nan");
    }
    return static_cast<size_t>(end - out);
}

std::string ExactNumberText(double value) {
    char text[kExactNumberSize];
    return std::string(text, WriteExactNumber(value, text));
}

bool ReadExactNumber(std::string_view text, double& value) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // One sign only: from_chars would take a second minus itself.
    if (text.empty() || text.front() == '-' || text.front() == '+') return false;
    // Longer than any number the files hold is no such number.
    char buffer[64];
    if (text.size() >= sizeof buffer) return false;
    auto format = std::chars_format::general;
    // A bare "0x" stays in general format, where from_chars stops at the x and the text is
    // refused.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        format = std::chars_format::hex;
        if (text.empty() || text.front() == '-' || text.front() == '+') return false;
    }
    text.copy(buffer, text.size());
    char* const end = buffer + text.size();
    if (format == std::chars_format::hex) {
        // The radix the old writer took from a comma locale.
        for (char* c = buffer; c != end; ++c) {
            if (*c == ',') {
                *c = '.';
                // Only the first comma is changed: "1,8p+2" becomes "1.8p+2", which is 1.5 * 4 =
                // 6, while a second comma stops from_chars early.
                break;
            }
        }
    }
    double read = 0;
    const auto [stop, error] = std::from_chars(buffer, end, read, format);
    // Trailing characters, even a blank, and out-of-range numbers fail here, before value is
    // assigned.
    if (error != std::errc() || stop != end) return false;
    value = negative ? -read : read;
    return true;
}

}  // namespace nbx
