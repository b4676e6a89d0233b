// Number text: the one formatter every visible number goes through.
#pragma once

#include <cstdint>

namespace nbx {

enum NumberMode : int32_t {
    kDecimal = 0,
    kBinary = 1,
    kOctal = 2,
    kHexadecimal = 3,
    kBaseN = 4,
    kStatistics = 5,
    kFinancial = 6,
    kAngle = 7,
    kTime = 8,
};

enum DecimalFormat : int32_t {
    kNormal = 0,
    kFixed = 1,
    kScientific = 2,
    kEngineering = 3,
};

// What a value that cannot be shown is written as.
inline constexpr char kOverflowText[] = "Overflow Error";
inline constexpr char kUnderflowText[] = "Underflow Error";

// Callers provide at least this many bytes; no format writes more than 32 characters + NUL.
constexpr int kNumberTextSize = 64;

void FormatNumber(char* text, double value, int32_t numberMode, int32_t digits, int32_t commas,
                  int32_t decimalFormat, int32_t base, int32_t signedBase);

// Building blocks; each returns false (text "Overflow Error") when the value cannot be shown.
bool FormatInteger(double value, char* text, int radix, int maxDigits, bool commas, bool allowSign);
bool FormatFixed(double value, char* text, int decimals, bool commas, bool trim, bool rounding);
bool FormatExponent(double value, char* text, int digits, int step);
bool FormatSexagesimal(double value, char* text, int digits, char mark);

// The first count decimal digits of a fraction in [0, 1) as repeated multiplication by 10 in
// double precision gives them; returns the count up to the last digit that is not 0.
int FractionDigits(double fraction, int count, char* digits);

// floor(log10(magnitude)) exactly as the library's log10 gives it, for a finite magnitude > 0,
// but found from a table for all values not within a hair of a power of ten.
int DecimalExponent(double magnitude);

// The plain format that dialogs use: Decimal, Normal, 10 digits, no commas, base 10, unsigned.
inline void FormatPlain(char* text, double value) {
    FormatNumber(text, value, kDecimal, 10, 0, kNormal, 10, 0);
}

}  // namespace nbx
