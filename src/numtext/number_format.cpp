#include "numtext/number_format.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "numtext/decimal_powers.h"

namespace nbx {
namespace {

constexpr double kLimit = 4294967295.0;  // 2^32 - 1, the largest integer part shown as such
constexpr double kTwoTo32 = 4294967296.0;
constexpr int kMaxDigits = 16;
constexpr double kSixtieth = 0.016666666666666666;

constexpr uint64_t kPowersOfTenInt[17] = {1ull,
                                          10ull,
                                          100ull,
                                          1000ull,
                                          10000ull,
                                          100000ull,
                                          1000000ull,
                                          10000000ull,
                                          100000000ull,
                                          1000000000ull,
                                          10000000000ull,
                                          100000000000ull,
                                          1000000000000ull,
                                          10000000000000ull,
                                          100000000000000ull,
                                          1000000000000000ull,
                                          10000000000000000ull};

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Copies n <= 64 bytes with a few fixed-size moves (overlapping where n is not a power of
// two) instead of a call: these texts are a handful of characters.
void CopyShort(char* out, const char* from, int n) {
    if (n >= 16) {
        for (int k = 0; k + 16 <= n; k += 16) std::memcpy(out + k, from + k, 16);
        std::memcpy(out + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(out, from, 8);
        std::memcpy(out + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(out, from, 4);
        std::memcpy(out + n - 4, from + n - 4, 4);
    } else if (n >= 2) {
        std::memcpy(out, from, 2);
        std::memcpy(out + n - 2, from + n - 2, 2);
    } else if (n == 1) {
        *out = *from;
    }
}

uint64_t Pair(uint32_t n) {
    uint16_t pair;
    std::memcpy(&pair, kDigitPairs + 2 * n, 2);
    return pair;
}

// q < 10^16 as 16 digits with leading zeros, packed in two words in memory order (the
// first digit in the lowest byte); the four groups of four are independent.
void SixteenDigits(uint64_t q, uint64_t* high, uint64_t* low) {
    static_assert(std::endian::native == std::endian::little, "digits are packed little-endian");
    const uint32_t top = static_cast<uint32_t>(q / 100000000u);
    const uint32_t bottom = static_cast<uint32_t>(q % 100000000u);
    auto pack = [](uint32_t eight) {
        const uint32_t a = eight / 10000u;
        const uint32_t b = eight % 10000u;
        return Pair(a / 100u) | Pair(a % 100u) << 16 | Pair(b / 100u) << 32 | Pair(b % 100u) << 48;
    };
    *high = pack(top);
    *low = pack(bottom);
}

int Fail(char* text) {
    std::memcpy(text, kOverflowText, sizeof kOverflowText);
    return -1;
}

int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// The internal writers return the length written (text is NUL-terminated) or -1 after
// writing "Overflow Error"; the length saves the callers a strlen when they append.

template <unsigned kRadix>
int WriteDigits(uint32_t n, char* out, int maxDigits, bool commas, bool negative, unsigned radix) {
    const unsigned r = kRadix != 0 ? kRadix : radix;
    char buffer[64];
    char* p = buffer + sizeof buffer;
    int count = 0;
    do {
        if (count >= maxDigits) return Fail(out);
        const unsigned d = n % r;
        n /= r;
        *--p = static_cast<char>(d <= 9 ? '0' + d : 'A' + d - 10);
        ++count;
        if (commas && n != 0 && count % 3 == 0) *--p = ',';
    } while (n != 0);
    if (negative) *--p = '-';
    const int length = static_cast<int>(buffer + sizeof buffer - p);
    CopyShort(out, p, length);
    out[length] = '\0';
    return length;
}

// The common case, decimal without separators, written in place: count the digits first,
// then fill them in from the right two at a time.
int WriteDecimalDigits(uint32_t n, char* out, int maxDigits, bool negative) {
    int count = 1;
    while (count < 10 && n >= kPowersOfTenInt[count]) ++count;
    if (count > maxDigits) return Fail(out);
    int length = 0;
    if (negative) out[length++] = '-';
    length += count;
    char* p = out + length;
    while (n >= 100) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (n % 100u), 2);
        n /= 100u;
    }
    if (n >= 10) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * n, 2);
    } else {
        *--p = static_cast<char>('0' + n);
    }
    out[length] = '\0';
    return length;
}

int WriteInteger(double value, char* out, int radix, int maxDigits, bool commas, bool allowSign) {
    // The negated test also refuses NaN.
    if (!(value <= kLimit)) return Fail(out);
    radix = Clamp(radix, 2, 36);
    bool negative = false;
    uint32_t n;
    if (allowSign && value < 0) {
        if (-value > kLimit) return Fail(out);
        negative = true;
        n = static_cast<uint32_t>(-value);
    } else if (value >= -9223372036854775808.0) {
        // Truncated as a 64-bit integer, then the low 32 bits: the two's-complement pattern.
        n = static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(value)));
    } else {
        // Beyond 64 bits a double is a whole number; fmod gives its residue exactly.
        if (std::isinf(value)) return Fail(out);
        const double r = std::fmod(value, kTwoTo32);
        n = static_cast<uint32_t>(static_cast<int64_t>(r < 0 ? r + kTwoTo32 : r));
    }
    if (n == 0) {
        if (negative) {
            std::memcpy(out, "-0", 3);
            return 2;
        }
        std::memcpy(out, "0", 2);
        return 1;
    }
    if (radix == 10 && !commas) return WriteDecimalDigits(n, out, maxDigits, negative);
    if (radix == 10) return WriteDigits<10>(n, out, maxDigits, commas, negative, 10);
    if (radix == 16) return WriteDigits<16>(n, out, maxDigits, commas, negative, 16);
    if (radix == 2) return WriteDigits<2>(n, out, maxDigits, commas, negative, 2);
    if (radix == 8) return WriteDigits<8>(n, out, maxDigits, commas, negative, 8);
    return WriteDigits<0>(n, out, maxDigits, commas, negative, static_cast<unsigned>(radix));
}

