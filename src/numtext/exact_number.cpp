#include "numtext/exact_number.h"

#include <charconv>
#include <cmath>

namespace nbx {

std::string ExactNumberText(double value) {
    std::string text = std::signbit(value) ? "-" : "";
    const double magnitude = std::fabs(value);
    if (std::isnan(magnitude)) return text + "nan";
    if (std::isinf(magnitude)) return text + "inf";
    char digits[32];
    const auto [end, error] =
        std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::hex);
    // 32 bytes hold the longest hexadecimal double ("1.fffffffffffffp+1023" is 21).
    if (error != std::errc()) return text + "nan";
    return text + "0x" + std::string(digits, end);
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
                break;
            }
        }
    }
    double read = 0;
    const auto [stop, error] = std::from_chars(buffer, end, read, format);
    if (error != std::errc() || stop != end) return false;
    value = negative ? -read : read;
    return true;
}

}  // namespace nbx
