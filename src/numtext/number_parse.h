// Number text: the one parser for typed, pasted and stored numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nbx {

double ParseNumber(const char* text, int32_t numberMode, int32_t base);

double ParseDecimal(const char* text);
double ParseInBase(const char* text, int radix);
double ParseSexagesimal(const char* text);

// Whether text, apart from white space around it, is one whole number of the mode: as the
// display writes it, or as it can be typed. The decimal modes also allow thousands separators
// between well-formed groups of three digits; the base modes a sign. On success entry holds
// the same number as the entry line spells it (no separators, the exponent mark "E", digits
// in upper case, the degrees mark 0xBA), which the entry line's commit reads back whole.
bool ReadWholeNumber(std::string_view text, int32_t numberMode, int32_t base, std::string& entry);

}  // namespace nbx