int WriteExponent(double value, char* out, int digits, int step);

// The digits of f by repeated multiplication in double precision: f = f * 10, digit = its
// integer part, f = f - digit. Returns the count up to the last digit that is not 0.
int FractionDigitsInDoubles(double f, int count, char* out) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        f *= 10.0;
        int d = static_cast<int>(f);
        if (d > 9) d = 9;  // f < 1 keeps f * 10 below 10; this only guards the text
        f -= d;
        out[i] = static_cast<char>('0' + d);
        if (d != 0) kept = i + 1;
    }
    return kept;
}

}  // namespace

int FractionDigits(double fraction, int count, char* out) {
    // The same digits, bit for bit, from 64-bit fixed point: only the product f * 10 rounds
    // (the digit's subtraction is exact), so rounding that product to 53 significant bits,
    // half to even, is all the double arithmetic does. Multiplying by 10 adds a trailing zero
    // bit and a rounding never removes any, so from 14 trailing zeros on no product rounds
    // (one drops at most 15 bits) and the rest are the exact decimals of the fixed-point
    // fraction, taken in one multiplication. A fraction with bits below 2^-64 keeps the
    // double loop.
    __extension__ typedef unsigned __int128 Wide;
    if (!(fraction >= 0.0 && fraction < 1.0) || count <= 0 || count > 16) {
        return FractionDigitsInDoubles(fraction, count, out);
    }
    const double scaled = fraction * 0x1p64;  // exact: a power of two
    const uint64_t start = static_cast<uint64_t>(scaled);
    if (static_cast<double>(start) != scaled) return FractionDigitsInDoubles(fraction, count, out);
    uint64_t f = start;
    int i = 0;
    for (; i < count && f != 0 && __builtin_ctzll(f) < 14; ++i) {
        const Wide product = static_cast<Wide>(f) * 10u;
        unsigned digit = static_cast<unsigned>(product >> 64);
        uint64_t low = static_cast<uint64_t>(product);
        // Bits of the 64-bit fraction below the product's 53rd significant bit.
        const int dropped =
            digit != 0 ? 12 + (31 - __builtin_clz(digit)) : 11 - __builtin_clzll(low);
        if (dropped > 0) {
            const uint64_t unit = uint64_t{1} << dropped;
            const uint64_t rounded = low + (unit / 2 - 1) + ((low >> dropped) & 1);
            digit += rounded < low ? 1 : 0;
            low = rounded & ~(unit - 1);
        }
        if (digit > 9) {
            // Not reachable from a fraction below 1; hand the rest to the double loop.
            const double previous = static_cast<double>(f) * 0x1p-64;
            FractionDigitsInDoubles(previous, count - i, out + i);
            break;
        }
        out[i] = static_cast<char>('0' + digit);
        f = low;
    }
    if (i < count) {
        if (f == 0) {
            std::memset(out + i, '0', static_cast<size_t>(count - i));
        } else {
            const int rest = count - i;
            const uint64_t q =
                static_cast<uint64_t>((static_cast<Wide>(f) * kPowersOfTenInt[rest]) >> 64);
            uint64_t high;  // digits 0 ... 7 of the 16, in memory order
            uint64_t low;   // digits 8 ... 15
            SixteenDigits(q, &high, &low);
            char* to = out + i;
            // rest is 1 ... 16. The digits go out in overlapping fixed-size stores straight
            // from registers; a byte buffer read back wider than it was written would stall.
            if (rest > 8) {
                const uint64_t lead = high >> (8 * (16 - rest));
                std::memcpy(to, &lead, 8);  // its surplus bytes are overwritten next
                std::memcpy(to + rest - 8, &low, 8);
            } else if (rest == 8) {
                std::memcpy(to, &low, 8);
            } else if (rest >= 4) {
                const uint32_t lead = static_cast<uint32_t>(low >> (8 * (8 - rest)));
                const uint32_t last = static_cast<uint32_t>(low >> 32);
                std::memcpy(to, &lead, 4);
                std::memcpy(to + rest - 4, &last, 4);
            } else if (rest >= 2) {
                const uint16_t lead = static_cast<uint16_t>(low >> (8 * (8 - rest)));
                const uint16_t last = static_cast<uint16_t>(low >> 48);
                std::memcpy(to, &lead, 2);
                std::memcpy(to + rest - 2, &last, 2);
            } else {
                *to = static_cast<char>(low >> 56);
            }
        }
    }
    int kept = count;
    while (kept > 0 && out[kept - 1] == '0') --kept;
    return kept;
}

