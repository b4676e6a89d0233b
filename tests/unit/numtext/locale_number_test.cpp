// Numbers in the user's locale: which texts each locale's form gives as classic text, and
// which a paste takes, in which order; and the exact number text the files hold.
#include "numtext/locale_number.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "numtext/exact_number.h"
#include "numtext/number_format.h"

namespace nbx {
namespace {

constexpr NumberSeparators kClassic{};
constexpr NumberSeparators kGerman{',', '.'};
constexpr NumberSeparators kFrench{',', '\xA0'};
constexpr NumberSeparators kSwiss{'.', '\''};
constexpr NumberSeparators kUngrouped{',', '\0'};

TEST(LocaleNumberToClassic, ReadsEachLocalesOwnForm) {
    const struct {
        const char* text;
        NumberSeparators separators;
        const char* classic;  // nullptr: refused
    } cases[] = {
        {"1.234,5", kGerman, "1234.5"},
        {"1234,5", kGerman, "1234.5"},
        {"-1.234.567,25", kGerman, "-1234567.25"},
        {"+12,5", kGerman, "12.5"},
        {",5", kGerman, ".5"},
        {"14,", kGerman, "14."},
        {" 2,5e-3\r\n", kGerman, "2.5E-3"},
        {"1,5E+3", kGerman, "1.5E3"},
        {"1.234", kGerman, "1234"},
        // Groups of three after a lead of one to three, or none at all.
        {"1.23,5", kGerman, nullptr},
        {"1234.567", kGerman, nullptr},
        {"1..234", kGerman, nullptr},
        {".234", kGerman, nullptr},
        {"1.234.", kGerman, nullptr},
        {"1,2,3", kGerman, nullptr},
        {"1.234,5.6", kGerman, nullptr},
        // The classic point is not the German decimal separator.
        {"1.5", kGerman, nullptr},
        {"1,234.5", kGerman, nullptr},
        {",", kGerman, nullptr},
        {"-", kGerman, nullptr},
        {"", kGerman, nullptr},
        {"1,5e", kGerman, nullptr},
        {"2,5*2", kGerman, nullptr},
        {"--1", kGerman, nullptr},
        // A space groups as a plain space or a no-break space.
        {"1 234,5", kFrench, "1234.5"},
        {"1\xA0"
         "234\xA0"
         "567,5",
         kFrench, "1234567.5"},
        {"1 234\xA0"
         "567",
         kFrench, "1234567"},
        {"1  234,5", kFrench, nullptr},
        {"12 34,5", kFrench, nullptr},
        {"1.234,5", kFrench, nullptr},
        // A locale with the classic point and another group separator.
        {"1'234.5", kSwiss, "1234.5"},
        {"1'234,5", kSwiss, nullptr},
        // A locale that groups nothing takes no separator between digits.
        {"1234,5", kUngrouped, "1234.5"},
        {"1.234,5", kUngrouped, nullptr},
        {"1,234.5", kClassic, "1234.5"},
        // Separators that could not tell a number apart are no locale to read in.
        {"1,5", {',', ','}, nullptr},
        {"105", {'0', ','}, nullptr},
        {"1-5", {'-', ','}, nullptr},
        {"1e5", {'e', ','}, nullptr},
        {"1 5", {' ', '\0'}, nullptr},
        {"1,5", {'\0', '.'}, nullptr},
        {"1+234,5", {',', '+'}, nullptr},
    };
    for (const auto& c : cases) {
        std::string classic = "untouched";
        const bool read = LocaleNumberToClassic(c.text, c.separators, classic);
        EXPECT_EQ(read, c.classic != nullptr) << c.text;
        EXPECT_EQ(classic, c.classic ? c.classic : "untouched") << c.text;
    }
}

TEST(ReadPastedNumber, TakesTheClassicFormFirstThenTheLocales) {
    const struct {
        const char* text;
        NumberSeparators separators;
        int32_t mode;
        const char* entry;  // nullptr: refused
    } cases[] = {
        // What the display writes reads as it was, in every locale.
        {"1.234", kGerman, kDecimal, "1.234"},
        {"1,234.", kGerman, kDecimal, "1234."},
        {"-1,234,567.89", kGerman, kDecimal, "-1234567.89"},
        {"1.5E3", kGerman, kDecimal, "1.5E3"},
        {"1.234", kFrench, kDecimal, "1.234"},
        // The locale's own form.
        {"1.234,5", kGerman, kDecimal, "1234.5"},
        {"1234,5", kGerman, kDecimal, "1234.5"},
        {"1 234,5", kFrench, kDecimal, "1234.5"},
        {"1\xA0"
         "234,5",
         kFrench, kDecimal, "1234.5"},
        {"2,5", kGerman, kStatistics, "2.5"},
        {"2,5", kGerman, kFinancial, "2.5"},
        {"12,5", kGerman, kAngle, "12.5"},
        {"12,5", kGerman, kTime, "12.5"},
        // ... without groups, which the sexagesimal forms never have.
        {"1.234,5", kGerman, kAngle, nullptr},
        {"1'234", kSwiss, kAngle, nullptr},
        {"1,234", kClassic, kAngle, nullptr},
        {"1,234", kClassic, kTime, nullptr},
        // A comma that is the locale's decimal separator is one.
        {"12,345", kGerman, kDecimal, "12.345"},
        {"1,234", kFrench, kDecimal, "1.234"},
        // ... and where it is the locale's group separator too, the reading is the same.
        {"12,345", kClassic, kDecimal, "12345"},
        // In the classic locale nothing new is taken.
        {"1.234,5", kClassic, kDecimal, nullptr},
        {"1234,5", kClassic, kDecimal, nullptr},
        {"1 234,5", kClassic, kDecimal, nullptr},
        // Integer bases have no fraction to write either way.
        {"1,0", kGerman, kBinary, nullptr},
        {"1.234", kGerman, kHexadecimal, nullptr},
        {"1.234", kGerman, kBaseN, nullptr},
        {"FF", kGerman, kHexadecimal, "FF"},
        // The sexagesimal forms stay as they were.
        {"30h30'15\"", kGerman, kTime, "30h 30' 15\""},
        {"2,5*2", kGerman, kDecimal, nullptr},
    };
    for (const auto& c : cases) {
        std::string entry = "untouched";
        const bool taken = ReadPastedNumber(c.text, c.separators, c.mode, 10, entry);
        EXPECT_EQ(taken, c.entry != nullptr) << c.text << " in mode " << c.mode;
        EXPECT_EQ(entry, c.entry ? c.entry : "untouched") << c.text << " in mode " << c.mode;
    }
}

// ---------------------------------------------------------------- exact number text

const double kExactValues[] = {
    6.0,
    1.0,
    0.1,
    -2.5,
    1.0 / 3.0,
    0.0,
    -0.0,
    1234.5,
    std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::min(),
    std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(),
    1e-310,
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
};

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(ExactNumber, EveryValueReadsBackToTheSameBits) {
    for (const double v : kExactValues) {
        double back = 7;
        ASSERT_TRUE(ReadExactNumber(ExactNumberText(v), back)) << ExactNumberText(v);
        EXPECT_TRUE(SameBits(back, v)) << ExactNumberText(v);
    }
    double nan = 0;
    ASSERT_TRUE(ReadExactNumber(ExactNumberText(std::nan("")), nan));
    EXPECT_TRUE(std::isnan(nan));
    ASSERT_TRUE(ReadExactNumber(ExactNumberText(-std::nan("")), nan));
    EXPECT_TRUE(std::isnan(nan) && std::signbit(nan));
}

// Tapes already written hold what "%a" gave in the classic locale: the text stays the same.
TEST(ExactNumber, WritesWhatTheClassicPrintfWrote) {
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
    for (const double v : kExactValues) {
        char printed[64];
        std::snprintf(printed, sizeof printed, "%a", v);
        EXPECT_EQ(ExactNumberText(v), printed);
    }
    EXPECT_EQ(ExactNumberText(6.0), "0x1.8p+2");
    EXPECT_EQ(ExactNumberText(-0.0), "-0x0p+0");
}

TEST(ExactNumber, ReadsWhatOlderFilesHoldAndNothingElse) {
    const struct {
        const char* text;
        bool read;
        double value;
    } cases[] = {
        {"0x1.8p+2", true, 6},
        {"0X1.8P+2", true, 6},
        // Written where C's radix was a comma.
        {"0x1,8p+2", true, 6},
        {"-0x1,4p+1", true, -2.5},
        {"0x1p-1", true, 0.5},
        {"0x1.8", true, 1.5},
        {" 0x1p+0", true, 1},
        {"+0x1p+0", true, 1},
        {"2.5", true, 2.5},
        {"-1e3", true, -1000},
        {"inf", true, std::numeric_limits<double>::infinity()},
        {"-inf", true, -std::numeric_limits<double>::infinity()},
        {"", false, 0},
        {"-", false, 0},
        {"0x", false, 0},
        {"0x-1p+0", false, 0},
        {"--1", false, 0},
        {"-+1", false, 0},
        {"0x1.8p+2 ", false, 0},
        {"0x1,8,0p+2", false, 0},
        {"2,5", false, 0},
        {"1.5abc", false, 0},
        {"0x1.8p+2\r", false, 0},
        {"0x1.0000000000000000000000000000000000000000000000000000000000000p+0", false, 0},
    };
    for (const auto& c : cases) {
        double value = 77;
        EXPECT_EQ(ReadExactNumber(c.text, value), c.read) << c.text;
        EXPECT_EQ(value, c.read ? c.value : 77) << c.text;
    }
}

}  // namespace
}  // namespace nbx
