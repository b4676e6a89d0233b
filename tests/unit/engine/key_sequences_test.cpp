// Key sequences as a user presses them, in a number mode and a precedence mode, and what the
// display then shows: the engine, the functions, the formatter and the entry line together.
#include <string>

#include "unit/engine/conformance_fixture.h"

namespace nbx::testing {
namespace {

// Presses each row's keys on the calculator and compares the text it then displays with the text
// the row expects. For every row the test calls Begin, UseAngleUnit if a unit is named, Press and
// Shown, in that order. The expected texts assume a clean start: one row leaves 8 in the memory,
// and the next adds 5 and expects to recall 5, so Begin has to leave no memory, data or fault
// behind from the row before. Adding a case means adding a row; the test body stays as it is.
class KeySequences : public ConformanceFixture {};

// Rows are filled by position, so a new field belongs at the end with a default; the shorter rows
// rely on the defaults of the last two.
struct Row {
    // Keys are separated by blanks. A token may be a whole number such as 200 or a named key such
    // as Mrtg, and E is a hexadecimal digit while EXP is the exponent key.
    const char* keys;
    // Decides how the same value is written: 1210 shows as "1210." in decimal but "1210.00" in the
    // financial mode.
    int32_t numberMode;
    // Decides when a waiting operator is worked out: 2 + 3 * 4 gives 14 in Algebraic and 20 as
    // entered.
    int32_t precedence;
    // The exact text, blanks included. In decimal a result ends in a point ("12.") while a number
    // still being typed does not ("12"). The blank after \xBA also ends the escape; a hexadecimal
    // digit there would be read as part of it.
    const char* shown;
    // Matters to the kBaseN rows, which give 12; the hexadecimal, octal and binary rows leave it
    // at 10 and still show their own digits.
    int32_t base = 10;
    // As this field comes after the base, a row that names a unit must spell out the base too,
    // hence the 10 before "deg".
    const char* angleUnit = nullptr;  // null: the mode's own
};

constexpr int32_t kAlg = kAlgebraic;
constexpr int32_t kAsE = kAsEntered;

// Some results worked by hand. Financial: 1000 Inv 2 is 1000 * 1.1 * 1.1 = 1210, and 100 Ann 3 is
// 100 + 110 + 121 = 331. DDB over 5 takes 2/5 = 0.40 first, then 0.40 + 0.60 * 0.40 = 0.64.
// Statistics: the mean is 5 and the squared deviations add up to 32, so sdv is the root of 32/8 =
// 2 and ssd the root of 32/7; with one value ssd would divide by 0, hence "No Data". Hexadecimal:
// FF negated in 32 bits is FFFFFF01. Octal: -7 + 10 is -7 + 8 = 1.
const Row kRows[] = {
    // Precedence.
    {"2 + 3 * 4 =", kDecimal, kAlg, "14."},
    {"2 + 3 * 4 =", kDecimal, kAsE, "20."},
    {"2 Enter 3 Enter 4 * +", kDecimal, kRpn, "14."},
    {"2 + =", kDecimal, kAlg, "4."},
    {"2 + =", kDecimal, kAsE, "4."},
    {"2 * ( 3 + 4 ) =", kDecimal, kAlg, "14."},
    {"1 + ( 2 + 3 * 4 ) * 5 =", kDecimal, kAlg, "71."},
    {"( 2 + 3 * 4 ) * 5 =", kDecimal, kAlg, "70."},
    {"( 2 + 3 * 4 ) * 5 =", kDecimal, kAsE, "100."},
    {"3 Enter Enter +", kDecimal, kRpn, "6."},
    {"+", kDecimal, kRpn, "0."},
    // The powers bind above the products in Algebraic and group right to left.
    {"2 * 3 pow 2 =", kDecimal, kAlg, "18."},
    {"2 * 3 pow 2 =", kDecimal, kAsE, "36."},
    {"2 pow 3 pow 2 =", kDecimal, kAlg, "512."},
    {"2 pow 3 pow 2 =", kDecimal, kAsE, "64."},
    {"2 + 3 * 4 pow 2 =", kDecimal, kAlg, "50."},
    {"2 + 3 * 4 pow 2 =", kDecimal, kAsE, "400."},
    {"2 pow 3 * 4 =", kDecimal, kAlg, "32."},
    {"2 * 27 root 3 =", kDecimal, kAlg, "6."},
    {"2 * 3 pow 2 / 6 =", kDecimal, kAlg, "3."},
    {"2 Enter 3 Enter 2 pow *", kDecimal, kRpn, "18."},
    {"2 Enter 3 pow 2 *", kDecimal, kRpn, "16."},
    // Percentages.
    {"200 * 15 %", kDecimal, kAlg, "30."},
    {"50 / 200 %", kDecimal, kAlg, "25."},
    {"10 + 5 %", kDecimal, kAlg, "15."},
    {"200 Enter 15 %", kDecimal, kRpn, "30."},
    // Faults stay in their cell until All Clear.
    {"5 / 0 =", kDecimal, kAlg, "Overflow Error"},
    {"5 / 0 = sin", kDecimal, kAlg, "Overflow Error"},
    {"5 / 0 = + 1 =", kDecimal, kAlg, "Overflow Error"},
    {"5 / 0 = AC", kDecimal, kAlg, "0."},
    // Scalar functions as the display shows them.
    {"90 sin", kDecimal, kAlg, "1.", 10, "deg"},
    {"90 cos", kDecimal, kAlg, "0.", 10, "deg"},
    {"90 tan", kDecimal, kAlg, "Overflow Error", 10, "deg"},
    {"30 sin", kDecimal, kAlg, "0.5", 10, "deg"},
    {"1 asin", kDecimal, kAlg, "90.", 10, "deg"},
    {"1 atan", kDecimal, kAlg, "45.", 10, "deg"},
    {"100 cos", kDecimal, kAlg, "0.", 10, "gr"},
    {"1.0000001 asin", kDecimal, kAlg, "Overflow Error", 10, "deg"},
    {"2 +/- acos", kDecimal, kAlg, "Overflow Error", 10, "deg"},
    {"1 atanh", kDecimal, kAlg, "Overflow Error"},
    {"1 +/- atanh", kDecimal, kAlg, "Underflow Error"},
    {".5 acosh", kDecimal, kAlg, "Overflow Error"},
    {"0 ln", kDecimal, kAlg, "Overflow Error"},
    {"1 +/- log", kDecimal, kAlg, "Overflow Error"},
    {"4 +/- sqrt", kDecimal, kAlg, "Overflow Error"},
    {"0 1/x", kDecimal, kAlg, "Overflow Error"},
    {"0 pow 2 =", kDecimal, kAlg, "Overflow Error"},
    {"8 root 0 =", kDecimal, kAlg, "Overflow Error"},
    {"8 +/- pow 2 =", kDecimal, kAlg, "64."},
    {"8 +/- root 3 =", kDecimal, kAlg, "Overflow Error"},
    {"1000 +/- sinh", kDecimal, kAlg, "Underflow Error"},
    {"1000 cosh", kDecimal, kAlg, "Overflow Error"},
    {"0 x!", kDecimal, kAlg, "1."},
    {"3.7 x!", kDecimal, kAlg, "6."},
    {"10 x!", kDecimal, kAlg, "3628800."},
    {"170 x!", kDecimal, kAlg, "7.257415615e306"},
    {"171 x!", kDecimal, kAlg, "Overflow Error"},
    {"5 nPr 2 =", kDecimal, kAlg, "20."},
    {"52 nCr 5 =", kDecimal, kAlg, "2598960."},
    {"5 NOT", kDecimal, kAlg, "-6."},
    {"12 AND 10 =", kDecimal, kAlg, "8."},
    {"12 OR 3 =", kDecimal, kAlg, "15."},
    {"12 XOR 10 =", kDecimal, kAlg, "6."},
    {"12 XNR 10 =", kDecimal, kAlg, "-7."},
    {"7.9 AND 3 =", kDecimal, kAlg, "3."},
    {"0 NOT", kHexadecimal, kAlg, "FFFFFFFF"},
    {"C AND A =", kHexadecimal, kAlg, "8"},
    {"101 XOR 11 =", kBinary, kAlg, "110"},
    // Financial operators at the default rates, two decimals.
    {"1000 Mrtg 12 =", kFinancial, kAlg, "146.76"},
    {"1000 Inv 2 =", kFinancial, kAlg, "1210.00"},
    {"100 Ann 3 =", kFinancial, kAlg, "331.00"},
    {"1000 Term 2000 =", kFinancial, kAlg, "7.27"},
    {"1210 NPV 2 =", kFinancial, kAlg, "1000.00"},
    {"5 SLD 1 =", kFinancial, kAlg, "0.20"},
    {"5 DDB 1 =", kFinancial, kAlg, "0.40"},
    {"5 DDB 2 =", kFinancial, kAlg, "0.64"},
    {"5 SYD 1 =", kFinancial, kAlg, "0.33"},
    {"5 SYD 5 =", kFinancial, kAlg, "1.00"},
    {"0 Term 5 =", kFinancial, kAlg, "Overflow Error"},
    {"0 SLD 1 =", kFinancial, kAlg, "Overflow Error"},
    {"1000 Enter 2 Inv", kFinancial, kRpn, "1210.00"},
    {"110 V 121 V", kFinancial, kAlg, "200.00"},
    // Statistics over 2, 4, 4, 4, 5, 5, 7, 9.
    {"2 Data 4 Data 4 Data 4 Data 5 Data 5 Data 7 Data 9 Data avg", kStatistics, kAlg, "5."},
    {"2 Data 4 Data 4 Data 4 Data 5 Data 5 Data 7 Data 9 Data sdv", kStatistics, kAlg, "2."},
    {"2 Data 4 Data 4 Data 4 Data 5 Data 5 Data 7 Data 9 Data ssd", kStatistics, kAlg,
     "2.1380899353"},
    {"2 Data 4 Data 4 Data 4 Data 5 Data 5 Data 7 Data 9 Data max", kStatistics, kAlg, "9."},
    {"2 Data 4 Data 4 Data 4 Data 5 Data 5 Data 7 Data 9 Data min", kStatistics, kAlg, "2."},
    {"2 Data 4 Data 4 Data 4 Data 5 Data 5 Data 7 Data 9 Data sum", kStatistics, kAlg, "40."},
    {"2 Data 4 Data 4 Data 4 Data 5 Data 5 Data 7 Data 9 Data ssq", kStatistics, kAlg, "232."},
    {"2 Data 4 Data 4 Data 4 Data 5 Data 5 Data 7 Data 9 Data n", kStatistics, kAlg, "8."},
    {"3 Data avg", kStatistics, kAlg, "3."},
    {"3 Data ssd", kStatistics, kAlg, "No Data"},
    {"max", kStatistics, kAlg, "No Data"},
    {"min", kStatistics, kAlg, "No Data"},
    {"n", kStatistics, kAlg, "0."},
    {"3 Data SAC n", kStatistics, kAlg, "0."},
    // Memories.
    {"5 M+ 3 M+ AC MR", kDecimal, kAlg, "8."},
    {"2 + 3 M+ MR", kDecimal, kAlg, "5."},
    {"42 Min 7 = MR", kDecimal, kAlg, "42."},
    // The entry line.
    {"1 2 . 5 . 7", kDecimal, kAlg, "12.57"},
    {"0 0 7", kDecimal, kAlg, "7"},
    {"0 .", kDecimal, kAlg, "."},
    {"EXP", kDecimal, kAlg, "0.0E"},
    {"1 EXP 5 EXP 3", kDecimal, kAlg, "1E53"},
    {"1 EXP +/-", kDecimal, kAlg, "1E-"},
    {"1 EXP +/- +/-", kDecimal, kAlg, "1E"},
    {"12 +/-", kDecimal, kAlg, "-12"},
    {"12 +/- +/-", kDecimal, kAlg, "12"},
    {"2 EXP 3 =", kDecimal, kAlg, "2000."},
    // Minus and plus right after the exponent mark are its sign.
    {"1 EXP - 3 * 1000 =", kDecimal, kAlg, "1."},
    {"5 EXP - 2", kDecimal, kAlg, "5E-2"},
    {"5 EXP - 2 =", kDecimal, kAlg, "0.05"},
    {"5 EXP - - 2 =", kDecimal, kAlg, "0.05"},
    {"5 EXP - + 2 =", kDecimal, kAlg, "500."},
    {"5 EXP + 2 =", kDecimal, kAlg, "500."},
    {"EXP - 3", kDecimal, kAlg, "0.0E-3"},
    {"1 EXP 3 - 1 =", kDecimal, kAlg, "999."},
    {"1 EXP - 3 +/-", kDecimal, kAlg, "-1E-3"},
    {"1 EXP - 3 - 1 =", kDecimal, kAsE, "-0.999"},
    {"1 EXP - 3 Enter 1000 *", kDecimal, kRpn, "1."},
    {"2 EXP - 1", kStatistics, kAlg, "2E-1"},
    {"2 EXP - 1 =", kFinancial, kAlg, "0.20"},
    {"1 E - 1 =", kHexadecimal, kAlg, "1D"},  // a hexadecimal digit, no exponent
    {"1 - 1 =", kDecimal, kAlg, "0."},
    {"5 +/- <", kDecimal, kAlg, "-"},
    {"4 = 5 +/- < <", kDecimal, kAlg, "4."},
    {"123 < =", kDecimal, kAlg, "12."},
    {"89", kOctal, kAlg, "0"},
    {"7 8 1", kOctal, kAlg, "71"},
    {"A B C", kBaseN, kAlg, "AB", 12},
    {"2 A =", kBaseN, kAlg, "2A", 12},
    {"0 0 1 2", kBinary, kAlg, "1"},
    {"1 E E", kHexadecimal, kAlg, "1EE"},
    // The sign key on a number being typed in a base mode negates it.
    {"F F +/- =", kHexadecimal, kAlg, "FFFFFF01"},
    {"1 0 1 +/- =", kBinary, kAlg, "-101"},
    {"7 +/- + 1 0 =", kOctal, kAlg, "1"},
    {"12 unit 30 unit 15 unit", kAngle, kAlg, "12\xBA 30' 15\" "},
    {"unit 5 unit", kAngle, kAlg, "5' "},
    {"1 unit 2 unit 3 unit", kTime, kAlg, "1h 2' 3\" "},
    // Every new number starts with the degrees (hours) mark again.
    {"5 unit + 1 unit =", kAngle, kAlg, "6\xBA 0' 0.\""},
    {"5 unit 30 unit + 1 unit =", kAngle, kAlg, "6\xBA 30' 0.\""},
    {"5 unit + 1 unit =", kTime, kAlg, "6h 0' 0.\""},
    {"5 unit < < < 1 unit", kAngle, kAlg, "1\xBA "},
    {"5 unit = 2 unit", kAngle, kAlg, "2\xBA "},
    {"0 unit 30 unit", kAngle, kAlg, "30' "},
    {"2 + 3 CE 4 =", kDecimal, kAlg, "6."},
};

// One test walks the whole table, so a test filter cannot pick a single row.
TEST_F(KeySequences, ShowWhatTheyShould) {
    for (const Row& row : kRows) {
        // Every row fails at the same source line, so this trace is what tells them apart. It
        // names neither base nor angle unit: two rows that differ only there would read alike.
        SCOPED_TRACE(std::string(row.keys) + " in mode " + std::to_string(row.numberMode) +
                     ", precedence " + std::to_string(row.precedence));
        // The base goes between the mode and the precedence here, unlike the order of the fields
        // in Row. All three are int32_t, so a swap would still compile.
        Begin(row.numberMode, row.base, row.precedence);
        // Has to follow Begin, which selects the mode and with it the mode's own unit, and precede
        // the keys, since 90 sin is 1 only in degrees.
        if (row.angleUnit) UseAngleUnit(row.angleUnit);
        // The whole sequence is pressed before the display is read; what it shows in between is
        // not checked.
        Press(row.keys);
        // A mismatch is recorded and the loop goes on, so one run reports every wrong row.
        EXPECT_EQ(Shown(), row.shown);
    }
}

}  // namespace
}  // namespace nbx::testing