namespace {

int WriteFixed(double value, char* out, int decimals, bool commas, bool trim, bool rounding) {
    if (std::isnan(value)) return Fail(out);
    decimals = Clamp(decimals, 0, kMaxDigits);
    if (std::fabs(value) > kLimit) return WriteExponent(value, out, decimals, 1);
    if (rounding) {
        const double half = kHalfUnits[decimals];
        const double magnitude = std::fabs(value);
        const double rounded = magnitude + half;
        // "Exceeds" is judged on the exact sum: 4294967295 plus any offset is past the limit
        // even where the double sum rounds back onto it.
        if (rounded > kLimit || (rounded == kLimit && half > kLimit - magnitude)) {
            return WriteExponent(value, out, decimals, 1);
        }
        value = value >= 0 ? value + half : value - half;
    }
    int length = WriteInteger(value, out, 10, kMaxDigits, commas, true);
    if (length < 0) return length;
    if (decimals > 0) {
        out[length++] = '.';
        const double magnitude = std::fabs(value);
        const int used = FractionDigits(magnitude - std::trunc(magnitude), decimals, out + length);
        length += trim ? used : decimals;
    }
    out[length] = '\0';
    return length;
}

// value / 10^e for the mantissa. Below the normal range 10^e is no double, so the value is
// first scaled up by 2^64 (exact) and divided by 10^e * 2^64: one rounding, as above it.
double Mantissa(double value, int e) {
    if (e >= kMinPowerOfTen && e <= kMaxPowerOfTen) return value / PowerOfTenTable(e);
    if (e >= kMinTinyPower && e < kMinPowerOfTen) {
        return (value * kTinyScale) / kTinyPowersOfTenScaled[e - kMinTinyPower];
    }
    return value / std::pow(10.0, e);  // no finite double has its exponent out here
}

int WriteExponent(double value, char* out, int digits, int step) {
    if (!std::isfinite(value)) return Fail(out);
    digits = Clamp(digits, 0, kMaxDigits + 1);
    int e = 0;
    double m = 0.0;
    if (value != 0) {
        const int unit = step == 3 ? 3 : 1;
        e = DecimalExponent(std::fabs(value));
        if (unit == 3) e -= ((e % 3) + 3) % 3;
        m = Mantissa(value, e);
        if (e < kMinPowerOfTen) {
            // The log of a subnormal may sit on the wrong side of a power; the mantissa of
            // these smallest doubles is kept between 1 and 10 (or 1000) all the same.
            const double top = unit == 3 ? 1000.0 : 10.0;
            if (std::fabs(m) < 1.0 && e - unit >= kMinTinyPower) {
                e -= unit;
                m = Mantissa(value, e);
            } else if (std::fabs(m) >= top) {
                e += unit;
                m = Mantissa(value, e);
            }
        }
    }
    int length = WriteFixed(m, out, digits > 1 ? digits - 1 : 0, false, true, true);
    if (length < 0) return length;
    out[length++] = 'e';
    const int tail = WriteInteger(e, out + length, 10, 5, false, true);
    if (tail < 0) return Fail(out);
    return length + tail;
}

int WriteSexagesimal(double value, char* out, int digits, char mark) {
    if (!std::isfinite(value)) return Fail(out);
    digits = Clamp(digits, 0, kMaxDigits);
    // The offset keeps 30.5 from showing as 30' 29.999". Below 7 digits it stays at its
    // 7-digit size: half a unit of the shown digits would reach the seconds there (18" at 2).
    const double delta = kHalfUnits[digits > 7 ? digits : 7];
    const double a = std::fabs(value) + delta;
    const double h = std::floor(a);
    int length = 0;
    if (value < 0) out[length++] = '-';
    const int hours = WriteInteger(h, out + length, 10, digits, false, false);
    if (hours < 0) return Fail(out);
    length += hours;
    const double f = a - h;
    const double m = std::floor(60.0 * f);
    double s = (f - m * kSixtieth) * 3600.0;
    // 1/60 is taken a hair short; never let that show as negative seconds.
    if (s < 0) s = 0;
    out[length++] = mark;
    out[length++] = ' ';
    length += WriteInteger(m, out + length, 10, 2, false, true);
    out[length++] = '\'';
    out[length++] = ' ';
    const int seconds = WriteFixed(s, out + length, digits < 3 ? digits : 3, false, true, false);
    if (seconds < 0) return Fail(out);
    length += seconds;
    out[length++] = '"';
    out[length] = '\0';
    return length;
}

}  // namespace

