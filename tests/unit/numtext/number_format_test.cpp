/*
 * Checks, character by character, the text that the number formatting functions write into a
 * caller's buffer, and checks the digit, exponent and power-of-ten helpers beside them. Two tables
 * of cases run through one parameterised test, which hands each row's settings to FormatNumber by
 * way of Format. Separate tests then call the lower-level formatters directly, with options and
 * return values that the tables do not reach. The numeric helpers are compared with standard
 * library results or a plain loop, either exactly or within a stated tolerance. The tests share no
 * mutable state, so they can run in any order.
 */
#include "numtext/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "numtext/decimal_powers.h"

namespace nbx {
namespace {

// The fields stand in the order in which Format passes them to FormatNumber, and the helpers below
// fill them by position. They all have the same type, so moving one would send values to the wrong
// setting without a compile error.
struct Settings {
    int32_t numberMode = kDecimal;
    int32_t digits = 10;
    int32_t commas = 0;
    int32_t decimalFormat = kNormal;
    int32_t base = 10;
    int32_t signedBase = 0;
};

std::string Format(double value, const Settings& s) {
    char text[kNumberTextSize];
    // Starting from X instead of zero bytes makes a missing terminator or a gap in the output show
    // up as stray characters in the comparison.
    std::memset(text, 'X', sizeof text);
    FormatNumber(text, value, s.numberMode, s.digits, s.commas, s.decimalFormat, s.base,
                 s.signedBase);
    return text;
}

// Normal format turns to an exponent at both ends of its range. With 10 digits, 0.01 stays plain
// but 0.0099 gives 9.9e-3, and 4294967294.9 stays plain but 4294967295 gives 4.294967295e9. Zero
// is exempt from the lower bound and gives "0.". With 0 digits the upper bound drops, so 4.2 gives
// 4e0.
Settings Normal(int digits) {
    return {kDecimal, digits, 0, kNormal, 10, 0};
}
// Here digits counts decimals, and trailing zeros stay, so 3 with 2 digits gives 3.00. The sign
// survives even when the shown digits are all zero: -0.001 gives -0.00.
Settings Fixed(int digits) {
    return {kDecimal, digits, 0, kFixed, 10, 0};
}
// Here digits counts mantissa digits, one of them before the point. The mantissa is not adjusted
// after rounding: 996000 with 2 digits is 9.96e5, which rounds to 10.0 and prints as 10.e5.
Settings Scientific(int digits) {
    return {kDecimal, digits, 0, kScientific, 10, 0};
}
// The decimals are again digits minus one, however many digits precede the point. With 3 digits
// 999999 is 999.999e3, which rounds at 2 decimals and prints as 1000.e3.
Settings Engineering(int digits) {
    return {kDecimal, digits, 0, kEngineering, 10, 0};
}
Settings Financial(int commas) {
    return {kFinancial, 10, commas, kNormal, 10, 0};
}
// The base matters for kBaseN only; hexadecimal rows leave it at 10 and still expect FF for 255.
// With signedBase 0 a negative value prints as its 32-bit two's complement pattern, so -1 gives
// FFFFFFFF, except in binary, which keeps a minus sign either way.
Settings Integer(int32_t mode, int digits, int signedBase = 0, int base = 10) {
    return {mode, digits, 0, kNormal, base, signedBase};
}
// Here digits limits the whole degrees, so 100 with 2 digits overflows. Seconds are cut, not
// rounded: 1.2345 shows as 1.234. A negative value below one degree keeps its sign, as in -0
// degrees 30 minutes for -0.5.
Settings Angle(int digits) {
    return {kAngle, digits, 0, kNormal, 10, 0};
}
Settings Time(int digits) {
    return {kTime, digits, 0, kNormal, 10, 0};
}

// In the expected texts \xBA is one byte, the degree mark. The space behind it also ends the
// escape; a hexadecimal digit placed there would be read as part of it.
struct Case {
    const char* name;
    Settings settings;
    double value;
    const char* text;
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The documented behaviour, one row per case.
const Case kDocumentedCases[] = {
    {"normal five", Normal(10), 5, "5."},
    {"normal zero", Normal(10), 0, "0."},
    {"normal tenth", Normal(10), 0.1, "0.1"},
    {"normal two thirds", Normal(10), 2.0 / 3.0, "0.6666666667"},
    {"normal negative quarter", Normal(10), -0.25, "-0.25"},
    {"normal below hundredth", Normal(10), 0.0099, "9.9e-3"},
    {"normal hundredth", Normal(10), 0.01, "0.01"},
    {"normal half", Normal(10), 123456789.5, "123456789.5"},
    {"normal 32-bit limit", Normal(10), 4294967295, "4.294967295e9"},
    {"normal above limit", Normal(10), 9999999999, "9.999999999e9"},
    {"normal threshold", Normal(10), 1e10, "1.e10"},
    {"fixed three", Fixed(2), 3, "3.00"},
    {"fixed negative half", Fixed(2), -0.5, "-0.50"},
    {"fixed no commas", Fixed(2), 1234567, "1234567.00"},
    {"fixed 32-bit limit", Fixed(10), 4294967295, "4.294967295e9"},
    {"scientific", Scientific(10), 12345.678, "1.2345678e4"},
    {"scientific small", Scientific(10), 0.000125, "1.25e-4"},
    {"scientific one", Scientific(10), 1, "1.e0"},
    {"scientific zero", Scientific(10), 0, "0.e0"},
    {"scientific negative", Scientific(10), -2.5e-7, "-2.5e-7"},
    {"scientific no renormalising", Scientific(2), 996000, "10.e5"},
    {"scientific no decimals", Scientific(0), 4.2e9, "4e9"},
    {"engineering", Engineering(10), 12345.678, "12.345678e3"},
    {"engineering small", Engineering(10), 0.000125, "125.e-6"},
    {"engineering no renormalising", Engineering(3), 999999, "1000.e3"},
    {"financial commas", Financial(1), 1234567.891, "1,234,567.89"},
    {"financial negative commas", Financial(1), -1234.5, "-1,234.50"},
    {"financial exponent", Financial(0), 5e12, "5.e12"},
    {"hex", Integer(kHexadecimal, 10), 255, "FF"},
    {"hex minus one", Integer(kHexadecimal, 10), -1, "FFFFFFFF"},
    {"hex signed minus one", Integer(kHexadecimal, 10, 1), -1, "-1"},
    {"hex above 32 bits", Integer(kHexadecimal, 10), 4294967296, "Overflow Error"},
    {"octal pattern", Integer(kOctal, 11), -2, "37777777776"},
    {"binary most", Integer(kBinary, 10), 1023, "1111111111"},
    {"binary too many digits", Integer(kBinary, 10), 1024, "Overflow Error"},
    {"binary negative", Integer(kBinary, 10), -5, "-101"},
    {"base 36 digit", Integer(kBaseN, 10, 0, 36), 35, "Z"},
    {"base 36 ten", Integer(kBaseN, 10, 0, 36), 36, "10"},
    {"octal no digits zero", Integer(kOctal, 0), 0, "0"},
    {"octal no digits one", Integer(kOctal, 0), 1, "Overflow Error"},
    {"angle half", Angle(10), 30.5, "30\xBA 30' 0.\""},
    {"angle negative", Angle(10), -1.5, "-1\xBA 30' 0.\""},
    {"angle negative below one", Angle(10), -0.5, "-0\xBA 30' 0.\""},
    {"angle seconds cut", Angle(10), 10 + 1.2345 / 3600, "10\xBA 0' 1.234\""},
    {"time", Time(10), 2.25, "2h 15' 0.\""},
    {"angle degrees digits", Angle(2), 100, "Overflow Error"},
    {"infinity", Normal(10), kInf, "Overflow Error"},
    {"infinity hex", Integer(kHexadecimal, 10), kInf, "Overflow Error"},
    {"infinity angle", Angle(10), kInf, "Overflow Error"},
    {"nan", Normal(10), kNaN, "Overflow Error"},
    {"nan binary", Integer(kBinary, 10), kNaN, "Overflow Error"},
    {"nan financial", Financial(1), kNaN, "Overflow Error"},
    {"minus infinity", Normal(10), -kInf, "Underflow Error"},
    {"minus infinity hex", Integer(kHexadecimal, 10), -kInf, "Underflow Error"},
    {"minus infinity time", Time(10), -kInf, "Underflow Error"},
};

// Further behaviour of the same rules: halfway cases, limits, the integer modes' corners,
// settings outside their ranges.
const Case kFurtherCases[] = {
    {"halfway in binary", Fixed(2), -7.125, "-7.12"},
    {"negative zero normal", Normal(10), -0.0, "0."},
    {"negative zero scientific", Scientific(10), -0.0, "0.e0"},
    {"negative fraction fixed", Fixed(2), -0.001, "-0.00"},
    {"normal below limit", Normal(10), 4294967294.9, "4294967294.9000000953"},
    {"fixed zero decimals", Fixed(0), 2.5, "3"},
    {"fixed zero decimals at limit", Fixed(0), 4294967294.5, "4294967295"},
    {"normal zero digits", Normal(0), 0.5, "1"},
    {"normal zero digits above one", Normal(0), 4.2, "4e0"},
    {"normal large negative", Normal(10), -1e300, "-1.e300"},
    {"normal largest", Normal(10), 1.7976931348623157e308, "1.797693135e308"},
    {"normal most negative", Normal(16), -1.7976931348623157e308, "-1.797693134862316e308"},
    {"normal smallest normal", Normal(10), 2.2250738585072014e-308, "2.225073859e-308"},
    {"normal subnormal", Normal(10), 4.9406564584124654e-324, "4.940656458e-324"},
    {"normal subnormal 16", Normal(16), 4.9406564584124654e-324, "4.940656458412465e-324"},
    {"engineering subnormal", Engineering(10), 4.9406564584124654e-324, "4.940656458e-324"},
    {"engineering tiny", Engineering(10), 1e-320, "9.999888672e-321"},
    {"scientific just below 1000", Scientific(10), std::nextafter(1000.0, 0.0), "1.e3"},
    {"sixteen decimals", Fixed(16), -4294967294.5, "-4294967294.5000000000000000"},
    {"financial small negative", Financial(1), -0.5, "-0.50"},
    {"financial no commas", Financial(0), 1234567.891, "1234567.89"},
    {"financial limit", Financial(1), 4294967294.99, "4,294,967,294.99"},
    {"financial rounds over limit", Financial(1), 4294967294.999, "4.3e9"},
    {"hex limit", Integer(kHexadecimal, 10), 4294967295, "FFFFFFFF"},
    {"hex signed below limit", Integer(kHexadecimal, 10, 1), -4294967296, "Overflow Error"},
    {"hex pattern huge negative", Integer(kHexadecimal, 10), -1e20, "9CF00000"},
    {"hex pattern beyond 64 bits", Integer(kHexadecimal, 10), -1e300, "0"},
    {"hex fraction truncated", Integer(kHexadecimal, 10), 255.9, "FF"},
    {"hex negative fraction", Integer(kHexadecimal, 10), -0.5, "0"},
    {"binary negative fraction", Integer(kBinary, 10), -0.5, "-0"},
    {"binary 16 digits", Integer(kBinary, 16), 65535, "1111111111111111"},
    {"binary ignores unsigned", Integer(kBinary, 10, 0), -1, "-1"},
    {"octal signed", Integer(kOctal, 10, 1), -8, "-10"},
    {"base 3", Integer(kBaseN, 10, 0, 3), 8, "22"},
    {"base 36 pattern", Integer(kBaseN, 10, 0, 36), -1, "1Z141Z3"},
    {"angle zero", Angle(10), 0, "0\xBA 0' 0.\""},
    {"angle two digits zero", Angle(2), 0, "0\xBA 0' 0.\""},
    {"angle two digits half", Angle(2), 30.5, "30\xBA 30' 0.\""},
    {"angle zero digits", Angle(0), 0.5, "0\xBA 30' 0\""},
    {"angle zero digits one", Angle(0), 1, "Overflow Error"},
    {"angle limit", Angle(10), 4294967295, "4294967295\xBA 0' 0.\""},
    {"angle beyond limit", Angle(16), 4294967296, "Overflow Error"},
    {"time seconds", Time(10), 1 + 59.0 / 60 + 59.5 / 3600, "1h 59' 59.5\""},
    {"digits clamped above", Normal(40), 2.0 / 3.0, "0.6666666666666666"},
    {"digits clamped below", Fixed(-3), 2.5, "3"},
    {"mode out of range", {99, 10, 0, kNormal, 10, 0}, 5, "5."},
    {"negative mode", {-1, 10, 0, kScientific, 10, 0}, 5, "5.e0"},
    {"format out of range", {kDecimal, 10, 0, 17, 10, 0}, 0.25, "0.25"},
    {"format ignored outside decimal", {kHexadecimal, 10, 0, kScientific, 10, 0}, 255, "FF"},
    {"statistics as decimal", {kStatistics, 3, 0, kFixed, 10, 0}, 0.5, "0.500"},
    {"base clamped above", Integer(kBaseN, 10, 0, 99), 35, "Z"},
    {"base clamped below", Integer(kBaseN, 10, 0, -4), 5, "101"},
    {"commas flag any nonzero", Financial(7), 1000, "1,000.00"},
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe a row in its
// reports, in place of a raw byte dump. It must therefore stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name << " " << c.value;
}

class FormatTable : public testing::TestWithParam<Case> {};

TEST_P(FormatTable, GivesExactText) {
    const Case& c = GetParam();
    // Format returns a std::string, so this compares contents; two char pointers here would
    // compare addresses.
    EXPECT_EQ(Format(c.value, c.settings), c.text) << c.name;
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so "normal 32-bit
// limit" becomes normal_32_bit_limit. Names must also be unique within one table after this
// replacement, so two rows may not differ in punctuation alone.
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* p = info.param.name; *p != '\0'; ++p) {
        // Passing a negative char to isalnum is undefined, hence the cast.
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Documented, FormatTable, testing::ValuesIn(kDocumentedCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Further, FormatTable, testing::ValuesIn(kFurtherCases), CaseName);

TEST(FormatPlain, IsDecimalNormalTenDigits) {
    char text[kNumberTextSize];
    FormatPlain(text, 2.0 / 3.0);
    EXPECT_STREQ(text, "0.6666666667");
    FormatPlain(text, 1e10);
    EXPECT_STREQ(text, "1.e10");
    // FormatNumber and FormatPlain report minus infinity as an underflow, while the lower-level
    // functions tested below report it as an overflow.
    FormatPlain(text, -kInf);
    EXPECT_STREQ(text, "Underflow Error");
}

TEST(FormatInteger, GroupsDigitsAndReportsFailure) {
    struct Row {
        double value;
        int radix;
        int maxDigits;
        bool commas;
        bool allowSign;
        bool ok;
        const char* text;
    };
    // Zero fits any digit limit, even -1, while 7 with limit 0 fails. The range is tested before
    // the fraction is dropped: 4294967295.5 fails although its whole part would fit. Without a
    // sign the value wraps modulo 2^32, so -4294967295 in base 16 gives 1.
    const Row rows[] = {
        {1234567, 10, 16, true, true, true, "1,234,567"},
        {123456, 10, 16, true, true, true, "123,456"},
        {-12345, 10, 16, true, true, true, "-12,345"},
        {999, 10, 16, true, true, true, "999"},
        {0, 10, -1, false, true, true, "0"},
        {-0.5, 10, 16, false, true, true, "-0"},
        {7, 10, 0, false, true, false, "Overflow Error"},
        {7, 10, -5, false, true, false, "Overflow Error"},
        {4294967295, 2, 32, false, true, true, "11111111111111111111111111111111"},
        {4294967295.5, 10, 16, false, true, false, "Overflow Error"},
        {-4294967295, 10, 16, false, true, true, "-4294967295"},
        {-4294967295, 16, 16, false, false, true, "1"},
        {kNaN, 10, 16, false, true, false, "Overflow Error"},
        {-kInf, 10, 16, false, false, false, "Overflow Error"},
        {-kInf, 10, 16, false, true, false, "Overflow Error"},
        {35, 1, 16, false, true, true, "100011"},  // radix below 2 reads as 2
    };
    for (const Row& r : rows) {
        char text[kNumberTextSize];
        // The text is compared on failure too, because a false return still leaves the error
        // message in the buffer.
        EXPECT_EQ(FormatInteger(r.value, text, r.radix, r.maxDigits, r.commas, r.allowSign), r.ok)
            << r.value;
        EXPECT_STREQ(text, r.text) << r.value;
    }
}

TEST(FormatFixed, TrimsRoundsAndFallsBackToExponent) {
    struct Row {
        double value;
        int decimals;
        bool commas;
        bool trim;
        bool rounding;
        const char* text;
    };
    // Trimming drops trailing zeros but keeps the point, so 5 with 3 decimals gives "5."; the
    // point goes only when decimals is 0. Without rounding the digits are cut, so 1.999 with 2
    // decimals gives 1.99. A value too large for plain digits still counts as success and comes
    // back with an exponent.
    const Row rows[] = {
        {5, 3, false, true, true, "5."},
        {5, 0, false, true, true, "5"},
        {5, 3, false, false, true, "5.000"},
        {1.25, 1, false, false, true, "1.3"},
        {1.25, 1, false, false, false, "1.2"},
        {1.999, 2, false, false, false, "1.99"},
        {1234.5, 2, true, false, true, "1,234.50"},
        {-1234.5, 1, false, true, true, "-1234.5"},
        {1e12, 3, false, true, true, "1.e12"},
        {-1e12, 0, false, true, true, "-1e12"},
        {0.5, 100, false, true, false, "0.5"},  // decimals above 16 are clamped
    };
    for (const Row& r : rows) {
        char text[kNumberTextSize];
        EXPECT_TRUE(FormatFixed(r.value, text, r.decimals, r.commas, r.trim, r.rounding));
        EXPECT_STREQ(text, r.text) << r.value;
    }
    char text[kNumberTextSize];
    EXPECT_FALSE(FormatFixed(kNaN, text, 2, false, false, true));
    EXPECT_STREQ(text, "Overflow Error");
    EXPECT_FALSE(FormatFixed(kInf, text, 2, false, false, true));
    EXPECT_STREQ(text, "Overflow Error");
}

TEST(FormatExponent, StepsAndFailures) {
    struct Row {
        double value;
        int digits;
        int step;
        const char* text;
    };
    // With step 3 the exponent goes down to a multiple of three, also below zero: 0.5 has exponent
    // -1, which becomes -3 and gives 500.e-3, and 1e-4 becomes 100.e-6. Rounding toward zero
    // instead would leave mantissas below 1.
    const Row rows[] = {
        {12345.678, 4, 1, "1.235e4"},
        {12345.678, 4, 3, "12.346e3"},
        {0.5, 3, 3, "500.e-3"},
        {1e-4, 3, 3, "100.e-6"},
        {1e5, 1, 3, "100e3"},
        {-1e-1, 2, 3, "-100.e-3"},
        {1, 3, 7, "1.e0"},  // any step other than 3 is scientific
    };
    for (const Row& r : rows) {
        char text[kNumberTextSize];
        EXPECT_TRUE(FormatExponent(r.value, text, r.digits, r.step));
        EXPECT_STREQ(text, r.text) << r.value;
    }
    char text[kNumberTextSize];
    EXPECT_FALSE(FormatExponent(kNaN, text, 10, 1));
    EXPECT_STREQ(text, "Overflow Error");
    EXPECT_FALSE(FormatExponent(-kInf, text, 10, 3));
    EXPECT_STREQ(text, "Overflow Error");
}

TEST(FormatSexagesimal, MarksAndFailures) {
    char text[kNumberTextSize];
    EXPECT_TRUE(FormatSexagesimal(1.75, text, 10, 'h'));
    EXPECT_STREQ(text, "1h 45' 0.\"");
    // The fraction 0.5125 times 60 is 30.75 minutes, and 0.75 times 60 is 45 seconds. Two digits
    // are just enough for the 12.
    EXPECT_TRUE(FormatSexagesimal(-12.5125, text, 2, '\xBA'));
    EXPECT_STREQ(text, "-12\xBA 30' 45.\"");
    EXPECT_FALSE(FormatSexagesimal(kNaN, text, 10, 'h'));
    EXPECT_STREQ(text, "Overflow Error");
    EXPECT_FALSE(FormatSexagesimal(-1e10, text, 16, 'h'));
    EXPECT_STREQ(text, "Overflow Error");
}

// Below 7 digits the offset stays at its 7-digit size, too small to reach the seconds
// shown, yet it still lifts values a hair below a whole minute onto it.
TEST(FormatSexagesimal, SmallDigitSettingsShowNoOffset) {
    for (int digits = 0; digits <= 6; ++digits) {
        char text[kNumberTextSize];
        ASSERT_TRUE(FormatSexagesimal(0, text, digits, 'h'));
        EXPECT_STREQ(text, digits == 0 ? "0h 0' 0\"" : "0h 0' 0.\"") << digits;
        ASSERT_TRUE(FormatSexagesimal(0.5, text, digits, 'h'));
        EXPECT_STREQ(text, digits == 0 ? "0h 30' 0\"" : "0h 30' 0.\"") << digits;
        // The whole part 10 needs two digits, so settings 0 and 1 must fail. From 2 upwards the
        // setting also governs the seconds, with two decimals at 2 and three from 3 to 6.
        EXPECT_EQ(FormatSexagesimal(10 + 1.2345 / 3600, text, digits, 'h'), digits >= 2);
        const char* expected = digits < 2    ? "Overflow Error"
                               : digits == 2 ? "10h 0' 1.23\""
                                             : "10h 0' 1.234\"";
        EXPECT_STREQ(text, expected) << digits;
    }
}

// The mantissa of the smallest doubles stays between 1 and 10 (or 1 and 1000).
TEST(FormatExponent, MantissaOfTinyValuesIsNormalised) {
    // The bit patterns 1, 4, 13, 40 and so on run through the subnormal doubles into the smallest
    // normal ones, about tripling each time. Starting at 1 leaves out zero, which has no
    // normalised mantissa.
    for (uint64_t bits = 1; bits < (uint64_t{1} << 53); bits = bits * 3 + 1) {
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (v >= 1e-300) break;
        for (int step : {1, 3}) {
            char text[kNumberTextSize];
            ASSERT_TRUE(FormatExponent(v, text, 16, step));
            // The text is split at the e because strtod would otherwise read the exponent as well
            // and return the whole tiny value instead of the mantissa.
            const char* e = std::strchr(text, 'e');
            ASSERT_NE(e, nullptr);
            const double m =
                std::strtod(std::string(text, static_cast<size_t>(e - text)).c_str(), nullptr);
            // The comparison below shifts both sides by 300 decimal places. For an exponent of
            // -324, pow(10, -324) would underflow to zero, whereas 10^-24 is an ordinary double.
            const int exponent = std::atoi(e + 1);
            EXPECT_GE(m, 1.0) << text;
            EXPECT_LT(m, step == 3 ? 1000.0 : 10.0) << text;
            if (step == 3) {
                EXPECT_EQ(exponent % 3, 0) << text;
            }
            // Within the 16 digits shown of the value itself.
            EXPECT_NEAR(m * std::pow(10.0, exponent + 300) / (v * 1e300), 1.0, 1e-14) << text;
        }
    }
}

// The fixed-point digit generator must give the double loop's digits bit for bit.
TEST(FractionDigits, MatchRepeatedMultiplicationInDoubles) {
    // Each product is rounded to a double, and that rounding is part of the expected result. For
    // 0.1 the first product is exactly 1.0, so zeros follow, although the stored value has a
    // nonzero 18th decimal. The return value is the length without trailing zeros: 0.125 gives 3,
    // and all zeros give 0.
    auto reference = [](double f, int count, char* out) {
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            f *= 10.0;
            const int d = static_cast<int>(f);
            f -= d;
            out[i] = static_cast<char>('0' + d);
            if (d != 0) kept = i + 1;
        }
        return kept;
    };
    // The fixed seed repeats the same generator sequence on each run. The checks draw their counts
    // from this generator too, so adding or removing one changes the inputs that follow.
    std::mt19937_64 random(99);
    auto check = [&reference, &random](double f) {
        // The random count runs from 0 to 19, which fits the 20-byte buffers and includes the
        // empty request.
        for (int count : {16, static_cast<int>(random() % 20)}) {
            char expected[20];
            char got[20];
            const int keptExpected = reference(f, count, expected);
            const int keptGot = FractionDigits(f, count, got);
            // Neither buffer is relied on to have a terminator, so the strings are built from an
            // explicit length. A failed ASSERT leaves only this lambda; the loops that call it
            // carry on.
            ASSERT_EQ(std::string(got, static_cast<size_t>(count)),
                      std::string(expected, static_cast<size_t>(count)))
                << std::hexfloat << f << " count " << count;
            ASSERT_EQ(keptGot, keptExpected) << std::hexfloat << f << " count " << count;
        }
    };
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 1000000; ++i) {
        // Fractions of every grid: of mantissas, of rounded values near 2^32, tiny ones.
        const double m = unit(random) * std::ldexp(1.0, static_cast<int>(random() % 40) - 8);
        check(m - std::trunc(m));
        check(std::ldexp(unit(random), -static_cast<int>(random() % 80)));
        // Dropping 11 bits leaves a 53-bit integer, which a double holds exactly. Scaled by 2^-53
        // it gives a fraction from 0 up to the largest double below 1.
        const uint64_t bits = random() >> 11;
        check(std::ldexp(static_cast<double>(bits), -53));
    }
    // The first nonzero decimal of 2^-64 and 2^-65 is the twentieth, past the largest count, so
    // both must give only zeros and a kept length of 0.
    for (double f : {0.0, 0.5, 0.1, 0.9999999999999999, 0x1p-64, 0x1p-65, 0x1.fffffffffffffp-12,
                     1.0 / 3.0, 0.125, 5e-11, 0.05}) {
        check(f);
    }
}

TEST(DecimalExponent, AgreesWithLibraryLog) {
    // The reference is the rounded log10, not the exact logarithm. For the double just below 1000
    // the true logarithm lies closer to 3 than to the next double down, so the expected exponent
    // is 3. The table row that expects 1.e3 for this value depends on that; an exponent of 2 would
    // give 10.e2.
    auto check = [](double x) {
        ASSERT_EQ(DecimalExponent(x), static_cast<int>(std::floor(std::log10(x)))) << x;
    };
    for (int k = -323; k <= 308; ++k) {
        const double p = std::pow(10.0, k);
        double below = p;
        double above = p;
        // The exponent changes at the powers of ten, so neighbouring doubles on both sides are
        // where an estimate would go wrong first.
        for (int i = 0; i < 400; ++i) {
            check(below);
            check(above);
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, kInf);
        }
        check(p * 3.7);
    }
    uint64_t state = 12345;
    for (int i = 0; i < 200000; ++i) {
        // Unsigned overflow wraps modulo 2^64, which this generator relies on. Using the state as
        // a bit pattern spreads the samples over the whole range of binary exponents, where
        // uniform real numbers would crowd near the top.
        state = state * 6364136223846793005u + 1442695040888963407u;
        uint64_t bits = state >> 1;  // positive
        double x;
        std::memcpy(&x, &bits, sizeof x);
        // Some patterns are infinities, NaNs or zero, whose logarithm has no integer floor.
        if (std::isfinite(x) && x > 0) check(x);
    }
}

// The tables hold the nearest doubles of the powers, and the offsets as pow gives them.
TEST(DecimalPowers, MatchThePowerFunction) {
    for (int k = kMinPowerOfTen; k <= kMaxPowerOfTen; ++k) {
        const std::string text = "1e" + std::to_string(k);
        EXPECT_EQ(PowerOfTenTable(k), std::strtod(text.c_str(), nullptr)) << k;
        // The run-time pow is at most one step off (it rounds two ties the other way).
        const double p = std::pow(10.0, k);
        // Only one direction is allowed: pow may lie one double above the table entry, never below
        // it.
        EXPECT_TRUE(p == PowerOfTenTable(k) || std::nextafter(p, 0.0) == PowerOfTenTable(k)) << k;
    }
    for (int d = 0; d <= 16; ++d) {
        // Half a unit of decimal d, so 0.005 for d = 2. The power is taken of the inexact double
        // 0.1, so the result can differ in its last bit from 0.5 divided by 10^d, and the test
        // demands this exact value.
        EXPECT_EQ(kHalfUnits[d], 0.5 * std::pow(0.1, d)) << d;
    }
    for (int k = kMinTinyPower; k <= kMaxTinyPower; ++k) {
        // The entries are stored times 2^64. A subnormal such as 1e-320 has only about 11
        // significant bits, so the check below computes 10^(k + 100) and takes the factor 1e100
        // out again, which keeps full precision for the 1e-15 tolerance.
        const double scaled = kTinyPowersOfTenScaled[k - kMinTinyPower];
        EXPECT_NEAR(scaled / (std::pow(10.0, k + 100) * 0x1p64) * 1e100, 1.0, 1e-15) << k;
    }
}

}  // namespace
}  // namespace nbx
