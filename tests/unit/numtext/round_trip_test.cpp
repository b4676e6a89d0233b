// Format then parse in the same mode gives the value back up to the digits shown.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "numtext/number_format.h"
#include "numtext/number_parse.h"

namespace nbx {
namespace {

constexpr double kEps = std::numeric_limits<double>::epsilon();

std::string Format(double value, int32_t mode, int32_t digits, int32_t commas, int32_t format,
                   int32_t base, int32_t signedBase) {
    char text[kNumberTextSize];
    FormatNumber(text, value, mode, digits, commas, format, base, signedBase);
    return text;
}

// Half a unit of the last place the text shows, plus the noise of digit-by-digit arithmetic.
double DecimalTolerance(const std::string& text, double value) {
    const size_t point = text.find('.');
    const size_t mark = text.find('e');
    const size_t end = mark == std::string::npos ? text.size() : mark;
    const int decimals =
        point == std::string::npos || point > end ? 0 : static_cast<int>(end - point - 1);
    const int exponent = mark == std::string::npos ? 0 : std::atoi(text.c_str() + mark + 1);
    return 0.5 * std::pow(10.0, exponent - decimals) * (1 + 1e-9) + 64 * kEps * std::fabs(value);
}

// Values of every size the decimal formats show and read back: at the ends of the double
// range the parser's power of ten itself under- or overflows, so those are left out.
double RandomValue(std::mt19937_64& random) {
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    const int kind = static_cast<int>(random() % 4);
    double v;
    if (kind == 0) {
        v = mantissa(random) * std::pow(10.0, static_cast<int>(random() % 580) - 290);
    } else if (kind == 1) {
        v = mantissa(random) * std::pow(10.0, static_cast<int>(random() % 24) - 12);
    } else if (kind == 2) {
        v = static_cast<double>(random() % 100000) / 100.0;
    } else {
        v = static_cast<double>(random() % 5000000000ull);
    }
    return random() % 2 ? -v : v;
}

TEST(RoundTrip, DecimalFormats) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 40000; ++i) {
        const double v = RandomValue(random);
        for (int32_t format : {kNormal, kFixed, kScientific, kEngineering}) {
            const int32_t digits = static_cast<int32_t>(random() % 17);
            const int32_t mode = random() % 2 ? kDecimal : kStatistics;
            const std::string text = Format(v, mode, digits, 0, format, 10, 0);
            if (format == kFixed && std::fabs(v) < 0.5 * std::pow(10.0, -digits)) {
                // Shown as zero, perhaps "-0.000": reads as zero of either sign.
                EXPECT_EQ(ParseNumber(text.c_str(), mode, 10), 0.0) << text;
                continue;
            }
            const double back = ParseNumber(text.c_str(), mode, 10);
            EXPECT_NEAR(back, v, DecimalTolerance(text, v))
                << text << " format " << format << " digits " << digits;
        }
    }
}

TEST(RoundTrip, FinancialWithoutCommas) {
    std::mt19937_64 random(8);
    for (int i = 0; i < 40000; ++i) {
        const double v = RandomValue(random);
        const std::string text = Format(v, kFinancial, 10, 0, kNormal, 10, 0);
        if (std::fabs(v) < 0.005) continue;  // "0.00" or "-0.00"
        EXPECT_NEAR(ParseNumber(text.c_str(), kFinancial, 10), v, DecimalTolerance(text, v))
            << text;
    }
}

// The first exception: with thousands separators only the part before the first comma reads.
TEST(RoundTrip, FinancialWithCommasReadsUpToTheFirstComma) {
    std::mt19937_64 random(9);
    for (int i = 0; i < 20000; ++i) {
        const double v = static_cast<double>(random() % 400000000000ull) / 100.0;
        const std::string text = Format(v, kFinancial, 10, 1, kNormal, 10, 0);
        const size_t comma = text.find(',');
        if (comma == std::string::npos) {
            EXPECT_NEAR(ParseNumber(text.c_str(), kFinancial, 10), v, 0.005 + 64 * kEps * v);
        } else {
            EXPECT_EQ(ParseNumber(text.c_str(), kFinancial, 10),
                      ParseNumber(text.substr(0, comma).c_str(), kFinancial, 10))
                << text;
        }
    }
}

TEST(RoundTrip, BaseModes) {
    struct Mode {
        int32_t mode;
        int32_t base;
        int radix;
    };
    const Mode modes[] = {{kBinary, 10, 2}, {kOctal, 10, 8}, {kHexadecimal, 10, 16},
                          {kBaseN, 3, 3},   {kBaseN, 7, 7},  {kBaseN, 36, 36}};
    std::mt19937_64 random(10);
    for (const Mode& m : modes) {
        for (int i = 0; i < 20000; ++i) {
            const int32_t digits = static_cast<int32_t>(1 + random() % 16);
            const double most = std::fmin(std::pow(m.radix, digits) - 1, 4294967295.0);
            const double whole =
                std::floor(std::ldexp(static_cast<double>(random() >> 11), -53) * (most + 1));
            const double v = whole + (random() % 2 ? 0.75 : 0.0);  // fractions are cut
            const std::string text = Format(v, m.mode, digits, 0, kNormal, m.base, 0);
            EXPECT_EQ(ParseNumber(text.c_str(), m.mode, m.base), whole) << text;
        }
    }
}

// The second exception: a negative value shown as its 32-bit pattern reads back as that
// pattern. (With a sign, Binary always and the others when signed, it reads as 0: the
// parser takes no sign in the base modes.)
TEST(RoundTrip, NegativePatternsReadBackUnsigned) {
    std::mt19937_64 random(11);
    for (int32_t mode : {kOctal, kHexadecimal, kBaseN}) {
        for (int i = 0; i < 20000; ++i) {
            const double v = -static_cast<double>(1 + random() % 4294967295ull);
            const std::string text = Format(v, mode, 16, 0, kNormal, 5, 0);
            ASSERT_NE(text, "Overflow Error");
            EXPECT_EQ(ParseNumber(text.c_str(), mode, 5), 4294967296.0 + v) << text;
        }
    }
    EXPECT_EQ(ParseNumber(Format(-5, kBinary, 10, 0, kNormal, 10, 0).c_str(), kBinary, 10), 0);
}

TEST(RoundTrip, AngleAndTime) {
    std::mt19937_64 random(12);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int32_t mode : {kAngle, kTime}) {
        for (int i = 0; i < 40000; ++i) {
            const int32_t digits = static_cast<int32_t>(random() % 17);
            const double most = std::fmin(std::pow(10.0, std::min(digits, 10)), 4294967295.0);
            double v = unit(random) * most;
            if (digits == 0) v = unit(random);
            if (random() % 2) v = -v;
            const std::string text = Format(v, mode, digits, 0, kNormal, 10, 0);
            if (text == "Overflow Error") {
                // Only when the offset lifted the degrees into one more digit.
                EXPECT_GE(std::fabs(v) + 1e-7, most) << v;
                continue;
            }
            const int shown = digits < 3 ? digits : 3;
            const double delta = 0.5 * std::pow(0.1, digits < 7 ? 7 : digits);
            const double tolerance =
                std::pow(10.0, -shown) / 3600 + delta + 4096 * kEps * std::fmax(std::fabs(v), 1.0);
            EXPECT_NEAR(ParseNumber(text.c_str(), mode, 10), v, tolerance)
                << text << " digits " << digits;
        }
    }
}

}  // namespace
}  // namespace nbx