int DecimalExponent(double magnitude) {
    uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0 || biased == 0x7FF) return static_cast<int>(std::floor(std::log10(magnitude)));
    // floor(binary exponent * log10(2)) is at most one below the answer.
    int k = ((biased - 1023) * 78913) >> 18;
    if (k < kMinPowerOfTen || k + 1 > kMaxPowerOfTen) {
        return static_cast<int>(std::floor(std::log10(magnitude)));
    }
    if (magnitude < PowerOfTenTable(k)) {
        --k;
    } else if (magnitude >= PowerOfTenTable(k + 1)) {
        ++k;
    }
    // Right next to a power of ten the library's rounding of log10 decides; ask it there.
    constexpr double kMargin = 1e-11;
    if (k < kMinPowerOfTen || k + 1 > kMaxPowerOfTen ||
        magnitude < PowerOfTenTable(k) * (1 + kMargin) ||
        magnitude > PowerOfTenTable(k + 1) * (1 - kMargin)) {
        return static_cast<int>(std::floor(std::log10(magnitude)));
    }
    return k;
}

bool FormatInteger(double value, char* text, int radix, int maxDigits, bool commas,
                   bool allowSign) {
    return WriteInteger(value, text, radix, maxDigits, commas, allowSign) >= 0;
}

bool FormatFixed(double value, char* text, int decimals, bool commas, bool trim, bool rounding) {
    return WriteFixed(value, text, decimals, commas, trim, rounding) >= 0;
}

bool FormatExponent(double value, char* text, int digits, int step) {
    return WriteExponent(value, text, digits, step) >= 0;
}

bool FormatSexagesimal(double value, char* text, int digits, char mark) {
    return WriteSexagesimal(value, text, digits, mark) >= 0;
}

void FormatNumber(char* text, double value, int32_t numberMode, int32_t digits, int32_t commas,
                  int32_t decimalFormat, int32_t base, int32_t signedBase) {
    if (std::isnan(value) || value == HUGE_VAL) {
        std::memcpy(text, kOverflowText, sizeof kOverflowText);
        return;
    }
    if (value == -HUGE_VAL) {
        std::memcpy(text, kUnderflowText, sizeof kUnderflowText);
        return;
    }
    const int shown = Clamp(digits, 0, kMaxDigits);
    const bool sign = signedBase != 0;
    switch (numberMode) {
        case kBinary:
            WriteInteger(value, text, 2, shown, false, true);
            return;
        case kOctal:
            WriteInteger(value, text, 8, shown, false, sign);
            return;
        case kHexadecimal:
            WriteInteger(value, text, 16, shown, false, sign);
            return;
        case kBaseN:
            WriteInteger(value, text, Clamp(base, 2, 36), shown, false, sign);
            return;
        case kFinancial:
            WriteFixed(value, text, 2, commas != 0, false, true);
            return;
        case kAngle:
            WriteSexagesimal(value, text, shown, '\xBA');
            return;
        case kTime:
            WriteSexagesimal(value, text, shown, 'h');
            return;
        default:
            break;
    }
    switch (decimalFormat) {
        case kFixed:
            WriteFixed(value, text, shown, false, false, true);
            return;
        case kScientific:
            WriteExponent(value, text, shown, 1);
            return;
        case kEngineering:
            WriteExponent(value, text, shown, 3);
            return;
        default: {
            const double magnitude = std::fabs(value);
            if (value != 0 && (magnitude < 0.01 || magnitude >= PowerOfTenTable(shown))) {
                WriteExponent(value, text, shown, 1);
                return;
            }
            if (WriteFixed(value, text, shown, false, true, true) < 0) {
                WriteExponent(value, text, shown, 1);
            }
            return;
        }
    }
}

}  // namespace nbx
