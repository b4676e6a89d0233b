// A double's exact value as text for the files the calculator writes, the same in every
// locale: the hexadecimal form C's "%a" gives in the classic locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nbx {

// Room for the longest such text.
constexpr size_t kExactNumberSize = 32;

// "0x1.8p+2", "-0x0p+0", "0x0.0000000000001p-1022", "inf", "-inf", "nan".
std::string ExactNumberText(double value);
// The same into out (kExactNumberSize bytes, no NUL), without allocating; returns the length.
size_t WriteExactNumber(double value, char* out);

// The value of text that is one such number as a whole; also a decimal number and, for files
// written where C's radix was a comma, "0x1,8p+2". A leading blank is passed over as strtod
// does. False, and value untouched, for anything else.
bool ReadExactNumber(std::string_view text, double& value);

}  // namespace nbx
