/*
 * Runs the text-to-number parser over tables of inputs and expected values, then over random bytes
 * laid against an inaccessible page. Table rows go through ParseNumber and are judged by
 * ExpectValue, either bit-exact in effect or within a few rounding steps. Separate tests pin the
 * choice of helper for each mode and the length limit of the sexagesimal reader. The random test
 * makes hardly any claim about values: it passes when no call touches memory beyond the
 * terminating NUL.
 */
#include "numtext/number_parse.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "numtext/number_format.h"

namespace nbx {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// kExact is for results that must come out as one particular double. kClose is for sums and
// quotients whose last bits depend on the order of the arithmetic, such as 1 + 30/60 + 15/3600.
enum class Match { kExact, kClose };

// One row of input and expected result. The mode is a plain integer so that rows can hold values
// such as 99 and -7, which read as decimal. The base matters only to kBaseN rows: "ff" in
// kHexadecimal gives 255 although its row says 10.
struct Case {
    int32_t mode;
    int32_t base;
    const char* text;
    double value;
    Match match;
};

void ExpectValue(const Case& c, double got) {
    if (c.match == Match::kExact) {
        // Exact, down to the sign of zero.
        EXPECT_EQ(got, c.value) << '"' << c.text << '"';
        // Needed besides the comparison above, because 0.0 == -0.0 is true. Without it the row
        // "-0" would also pass for a parser that loses the sign.
        EXPECT_EQ(std::signbit(got), std::signbit(c.value)) << '"' << c.text << '"';
    } else {
        // Accepts a difference of up to 4 units in the last place. A zero of the wrong sign passes
        // here, so rows that care about it must use kExact.
        EXPECT_DOUBLE_EQ(got, c.value) << '"' << c.text << '"';
    }
}

// The documented behaviour, one row per case.
const Case kDocumentedCases[] = {
    {kDecimal, 10, "", 0, Match::kExact},
    {kDecimal, 10, "5.", 5, Match::kExact},
    {kDecimal, 10, "-2.5e-3", -0.0025, Match::kClose},
    {kDecimal, 10, "1.e0", 1, Match::kExact},
    {kDecimal, 10, "1.2.3", 1.23, Match::kClose},
    {kDecimal, 10, "+7", 7, Match::kExact},
    {kDecimal, 10, "1e400", kInf, Match::kExact},
    {kDecimal, 10, " 5", 0, Match::kExact},
    {kDecimal, 10, "1,234", 1, Match::kExact},
    {kDecimal, 10, "1.5E3", 1500, Match::kExact},
    {kDecimal, 10, "12abc", 12, Match::kExact},
    {kDecimal, 10, "5-", -5, Match::kExact},
    {kDecimal, 10, "1:30", 1, Match::kExact},
    {kHexadecimal, 10, "ff", 255, Match::kExact},
    {kHexadecimal, 10, "FFFFFFFF", 4294967295, Match::kExact},
    {kHexadecimal, 10, "1G", 1, Match::kExact},
    {kBinary, 10, "102", 2, Match::kExact},
    {kOctal, 10, "-7", 0, Match::kExact},
    {kBaseN, 36, "z", 35, Match::kExact},
    {kAngle, 10, "30\xBA 30' 0.\"", 30.5, Match::kExact},
    {kAngle, 10, "-0\xBA 30' 0.\"", -0.5, Match::kExact},
    {kAngle, 10, "1h:30m:15s", 1 + 30 / 60.0 + 15 / 3600.0, Match::kClose},
    {kAngle, 10, "30h30'15\"", 30 + 30 / 60.0 + 15 / 3600.0, Match::kClose},
    {kAngle, 10, "-1\xBA 30' 0.\"", -1.5, Match::kExact},
    {kAngle, 10, "45'", 0.75, Match::kClose},
    {kAngle, 10, "36\"", 0.01, Match::kClose},
    {kTime, 10, "2h 15' 0.\"", 2.25, Match::kExact},
    {kAngle, 10, "90", 90, Match::kExact},
};

// Further consequences of the same rules.
const Case kFurtherCases[] = {
    {kDecimal, 10, "0.3", 3 * 0.1, Match::kExact},  // digit by digit, not correctly rounded
    {kDecimal, 10, "-0", -0.0, Match::kExact},
    {kDecimal, 10, "1e", 1, Match::kExact},
    {kDecimal, 10, "1e.5", 1e5, Match::kExact},  // exponent digits even after a point
    {kDecimal, 10, "--5", -5, Match::kExact},    // repeated signs do not toggle
    {kDecimal, 10, "5e--2", 0.05, Match::kExact},
    {kDecimal, 10, "2e+3", 2000, Match::kExact},
    {kDecimal, 10, "1E-400", 0, Match::kExact},
    {kDecimal, 10, "0e400", 0, Match::kExact},  // zero stays zero, never 0 * infinity
    {kDecimal, 10, "-0e400", -0.0, Match::kExact},
    {kDecimal, 10, "1e99999999999999999999", kInf, Match::kExact},
    {kDecimal, 10, "1e-99999999999999999999", 0, Match::kExact},
    {kDecimal, 10, "9.9e-3", 9.9 * 0.001, Match::kExact},
    {kDecimal, 10, "4.294967295e9", 4294967295, Match::kClose},
    {kDecimal, 10, "123456789.5", 123456789.5, Match::kExact},
    {kDecimal, 10, "12 34", 12, Match::kExact},
    {kDecimal, 10, "\xBA", 0, Match::kExact},
    {kStatistics, 10, "2.5", 2.5, Match::kExact},
    {kFinancial, 10, "1,234,567.89", 1, Match::kExact},
    {kFinancial, 10, "-1234.50", -1234.5, Match::kExact},
    {99, 10, "3.5", 3.5, Match::kExact},
    {-7, 10, "3.5", 3.5, Match::kExact},
    {kBinary, 10, "1111111111", 1023, Match::kExact},
    {kOctal, 10, "37777777776", 4294967294, Match::kExact},
    {kOctal, 10, "8", 0, Match::kExact},
    {kHexadecimal, 10, "aBcD", 0xABCD, Match::kExact},
    {kHexadecimal, 10, "123456789ABCDEF0", 1311768467463790320.0, Match::kExact},
    {kBaseN, 3, "213", 7, Match::kExact},  // the digit 3 ends the scan
    {kBaseN, 36, "Zz", 35 * 36 + 35, Match::kExact},
    {kBaseN, 99, "Zz", 35 * 36 + 35, Match::kExact},  // radix clamped to 36
    {kBaseN, 0, "1012", 5, Match::kExact},            // radix clamped to 2
    {kBaseN, 16, "", 0, Match::kExact},
    {kAngle, 10, "1h:30:15", 1 + 30 / 60.0 + 15 / 3600.0, Match::kClose},
    {kAngle, 10, "-1h30'", -1.5, Match::kExact},
    {kAngle, 10, "h", 0, Match::kExact},
    {kAngle, 10, "\xBA 30'", 30, Match::kExact},  // no degrees token: the minutes become it
    {kAngle, 10, "1.5e1h", 15, Match::kExact},
    {kAngle, 10, "30'15\"", 0.5 + 15 / 3600.0, Match::kClose},
    {kAngle, 10, "-30' 15\"", -(0.5 + 15 / 3600.0), Match::kClose},
    {kAngle, 10, "   45'", 0.75, Match::kClose},
    {kAngle, 10, "2m", 2 / 60.0, Match::kClose},
    {kAngle, 10, "18s", 0.005, Match::kClose},
    {kAngle, 10, "\"", 0, Match::kExact},
    {kAngle, 10, "abc", 0, Match::kExact},
    {kAngle, 10, "-2.5", -2.5, Match::kExact},
    {kAngle, 10, "", 0, Match::kExact},
    {kTime, 10, "1h 59' 59.5\"", 1 + 59 / 60.0 + 59.5 / 3600, Match::kClose},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Case. Without it a failing row would be printed as raw bytes, with the text showing only as a
// pointer.
void PrintTo(const Case& c, std::ostream* os) {
    *os << "mode " << c.mode << " base " << c.base << " text \"" << c.text << '"';
}

class ParseTable : public testing::TestWithParam<Case> {};

TEST_P(ParseTable, GivesValue) {
    const Case& c = GetParam();
    // For example the row "45'" in kAngle has no degrees, so its 45 minutes give 45 / 60 = 0.75,
    // while "90" without a mark is taken as 90 whole degrees.
    ExpectValue(c, ParseNumber(c.text, c.mode, c.base));
}

// The tables get separate prefixes, so a failing test's name tells which table it came from,
// followed by the row's index from 0. A row inserted in the middle shifts the indexes after it.
INSTANTIATE_TEST_SUITE_P(Documented, ParseTable, testing::ValuesIn(kDocumentedCases));
INSTANTIATE_TEST_SUITE_P(Further, ParseTable, testing::ValuesIn(kFurtherCases));

// "11" has a different value in each radix: 3 in base 2, 9 in base 8, 17 in base 16 and 6 in base
// 5. A swapped radix, or the base argument 10 being used by a mode with a fixed radix, therefore
// shows up.
TEST(ParseNumber, DispatchesByMode) {
    EXPECT_EQ(ParseNumber("11", kBinary, 10), ParseInBase("11", 2));
    EXPECT_EQ(ParseNumber("11", kOctal, 10), ParseInBase("11", 8));
    EXPECT_EQ(ParseNumber("11", kHexadecimal, 10), ParseInBase("11", 16));
    EXPECT_EQ(ParseNumber("11", kBaseN, 5), ParseInBase("11", 5));
    EXPECT_EQ(ParseNumber("1h 30'", kAngle, 10), ParseSexagesimal("1h 30'"));
    EXPECT_EQ(ParseNumber("1h 30'", kTime, 10), 1.5);
    // The text that gives 1.5 in the line above gives 1 here, since the decimal scan ends at the
    // h.
    EXPECT_EQ(ParseNumber("1h 30'", kDecimal, 10), 1);
    EXPECT_EQ(ParseDecimal("7.25e1"), 72.5);
}

TEST(ParseSexagesimal, ReadsOnlyTheFirst69Characters) {
    // A mark beyond the limit is not seen: the text reads as a bare number.
    const std::string late = "30" + std::string(67, ' ') + "h 30'";
    // The 2 digits and 67 spaces fill all 69 characters, so the h is the 70th. Were it seen, the
    // result would be 30.5.
    EXPECT_EQ(ParseSexagesimal(late.c_str()), 30);
    // Seconds that end exactly at the limit count whole; one character later they are cut.
    const std::string exact = "1h 0' " + std::string(60, '0') + "36\"";
    // Guards the arithmetic of the test itself: 6 characters of prefix, 60 zeros and the 3
    // characters of 36" make 69.
    ASSERT_EQ(exact.size(), 69u);
    EXPECT_DOUBLE_EQ(ParseSexagesimal(exact.c_str()), 1.01);
    const std::string cut = "1h 0' " + std::string(62, '0') + "36\"";
    // With two more zeros the 3 is the 69th character, and the 6 and the mark are lost. The
    // seconds are then 3 instead of 36, and they still count as seconds without their mark.
    EXPECT_DOUBLE_EQ(ParseSexagesimal(cut.c_str()), 1 + 3 / 3600.0);
}

// A page whose end is followed by an inaccessible page: reading one byte past a text placed
// at its very end faults at once.
class GuardedPage {
public:
    GuardedPage() {
        pageSize_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        // Both pages come from one mapping, which guarantees that the second directly follows the
        // first. Two separate mappings could lie anywhere.
        void* p = mmap(nullptr, 2 * pageSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                       -1, 0);
        if (p == MAP_FAILED) return;
        base_ = static_cast<char*>(p);
        // On failure the mapping is released and base_ goes back to null, so ok() reports false
        // and the destructor does not unmap a second time.
        if (mprotect(base_ + pageSize_, pageSize_, PROT_NONE) != 0) {
            munmap(base_, 2 * pageSize_);
            base_ = nullptr;
        }
    }
    ~GuardedPage() {
        if (base_ != nullptr) munmap(base_, 2 * pageSize_);
    }
    bool ok() const { return base_ != nullptr; }
    // Copies the bytes with a NUL as the page's last byte.
    const char* Place(const std::string& bytes) {
        // Needs ok() and at most pageSize_ - 1 bytes. With a page of 4096 bytes, three characters
        // start at offset 4092 and their NUL lands at 4095, the last readable byte. The next call
        // writes over the same area, so a returned pointer is good only until then.
        char* start = base_ + pageSize_ - bytes.size() - 1;
        std::memcpy(start, bytes.data(), bytes.size());
        start[bytes.size()] = '\0';
        return start;
    }

private:
    size_t pageSize_ = 0;
    char* base_ = nullptr;
};

TEST(ParseNumber, RandomBytesNeverReadPastTheNul) {
    GuardedPage page;
    // Place computes its address from base_, so the test must stop here if the mapping failed.
    ASSERT_TRUE(page.ok());
    // A fixed seed makes the generator repeat the same texts on each run, so a failure can be
    // reproduced.
    std::mt19937 random(20240601);
    // Mostly characters the parser cares about, so the scans run long.
    const std::string interesting =
        "0123456789.eE+-hm's\": \xBA"
        "abcfzAFZ";
    for (int i = 0; i < 20000; ++i) {
        const size_t length = random() % 120;
        std::string bytes(length, ' ');
        for (char& b : bytes) {
            // About a quarter of the bytes are arbitrary. NUL is left out because it would end the
            // text early, away from the guard page, and an overrun would then go unnoticed.
            if (random() % 4 == 0) {
                b = static_cast<char>(1 + random() % 255);  // any byte but NUL
            } else {
                // The literal above is split after \xBA because a hex escape takes in as many hex
                // digits as follow: the a, b, c and f would become part of it.
                b = interesting[random() % interesting.size()];
            }
        }
        const char* text = page.Place(bytes);
        for (int32_t mode = -1; mode <= 9; ++mode) {
            // The call is itself the check, as an overrun ends the whole test program. Bases run
            // from 0 to 39 and so include values on both sides of the accepted 2 to 36.
            const double v = ParseNumber(text, mode, static_cast<int32_t>(random() % 40));
            // Relies on the base modes having consecutive values. They take no sign, so a minus
            // ends the scan and the result cannot be negative. A NaN would fail this comparison
            // too.
            if (mode >= kBinary && mode <= kBaseN) {
                EXPECT_GE(v, 0.0);
            }
        }
    }
    // The empty text at the very end, and every single byte.
    EXPECT_EQ(ParseNumber(page.Place(""), kAngle, 10), 0);
    // The counter is an int because an unsigned char would wrap to 0 before reaching 256, and the
    // loop would not end.
    for (int b = 1; b < 256; ++b) {
        const char* text = page.Place(std::string(1, static_cast<char>(b)));
        for (int32_t mode = 0; mode <= 8; ++mode) ParseNumber(text, mode, 36);
    }
}

}  // namespace
}  // namespace nbx
