// Paste takes numbers only: which clipboard texts each mode takes, what it makes of them, and
// that every text the display copies pastes back as the same value.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "unit/display/display_fixture.h"

namespace nbx::testing {
namespace {

class PasteTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        Make();
        view.onBeep = [this] { ++refusals; };
    }
    void UseMode(int32_t mode, int32_t base = 10, int32_t format = kNormal, int32_t digits = 10,
                 int32_t commas = 0, int32_t signedBase = 0) {
        DisplayTest::UseMode(mode, base);
        display->SetNumberFormat({format, digits, commas, signedBase});
    }
    // Pastes clip onto a display that is not being typed on; true when it was taken.
    bool Paste(const std::string& clip) {
        Refresh();
        SetEntryText("0");
        platform.clipboard = clip;
        return PasteFromClipboard();
    }
    int refusals = 0;
};

constexpr double kNoValue = -77;  // what the cell keeps when a paste is refused

TEST_F(PasteTest, EachModeTakesOnlyAWholeNumberOfItsOwn) {
    const std::string tooLong(70, '1');  // longer than the sexagesimal reader looks
    // 69 characters, but 70 once the entry line puts a space after the mark.
    const std::string tooLongSpaced = std::string(33, '1') + "h" + std::string(34, '1') + "'";
    const struct {
        int32_t mode;
        int32_t base;
        const char* clip;
        const char* entry;  // nullptr: refused
        double value;
    } cases[] = {
        // Decimal: surrounding white space goes, nothing else may stay.
        {kDecimal, 10, " 3.14", "3.14", 3.14},
        {kDecimal, 10, "3.14\r\n", "3.14", 3.14},
        {kDecimal, 10, "\t-2.5e-3 ", "-2.5E-3", -0.0025},
        {kDecimal, 10, "1.5E3", "1.5E3", 1500},
        {kDecimal, 10, "1e+5", "1E5", 100000},
        {kDecimal, 10, "+7", "7", 7},
        {kDecimal, 10, "5.", "5.", 5},
        {kDecimal, 10, ".5", ".5", 0.5},
        {kDecimal, 10,
         "\xA0"
         "42\xA0",
         "42", 42},
        {kDecimal, 10, "1,234.5", "1234.5", 1234.5},
        {kDecimal, 10, "-1,234,567.89", "-1234567.89", -1234567.89},
        {kDecimal, 10, "999,999", "999999", 999999},
        {kDecimal, 10, "2+3", nullptr, 0},
        {kDecimal, 10, "abc", nullptr, 0},
        {kDecimal, 10, "", nullptr, 0},
        {kDecimal, 10, "   ", nullptr, 0},
        {kDecimal, 10, ".", nullptr, 0},
        {kDecimal, 10, "-", nullptr, 0},
        {kDecimal, 10, "1e", nullptr, 0},
        {kDecimal, 10, "1.2.3", nullptr, 0},
        {kDecimal, 10, "5-", nullptr, 0},
        {kDecimal, 10, "12abc", nullptr, 0},
        {kDecimal, 10, "1:30", nullptr, 0},
        {kDecimal, 10, "1 000", nullptr, 0},
        {kDecimal, 10, "0x10", nullptr, 0},
        {kDecimal, 10, "Overflow Error", nullptr, 0},
        {kDecimal, 10, "1,23", nullptr, 0},
        {kDecimal, 10, "1,2345", nullptr, 0},
        {kDecimal, 10, "1234,567", nullptr, 0},
        {kDecimal, 10, ",123", nullptr, 0},
        {kDecimal, 10, "1,234,", nullptr, 0},
        {kDecimal, 10, "1.234,5", nullptr, 0},
        {kStatistics, 10, "1,234", "1234", 1234},
        {kFinancial, 10, "1,234,567.89", "1234567.89", 1234567.89},
        {kFinancial, 10, "-1,234.50", "-1234.50", -1234.5},
        {kFinancial, 10, "12.5%", nullptr, 0},
        // The base modes: their digits in either case, and a sign.
        {kBinary, 10, "101", "101", 5},
        {kBinary, 10, "-101", "-101", -5},
        {kBinary, 10, " 1111 ", "1111", 15},
        {kBinary, 10, "102", nullptr, 0},
        {kBinary, 10, "1.0", nullptr, 0},
        {kOctal, 10, "777", "777", 511},
        {kOctal, 10, "8", nullptr, 0},
        {kHexadecimal, 10, "ff", "FF", 255},
        {kHexadecimal, 10, "FFFFFFFF", "FFFFFFFF", 4294967295.0},
        {kHexadecimal, 10, "-1a", "-1A", -26},
        {kHexadecimal, 10, "1G", nullptr, 0},
        {kHexadecimal, 10, "0x1F", nullptr, 0},
        {kHexadecimal, 10, "1,000", nullptr, 0},
        {kHexadecimal, 10, "-", nullptr, 0},
        {kBaseN, 36, "zz", "ZZ", 1295},
        {kBaseN, 12, "AB", "AB", 131},
        {kBaseN, 12, "C", nullptr, 0},
        // Angle and Time: the display's texts and the typed forms.
        {kAngle, 10, "30\xBA 30' 0.\"", "30\xBA 30' 0.\"", 30.5},
        {kAngle, 10, "-0\xBA 30' 0.\"", "-0\xBA 30' 0.\"", -0.5},
        {kAngle, 10, "1h:30m:15s", "1h 30m 15s", 1.5 + 15.0 / 3600},
        {kAngle, 10, "30h30'15\"", "30h 30' 15\"", 30.5 + 15.0 / 3600},
        {kAngle, 10, "30\xB0 30'", "30\xBA 30'", 30.5},  // the degree sign of other programs
        {kAngle, 10, "45'", "45'", 0.75},
        {kAngle, 10, "-30' 36\"", "-30' 36\"", -0.51},
        {kAngle, 10, "36\"", "36\"", 0.01},
        {kAngle, 10, "90", "90", 90},
        {kAngle, 10, "12\xBA", "12\xBA", 12},
        {kAngle, 10, "1:30", nullptr, 0},
        {kAngle, 10, "30 \xBA", nullptr, 0},
        {kAngle, 10, "12\xBA 15\"", nullptr, 0},  // seconds without minutes
        {kAngle, 10, "12\xBA -15'", nullptr, 0},
        {kAngle, 10, "30\xBA 30' 0.\" x", nullptr, 0},
        {kAngle, 10, "1,234", nullptr, 0},
        {kAngle, 10, tooLong.c_str(), nullptr, 0},
        {kAngle, 10, tooLongSpaced.c_str(), nullptr, 0},
        {kTime, 10, "2h 15' 0.\"", "2h 15' 0.\"", 2.25},
        {kTime, 10, "1h 2' 3\" ", "1h 2' 3\"", 1 + 2.0 / 60 + 3.0 / 3600},
        {kTime, 10, "-1h 30' 0.\"", "-1h 30' 0.\"", -1.5},
        {kTime, 10, "2h 15", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " [" + c.clip + "]");
        UseMode(c.mode, c.base);
        const double& value = SetValue(kNoValue);
        const int before = refusals;
        const bool taken = Paste(c.clip);
        EXPECT_EQ(taken, c.entry != nullptr);
        EXPECT_EQ(refusals, before + (taken ? 0 : 1));
        if (c.entry) {
            EXPECT_EQ(State(), EntryState::Editing);
            EXPECT_EQ(EntryText(), c.entry);
            EXPECT_EQ(display->CellText(0, 0), c.entry);  // what the display shows
            CommitEntry();
            EXPECT_DOUBLE_EQ(value, c.value);
        } else {
            EXPECT_EQ(State(), EntryState::Idle);
            EXPECT_EQ(EntryText(), "0");
            CommitEntry();
            EXPECT_EQ(value, kNoValue);
        }
    }
}

