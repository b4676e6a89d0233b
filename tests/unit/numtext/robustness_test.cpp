// Any double with any settings, in range or not: at most 32 characters and a NUL, written
// within them, and only characters the formats use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "numtext/number_format.h"

namespace nbx {
namespace {

// Counts characters without the NUL, so the NUL may sit at index 32 at the latest and the text
// takes up to 33 bytes.
constexpr int kMaxText = 32;
// Must be neither 0, which the search for the NUL would take as the end of the text, nor a
// character that AllowedCharacter accepts, so that leftover filler inside a text is caught.
constexpr unsigned char kUntouched = 0xA5;

// Copies the bits instead of converting the number. This is the defined way to reinterpret them,
// and it lets a test choose the exact pattern, NaN payloads included.
double FromBits(uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Takes an unsigned char on purpose: where char is signed, the byte 0xBA would be negative and
// never equal the constant. Lower-case letters other than e and h are rejected, so a stray "inf"
// or "nan" from a library formatter fails.
bool AllowedCharacter(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '.' || c == ',' || c == 'e' ||
           c == '-' || c == 0xBA || c == 'h' || c == ' ' || c == '\'' || c == '"';
}

// Formats one value per call and counts the calls. An ASSERT inside Check leaves only Check, so
// callers have to ask HasFatalFailure themselves before going on.
struct Sweep {
    long calls = 0;
    void Check(double value, int32_t mode, int32_t digits, int32_t commas, int32_t format,
               int32_t base, int32_t signedBase) {
        unsigned char buffer[kNumberTextSize];
        std::memset(buffer, kUntouched, sizeof buffer);
        char* text = reinterpret_cast<char*>(buffer);
        FormatNumber(text, value, mode, digits, commas, format, base, signedBase);
        ++calls;
        // This has to come before the string is built below, since that construction reads up to
        // the first NUL and would run on without one.
        const void* nul = std::memchr(buffer, 0, kMaxText + 1);
        ASSERT_NE(nul, nullptr) << "no NUL within 33 bytes for " << value << " mode " << mode;
        // Bytes from index 33 onwards must still hold the filler. Those between the NUL and index
        // 32 may have been used as working space and are not examined.
        for (int i = kMaxText + 1; i < kNumberTextSize; ++i) {
            ASSERT_EQ(buffer[i], kUntouched) << "wrote byte " << i << " for " << value;
        }
        const std::string s = text;
        // The two messages contain lower-case letters that AllowedCharacter rejects, so they are
        // accepted as whole strings before the character check.
        if (s == "Overflow Error" || s == "Underflow Error") return;
        ASSERT_FALSE(s.empty()) << value;
        for (unsigned char c : s) {
            ASSERT_TRUE(AllowedCharacter(c)) << "'" << s << "' for " << value << " mode " << mode;
        }
    }
};

const int32_t kModes[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1000, INT32_MIN, INT32_MAX};
// Besides ordinary digit counts, the table holds negative ones, values just above 16 and both ends
// of int32_t, where an unclamped count would overflow the buffer or the arithmetic.
const int32_t kDigits[] = {INT32_MIN, -1, 0, 1, 2, 3, 6, 7, 9, 10, 11, 15, 16, 17, 40, INT32_MAX};
const int32_t kFormats[] = {-1, 0, 1, 2, 3, 4, INT32_MAX};
const int32_t kBases[] = {INT32_MIN, -1, 0, 1, 2, 3, 10, 16, 35, 36, 37, INT32_MAX};
// The -1 stands for a nonzero flag that is not 1, which code comparing with 1 would treat
// differently from code testing for nonzero.
const int32_t kFlags[] = {0, 1, -1};

TEST(Robustness, SpecialValuesWithEverySetting) {
    const double specials[] = {
        0.0,
        -0.0,
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        FromBits(0x7FF0000000000001ull),  // signalling NaN payload
        FromBits(0xFFF8DEADBEEF0001ull),  // negative NaN with payload
        FromBits(0x7FFFFFFFFFFFFFFFull),
        std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(),
        FromBits(0x000FFFFFFFFFFFFFull),  // largest subnormal
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::max(),
        -std::numeric_limits<double>::max(),
        1e308,
        -1e308,
        1e-308,
        -9.999999999999999e-5,
        0.0099999999999999,
        0.01,
        4294967295.0,
        -4294967295.0,
        4294967294.9999995,
        4294967295.5,
        4294967296.0,
        -4294967296.0,
        9223372036854775807.0,
        -9223372036854775808.0,
        -9223372036854777856.0,
        18446744073709551616.0,
        -1e20,
        9.9999999999999999e15,
        -999999.9999999999,
        std::nextafter(1000.0, 0.0),
        std::nextafter(1e-300, 0.0),
    };
    Sweep sweep;
    for (double v : specials) {
        for (int32_t mode : kModes) {
            for (int32_t digits : kDigits) {
                for (int32_t format : kFormats) {
                    for (int32_t base : kBases) {
                        for (int32_t commas : kFlags) {
                            for (int32_t signedBase : kFlags) {
                                sweep.Check(v, mode, digits, commas, format, base, signedBase);
                                // Leaves all the nested loops at the first failure. Otherwise one
                                // fault could be reported for a great many combinations.
                                if (testing::Test::HasFatalFailure()) return;
                            }
                        }
                    }
                }
            }
        }
    }
    // Catches a table emptied by mistake, which would let the test pass without checking anything.
    // At present there are 14 * 16 * 7 * 12 * 3 * 3 = 169,344 settings for each of 35 values, or
    // 5,927,040 calls.
    EXPECT_GT(sweep.calls, 1000000);
}

TEST(Robustness, RandomBitPatternsAndSettings) {
    std::mt19937_64 random(42);
    Sweep sweep;
    // The parameter is a reference so that it keeps its array type and sizeof gives the size of
    // the whole table. Taken by value, the table would decay to a pointer and the count would be
    // wrong.
    auto pick = [&random](const auto& table) {
        return table[random() % (sizeof table / sizeof table[0])];
    };
    for (int i = 0; i < 300000; ++i) {
        double v;
        switch (i % 4) {
            case 0:
                v = FromBits(random());  // any pattern: NaNs, subnormals, huge
                break;
            case 1:
                // The shift leaves 53 bits, which a double holds exactly, and the exponent runs
                // from -100 to 39. This gives full-precision values between tiny fractions and
                // just under 2 to the 92nd.
                v = std::ldexp(static_cast<double>(random() >> 11),
                               static_cast<int>(random() % 140) - 100);
                break;
            case 2:
                v = static_cast<double>(static_cast<int64_t>(random())) /
                    static_cast<double>(1 + random() % 1000000);
                break;
            default:
                // Takes the neighbour just below or above a power of ten, where rounding may
                // change the number of digits. Exponents run from -320, which is subnormal, to
                // 309, where pow gives infinity and the step down gives the largest finite double.
                v = std::nextafter(std::pow(10.0, static_cast<int>(random() % 630) - 320),
                                   random() % 2 ? 0.0 : std::numeric_limits<double>::infinity());
                break;
        }
        if (random() % 2) v = -v;
        for (int k = 0; k < 8; ++k) {
            // Two thirds of the draws are spread evenly over 0 to 16. The rest come from the table
            // with its out-of-range counts.
            const int32_t digits =
                random() % 3 ? static_cast<int32_t>(random() % 17) : pick(kDigits);
            sweep.Check(v, pick(kModes), digits, pick(kFlags), pick(kFormats), pick(kBases),
                        pick(kFlags));
            if (testing::Test::HasFatalFailure()) return;
        }
    }
}

}  // namespace
}  // namespace nbx
