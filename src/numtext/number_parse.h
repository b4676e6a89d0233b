// Number text: the one parser for typed, pasted and stored numbers.
#pragma once

#include <cstdint>

namespace nbx {

double ParseNumber(const char* text, int32_t numberMode, int32_t base);

double ParseDecimal(const char* text);
double ParseInBase(const char* text, int radix);
double ParseSexagesimal(const char* text);

}  // namespace nbx