TEST_F(PasteTest, ARefusedPasteLeavesTheNumberBeingTyped) {
    UseMode(kDecimal);
    const double& value = SetValue(kNoValue);
    AddEntryChar('1');
    AddEntryChar('2');
    platform.clipboard = "2+3";
    EXPECT_FALSE(PasteFromClipboard());
    EXPECT_EQ(EntryText(), "12");
    EXPECT_EQ(State(), EntryState::Editing);
    platform.clipboard = "7";
    EXPECT_TRUE(PasteFromClipboard());
    CommitEntry();
    EXPECT_EQ(value, 7);
}

// A value just below zero shows as a negative zero ("-0", "-0.000", "-0º 0' 0.\""); the text
// itself means 0, which shows without the sign.
std::string WithoutSignOfZero(const std::string& text) {
    if (text.empty() || text[0] != '-') return text;
    for (char c : text) {
        if ((c >= '1' && c <= '9') || (c >= 'A' && c <= 'Z')) return text;
    }
    return text.substr(1);
}

// Every mode's own texts: copied from the display, pasted back, committed and shown again,
// they read the same; where the text holds the value exactly, the value is the same too.
TEST_F(PasteTest, CopyThenPasteGivesTheSameValueInEveryMode) {
    const struct {
        const char* name;
        int32_t mode;
        int32_t base;
        int32_t format;
        int32_t digits;
        int32_t commas;
        int32_t signedBase;
        bool wholeNumbersInFull;  // every whole number below 2^32 is written out in full
    } modes[] = {
        {"normal", kDecimal, 10, kNormal, 10, 0, 0, true},
        {"normal, 4 digits", kDecimal, 10, kNormal, 4, 0, 0, false},
        {"fixed", kDecimal, 10, kFixed, 3, 0, 0, true},
        {"fixed, none", kDecimal, 10, kFixed, 0, 0, 0, true},
        {"scientific", kDecimal, 10, kScientific, 6, 0, 0, false},
        {"engineering", kDecimal, 10, kEngineering, 6, 0, 0, false},
        {"statistics", kStatistics, 10, kNormal, 10, 0, 0, true},
        {"financial", kFinancial, 10, kNormal, 10, 0, 0, true},
        {"financial, separators", kFinancial, 10, kNormal, 10, 1, 0, true},
        {"binary", kBinary, 10, kNormal, 32, 0, 0, true},
        {"octal", kOctal, 10, kNormal, 11, 0, 0, true},
        {"octal, signed", kOctal, 10, kNormal, 11, 0, 1, true},
        {"hexadecimal", kHexadecimal, 10, kNormal, 8, 0, 0, true},
        {"hexadecimal, signed", kHexadecimal, 10, kNormal, 8, 0, 1, true},
        {"base 3", kBaseN, 3, kNormal, 21, 0, 0, true},
        {"base 36, signed", kBaseN, 36, kNormal, 10, 0, 1, true},
        {"angle", kAngle, 10, kNormal, 10, 0, 0, true},
        {"time", kTime, 10, kNormal, 10, 0, 0, true},
    };
    const struct {
        double value;
        bool whole;
    } values[] = {
        {0, true},
        {1, true},
        {-1, true},
        {42, true},
        {-255, true},
        {1234567, true},
        {0.5, false},
        {-2.25, false},
        {3.14159265358979, false},
        {1.5e-7, false},
        {6.02e23, false},
        {-9.87654321e-12, false},
        {4294967295.0, true},
        {12.5041666, false},
        {-0.75, false},
    };
    for (const auto& m : modes) {
        const bool baseMode = m.mode >= kBinary && m.mode <= kBaseN;
        for (const auto& v : values) {
            // Right at the limit Fixed and Financial write a short exponent form instead.
            const bool limitForm = m.format == kFixed || m.mode == kFinancial;
            if (v.value == 4294967295.0 && !baseMode && limitForm) continue;
            SCOPED_TRACE(std::string(m.name) + " " + std::to_string(v.value));
            UseMode(m.mode, m.base, m.format, m.digits, m.commas, m.signedBase);
            const double& cell = SetValue(v.value);
            Refresh();
            ASSERT_TRUE(display->CopyToClipboard());
            const std::string copied = platform.clipboard.value_or("");
            if (copied == "Overflow Error" || copied == "Underflow Error") continue;
            PutValue(kNoValue);
            ASSERT_TRUE(PasteFromClipboard()) << copied;
            CommitEntry();
            EXPECT_EQ(Formatted(cell), WithoutSignOfZero(copied));
            // Negative values in the unsigned base modes show their 32-bit pattern, which
            // pastes as the pattern's own (positive) value.
            const bool pattern = baseMode && v.value < 0 && m.mode != kBinary && !m.signedBase;
            if (v.whole && m.wholeNumbersInFull && !pattern) {
                EXPECT_EQ(cell, v.value) << copied;
            }
        }
    }
}

}  // namespace
}  // namespace nbx::testing
