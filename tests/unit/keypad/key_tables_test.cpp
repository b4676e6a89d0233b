/*
 * Checks which label, command and tooltip the keys of the main and function keypads carry across
 * the number modes, bases and precedences. The fixture owns the three mode values and both keypads
 * follow them; a test changes them and then calls ShowMode, which refills the keys. Smaller
 * setters for hyperbolic, unit, parenthesis, cash flow and matrix faces work on top of that table,
 * so tests call them after the mode is set. Expected faces are compared as rows against key
 * definitions and buttons, or as snapshots taken before and after a change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/commands.h"
#include "keypad/keypad_window.h"
#include "keypad_fixture.h"
#include "keys/accelerators.h"
#include "numtext/number_format.h"

namespace nbx {
namespace {

using testing::KeypadEnvironment;

// Key indexes count separately on each keypad, so a row needs this to say which one it means: in
// Decimal, key 13 is "+" on the main keypad and "rand" on the function keypad.
enum Pad { kMain, kFunction };

// Holds both keypads on one main window, with one set of mode values for the two. Changing mode_,
// base_ or precedence_ shows nothing by itself; a keypad takes the new values over when its
// ShowMode runs.
class KeyTablesTest : public KeypadEnvironment {
protected:
    void SetUp() override {
        KeypadEnvironment::SetUp();
        // The keypads are tied to the mode values once, before their windows are made; later
        // writes to these members are what ShowMode picks up. The base SetUp comes first because
        // platform and mainWindow belong to it.
        main.FollowModes(mode_, base_, precedence_);
        function.FollowModes(mode_, base_, precedence_);
        main.Create(platform, mainWindow);
        function.Create(platform, mainWindow);
    }
    void TearDown() override {
        // The keypads write their records while the test's settings folder is still in use.
        mainOwner.reset();
        // From here on the references main and function name no live object and must not be used.
        functionOwner.reset();
        KeypadEnvironment::TearDown();
    }
    // Precedence is stored first, so that it is in place for the first ShowMode. The defaults
    // matter: Mode(kDecimal) also puts the base back to 10 and the precedence to 1, which is how
    // tests return to a known table.
    void Mode(int32_t mode, int32_t base = 10, int32_t precedence = 1) {
        precedence_ = precedence;
        ModeOf(main, mode, base);
        ModeOf(function, mode, base);
    }
    // A new number mode shown on one keypad.
    void ModeOf(KeypadWindow& keypad, int32_t mode, int32_t base) {
        // The values are shared, so after ModeOf on one keypad the other still shows its old faces
        // until its own ShowMode. Precedence is left as it was.
        mode_ = mode;
        base_ = base;
        keypad.ShowMode();
    }
    // The modes the keypads follow, as the engine holds them.
    int32_t mode_ = 0;
    int32_t base_ = 10;
    int32_t precedence_ = 1;
    // The cast gives both arms of the conditional the type KeypadWindow&; without it the two
    // keypad classes would have no common type.
    KeypadWindow& Of(Pad pad) { return pad == kMain ? static_cast<KeypadWindow&>(main) : function; }

    // What every visible key shows: label, id and tip.
    struct Shown {
        std::string label;
        int id;
        std::string tip;
        bool operator==(const Shown&) const = default;
    };
    // Reads what the keys show at this moment, in key order, so two snapshots are equal only if
    // each position has the same label, id and tip. With shift off, the faces behind shift are not
    // part of it.
    std::vector<Shown> Snapshot(const KeypadWindow& k) const {
        std::vector<Shown> out;
        for (int i = 0; i < k.PositionCount(); ++i)
            out.push_back({Face(k, i), Id(k, i), Tip(k, i)});
        return out;
    }

    // Members are made in the order they are declared and destroyed in reverse. The mode values
    // above therefore outlive the keypads that follow them, and each owner is filled before the
    // reference below that is bound to its object.
    std::unique_ptr<MainKeypad> mainOwner = std::make_unique<MainKeypad>();
    std::unique_ptr<FunctionKeypad> functionOwner = std::make_unique<FunctionKeypad>();
    MainKeypad& main = *mainOwner;
    FunctionKeypad& function = *functionOwner;
};

// Expected content of one key. A null tooltip is not compared, while a null shiftedLabel is itself
// an expectation: the key must have no shifted face. Rows may stop after the tooltip, because the
// last three fields have defaults.
struct FaceRow {
    int index;
    const char* label;
    int command;
    const char* tooltip;
    const char* shiftedLabel = nullptr;  // null: no shifted face
    int shiftedCommand = 0;
    const char* shiftedTooltip = nullptr;
};

// Compares the key definition with the row, then the button with the same row. The button is held
// against the normal label and command, so this helper is for keypads with shift off. The index
// goes straight into Keys(), so it must be one of the keypad's positions.
void ExpectFaces(const KeypadWindow& k, const std::vector<FaceRow>& rows) {
    for (const FaceRow& r : rows) {
        SCOPED_TRACE(std::string("key ") + std::to_string(r.index) + " " + r.label);
        const KeyDef& key = k.Keys()[r.index];
        EXPECT_STREQ(key.label, r.label);
        EXPECT_EQ(key.command, r.command);
        if (r.tooltip) {
            EXPECT_STREQ(key.tooltip, r.tooltip);
        }
        if (r.shiftedLabel) {
            EXPECT_TRUE(key.HasShiftedFace());
            EXPECT_STREQ(key.shiftedLabel, r.shiftedLabel);
            EXPECT_EQ(key.shiftedCommand, r.shiftedCommand);
            EXPECT_STREQ(key.shiftedTooltip, r.shiftedTooltip);
        } else {
            EXPECT_FALSE(key.HasShiftedFace()) << key.shiftedCommand;
        }
        // A key without a button, as on a grid too small to reach it, is compared by its
        // definition alone.
        if (key.button) {
            EXPECT_EQ(key.button->Text(), r.label);
            EXPECT_EQ(key.button->Id(), r.command);
        }
    }
}

// A row that ends after its tooltip also asserts that shift has nothing to offer there, so in
// Decimal only keys 17, 18 and 19 of the main keypad have a second face.
TEST_F(KeyTablesTest, MainKeypadInDecimal) {
    Mode(kDecimal);
    ExpectFaces(main, {
                          {0, "7", 55, "seven"},
                          {1, "8", 56, "eight"},
                          {2, "9", 57, "nine"},
                          {3, "C", 67, "clear entry"},
                          {4, "AC", 111, "clear all"},
                          {5, "4", 52, "four"},
                          {6, "5", 53, "five"},
                          {7, "6", 54, "six"},
                          {8, "\xD7", 42, "multiply"},
                          {9, "\xF7", 47, "divide"},
                          {10, "1", 49, "one"},
                          {11, "2", 50, "two"},
                          {12, "3", 51, "three"},
                          {13, "+", 43, "plus"},
                          {14, "-", 45, "minus"},
                          {15, "0", 48, "zero"},
                          {16, ".", 46, "decimal point"},
                          {17, "EXP", 110, "exponent", "pi", 250, "pi"},
                          {18, "=", 61, "Equals", "%", 37, "percentage"},
                          {19, "M+", 109, "add to memory", "Mn+", 229, "add to memory n"},
                      });
    // The definition holds "exponent", while the button's tip adds the keyboard key in
    // parentheses. The accessible text, checked next, keeps the plain words.
    EXPECT_EQ(Tip(main, 17), "exponent (E)");
    EXPECT_EQ(Button(main, 8)->accessibleText, "multiply");
}

// Lists keys 0 to 23 in their Decimal state. The faces for hyperbolic functions, parentheses and
// matrices replace or extend single rows of this table: key 15 is "sin" here and "sinh" after
// SetHyperbolic(1).
TEST_F(KeyTablesTest, FunctionKeypadInDecimal) {
    Mode(kDecimal);
    ExpectFaces(function,
                {
                    {0, "shift", 112, "shift/function"},
                    {1, "copy", 38, "copy to clipboard"},
                    {2, "paste", 39, "paste from clipboard"},
                    {3, "unit", 298, "units conversion"},
                    {4, "mode", 116, "select mode/options"},
                    {5, "help", 2, "on-line help", "about", 1, "about calculator"},
                    {6, "1/x", 20, "reciprocal", "x!", 258, "factorial"},
                    {7, "\xB2/\xAF", 19, "square root"},
                    {8, "x\xB2", 18, "square"},
                    {9, "log", 17, "logarithm", "10\xAA", 248, "inverse logarithm"},
                    {10, "ln", 16, "natural logarithm", "e\xAA", 247, "exponential function"},
                    {11, "x\xAA", 15, "x to the power of a", "\xAA/\xAF", 107, "a'th root of x"},
                    {12, "cnst", 118, "constants"},
                    {13, "rand", 114, "random number"},
                    {14, "hyp", 12, "hyperbolic function"},
                    {15, "sin", 11, "sine", "asin", 233, "inverse sine"},
                    {16, "cos", 10, "cosine", "acos", 234, "inverse cosine"},
                    {17, "tan", 9, "tangent", "atan", 235, "inverse tangent"},
                    {18, "+/-", 95, "change sign"},
                    {19, "<", 7, "Backspace"},
                    {20, "(", 227, "left parenthesis"},
                    {21, ")", 226, "right parenthesis"},
                    {22, "Min", 225, "memory input", "MnIn", 223, "memory n input"},
                    {23, "MR", 222, "memory recall", "MnR", 228, "memory n recall"},
                });
}

// One key of one keypad in a number mode, base and precedence.
struct ModeCase {
    Pad pad;
    int32_t mode;
    int32_t base;
    int32_t precedence;
    FaceRow face;
};

// Command carried by a key with an empty label. It is a real command id and not 0, so a click on
// such a key still sends something, as the blank key test checks.
constexpr int kBlank = 102;

// In BaseN the base decides digits and letters one by one: a digit key is blank when its digit is
// not below the base, and keys 12 to 17 carry A to F only as far as the base has them. Base 12
// thus has A and B on keys 12 and 13 and a blank key 14, while base 36 still stops at F on key 17.
TEST_F(KeyTablesTest, FacesByMode) {
    // Blank rows differ in what they check: where a tooltip is given, the key must keep the words
    // of its Decimal face, while null leaves the tooltip out. Precedence 2 selects the RPN faces;
    // 0 and 1 share the "=" and parenthesis faces.
    const ModeCase cases[] = {
        // Binary: no point, EXP or digits 2 ... 9; AND OR XOR on the function keypad.
        {kMain, kBinary, 2, 1, {16, "", kBlank, "decimal point"}},
        {kMain, kBinary, 2, 1, {17, "", kBlank, "exponent"}},
        {kMain, kBinary, 2, 1, {11, "", kBlank, "two"}},
        {kMain, kBinary, 2, 1, {12, "", kBlank, "three"}},
        {kMain, kBinary, 2, 1, {5, "", kBlank, "four"}},
        {kMain, kBinary, 2, 1, {6, "", kBlank, "five"}},
        {kMain, kBinary, 2, 1, {7, "", kBlank, "six"}},
        {kMain, kBinary, 2, 1, {0, "", kBlank, "seven"}},
        {kMain, kBinary, 2, 1, {1, "", kBlank, "eight"}},
        {kMain, kBinary, 2, 1, {2, "", kBlank, "nine"}},
        {kMain, kBinary, 2, 1, {10, "1", 49, "one"}},
        {kMain, kBinary, 2, 1, {15, "0", 48, "zero"}},
        {kFunction, kBinary, 2, 1, {3, "ascii", 342, "units conversion"}},
        {kFunction, kBinary, 2, 1, {6, "", kBlank, "reciprocal"}},
        {kFunction, kBinary, 2, 1, {7, "AND", 77, "logical AND"}},
        {kFunction, kBinary, 2, 1, {8, "OR", 76, "logical OR"}},
        {kFunction, kBinary, 2, 1, {9, "XOR", 79, "logical exclusive OR"}},
        {kFunction, kBinary, 2, 1, {10, "", kBlank, nullptr}},
        {kFunction, kBinary, 2, 1, {11, "", kBlank, nullptr}},
        {kFunction, kBinary, 2, 1, {12, "", kBlank, "constants"}},
        {kFunction, kBinary, 2, 1, {15, "", kBlank, "sine"}},
        {kFunction, kBinary, 2, 1, {18, "", kBlank, "change sign"}},
        // Octal: 8 and 9 blank; NOT, XNR and NEG.
        {kMain, kOctal, 8, 1, {1, "", kBlank, nullptr}},
        {kMain, kOctal, 8, 1, {2, "", kBlank, nullptr}},
        {kMain, kOctal, 8, 1, {0, "7", 55, "seven"}},
        {kMain, kOctal, 8, 1, {16, "", kBlank, nullptr}},
        {kFunction, kOctal, 8, 1, {6, "NOT", 219, "logical NOT"}},
        {kFunction, kOctal, 8, 1, {10, "XNR", 8, "logical exclusive NOR"}},
        {kFunction, kOctal, 8, 1, {12, "", kBlank, nullptr}},
        {kFunction, kOctal, 8, 1, {18, "NEG", 260, "logical NEGATE"}},
        // Hexadecimal: all digits, A ... F.
        {kMain, kHexadecimal, 16, 1, {2, "9", 57, "nine"}},
        {kMain, kHexadecimal, 16, 1, {17, "", kBlank, nullptr}},
        {kFunction, kHexadecimal, 16, 1, {12, "A", 241, "hex A"}},
        {kFunction, kHexadecimal, 16, 1, {13, "B", 242, "hex B"}},
        {kFunction, kHexadecimal, 16, 1, {14, "C", 243, "hex C"}},
        {kFunction, kHexadecimal, 16, 1, {15, "D", 244, "hex D"}},
        {kFunction, kHexadecimal, 16, 1, {16, "E", 245, "hex E"}},
        {kFunction, kHexadecimal, 16, 1, {17, "F", 246, "hex F"}},
        {kFunction, kHexadecimal, 16, 1, {18, "NEG", 260, "logical NEGATE"}},
        {kFunction, kHexadecimal, 16, 1, {11, "", kBlank, nullptr}},
        // BaseN: digits from the base up blank; letters only where the base has them.
        {kMain, kBaseN, 5, 1, {6, "", kBlank, "five"}},
        {kMain, kBaseN, 5, 1, {5, "4", 52, "four"}},
        {kMain, kBaseN, 3, 1, {12, "", kBlank, "three"}},
        {kMain, kBaseN, 3, 1, {11, "2", 50, "two"}},
        {kMain, kBaseN, 9, 1, {1, "8", 56, "eight"}},
        {kMain, kBaseN, 9, 1, {2, "", kBlank, nullptr}},
        {kMain, kBaseN, 10, 1, {2, "9", 57, "nine"}},
        {kMain, kBaseN, 12, 1, {2, "9", 57, "nine"}},
        {kMain, kBaseN, 12, 1, {16, "", kBlank, nullptr}},
        {kFunction, kBaseN, 10, 1, {12, "", kBlank, nullptr}},
        {kFunction, kBaseN, 12, 1, {12, "A", 241, "hex A"}},
        {kFunction, kBaseN, 12, 1, {13, "B", 242, "hex B"}},
        {kFunction, kBaseN, 12, 1, {14, "", kBlank, nullptr}},
        {kFunction, kBaseN, 16, 1, {17, "F", 246, "hex F"}},
        {kFunction, kBaseN, 36, 1, {17, "F", 246, "hex F"}},
        {kFunction, kBaseN, 15, 1, {16, "E", 245, "hex E"}},
        {kFunction, kBaseN, 15, 1, {17, "", kBlank, nullptr}},
        {kFunction, kBaseN, 16, 1, {6, "", kBlank, nullptr}},
        {kFunction, kBaseN, 16, 1, {10, "", kBlank, nullptr}},
        {kFunction, kBaseN, 16, 1, {18, "", kBlank, nullptr}},
        {kFunction, kBaseN, 16, 1, {7, "AND", 77, "logical AND"}},
        // Statistics: shifted faces on the digits, SAC and Data.
        {kMain, kStatistics, 10, 1, {15, "0", 48, "zero", "min", 257, "minimum value"}},
        {kMain, kStatistics, 10, 1, {10, "1", 49, "one", "avg", 251, "arithmetic mean"}},
        {kMain,
         kStatistics,
         10,
         1,
         {11, "2", 50, "two", "sdv", 252, "population standard deviation"}},
        {kMain,
         kStatistics,
         10,
         1,
         {12, "3", 51, "three", "ssd", 253, "sample standard deviation"}},
        {kMain, kStatistics, 10, 1, {5, "4", 52, "four", "n", 30, "number of data points"}},
        {kMain, kStatistics, 10, 1, {6, "5", 53, "five", "sum", 254, "sum of values"}},
        {kMain, kStatistics, 10, 1, {7, "6", 54, "six", "ssq", 255, "sum of squares of values"}},
        {kMain, kStatistics, 10, 1, {0, "7", 55, "seven", "nPr", 119, "permutations of r from n"}},
        {kMain, kStatistics, 10, 1, {1, "8", 56, "eight", "nCr", 108, "combinations of r from n"}},
        {kMain, kStatistics, 10, 1, {2, "9", 57, "nine", "max", 256, "maximum value"}},
        {kMain,
         kStatistics,
         10,
         1,
         {4, "AC", 111, "clear all", "SAC", 240, "statistics clear all"}},
        {kMain, kStatistics, 10, 1, {19, "Data", 220, "Enter Data"}},
        {kMain, kStatistics, 10, 1, {16, ".", 46, "decimal point"}},
        {kFunction, kStatistics, 10, 1, {13, "rand", 114, "random number"}},
        // Financial.
        {kMain, kFinancial, 10, 1, {17, "EXP", 110, "exponent", "pi", 250, "pi"}},
        {kFunction, kFinancial, 10, 1, {3, "unit", 298, "units conversion"}},
        {kFunction, kFinancial, 10, 1, {6, "Rate", 259, "set interest/discount rates"}},
        {kFunction, kFinancial, 10, 1, {7, "Term", 27, "term of an investment/loan"}},
        {kFunction, kFinancial, 10, 1, {8, "Ann", 28, "value of annuity"}},
        {kFunction, kFinancial, 10, 1, {9, "Mrtg", 22, "mortgage payment"}},
        {kFunction, kFinancial, 10, 1, {10, "Inv", 23, "value of investment"}},
        {kFunction,
         kFinancial,
         10,
         1,
         {11, "x\xAA", 15, "x to the power a", "\xAA/\xAF", 107, "a'th root of x"}},
        {kFunction, kFinancial, 10, 1, {12, "cnst", 118, "constants"}},
        {kFunction, kFinancial, 10, 1, {13, "NPV", 21, "net present value"}},
        {kFunction, kFinancial, 10, 1, {14, "V:1", 29, "net present value of cashflow"}},
        {kFunction, kFinancial, 10, 1, {15, "SLD", 25, "straight-line depreciation"}},
        {kFunction, kFinancial, 10, 1, {16, "DDB", 26, "double-declining-balance deprn."}},
        {kFunction, kFinancial, 10, 1, {17, "SYD", 24, "sum-of-years-digits deprn."}},
        {kFunction, kFinancial, 10, 1, {18, "+/-", 95, "change sign"}},
        // Angle and Time.
        {kFunction, kAngle, 10, 1, {13, "\xBA", 13, "degrees"}},
        {kFunction, kAngle, 10, 1, {15, "sin", 11, "sine", "asin", 233, "inverse sine"}},
        {kFunction, kAngle, 10, 1, {6, "1/x", 20, "reciprocal", "x!", 258, "factorial"}},
        {kFunction, kTime, 10, 1, {6, "start", 346, "Start stopwatch"}},
        {kFunction, kTime, 10, 1, {7, "stop", 347, "Stop stopwatch"}},
        {kFunction, kTime, 10, 1, {8, "lap", 348, "Lap timer"}},
        {kFunction, kTime, 10, 1, {9, "reset", 349, "Reset stopwatch"}},
        {kFunction, kTime, 10, 1, {10, "count", 351, "Count down from displayed time"}},
        {kFunction, kTime, 10, 1, {11, "now", 350, "Show current time"}},
        {kFunction, kTime, 10, 1, {13, "hr", 13, "hours"}},
        {kFunction, kTime, 10, 1, {14, "hyp", 12, "hyperbolic function"}},
        {kFunction, kTime, 10, 1, {17, "tan", 9, "tangent", "atan", 235, "inverse tangent"}},
        // RPN.
        {kMain, kDecimal, 10, 2, {18, "Enter", 61, "Enter value on stack", "%", 37, "percentage"}},
        {kFunction, kDecimal, 10, 2, {20, "CLx", 67, "clear x"}},
        {kFunction, kDecimal, 10, 2, {21, "REG", 111, "clear stack"}},
        {kFunction, kDecimal, 10, 2, {22, "STO", 223, "store"}},
        {kFunction, kDecimal, 10, 2, {23, "RCL", 228, "recall"}},
        {kFunction, kHexadecimal, 16, 2, {22, "STO", 223, "store"}},
        {kMain, kDecimal, 10, 0, {18, "=", 61, "Equals", "%", 37, "percentage"}},
        {kFunction, kDecimal, 10, 0, {20, "(", 227, "left parenthesis"}},
        // The rest of every column of the mode table.
        {kMain, kAngle, 10, 1, {16, ".", 46, "decimal point"}},
        {kMain, kAngle, 10, 1, {17, "EXP", 110, "exponent", "pi", 250, "pi"}},
        {kMain, kTime, 10, 1, {16, ".", 46, "decimal point"}},
        {kMain, kTime, 10, 1, {17, "EXP", 110, "exponent", "pi", 250, "pi"}},
        {kMain, kFinancial, 10, 1, {16, ".", 46, "decimal point"}},
        {kMain, kStatistics, 10, 1, {17, "EXP", 110, "exponent", "pi", 250, "pi"}},
        {kMain, kStatistics, 10, 1, {18, "=", 61, "Equals", "%", 37, "percentage"}},
        {kMain, kHexadecimal, 16, 1, {16, "", kBlank, "decimal point"}},
        {kMain, kOctal, 8, 1, {17, "", kBlank, "exponent"}},
        {kMain, kBaseN, 7, 1, {17, "", kBlank, "exponent"}},
        {kMain, kHexadecimal, 16, 1, {3, "C", 67, "clear entry"}},
        {kMain, kHexadecimal, 16, 1, {4, "AC", 111, "clear all"}},
        {kMain, kHexadecimal, 16, 1, {8, "\xD7", 42, "multiply"}},
        {kMain, kBinary, 2, 1, {9, "\xF7", 47, "divide"}},
        {kMain, kBinary, 2, 1, {13, "+", 43, "plus"}},
        {kMain, kBinary, 2, 1, {14, "-", 45, "minus"}},
        {kMain,
         kHexadecimal,
         16,
         1,
         {19, "M+", 109, "add to memory", "Mn+", 229, "add to memory n"}},
        {kMain,
         kFinancial,
         10,
         2,
         {18, "Enter", 61, "Enter value on stack", "%", 37, "percentage"}},
        {kFunction, kStatistics, 10, 1, {6, "1/x", 20, "reciprocal", "x!", 258, "factorial"}},
        {kFunction,
         kStatistics,
         10,
         1,
         {11, "x\xAA", 15, "x to the power of a", "\xAA/\xAF", 107, "a'th root of x"}},
        {kFunction, kStatistics, 10, 1, {15, "sin", 11, "sine", "asin", 233, "inverse sine"}},
        {kFunction, kStatistics, 10, 1, {18, "+/-", 95, "change sign"}},
        {kFunction, kAngle, 10, 1, {3, "unit", 298, "units conversion"}},
        {kFunction, kAngle, 10, 1, {7, "\xB2/\xAF", 19, "square root"}},
        {kFunction, kAngle, 10, 1, {8, "x\xB2", 18, "square"}},
        {kFunction, kAngle, 10, 1, {9, "log", 17, "logarithm", "10\xAA", 248, "inverse logarithm"}},
        {kFunction,
         kAngle,
         10,
         1,
         {10, "ln", 16, "natural logarithm", "e\xAA", 247, "exponential function"}},
        {kFunction,
         kAngle,
         10,
         1,
         {11, "x\xAA", 15, "x to the power of a", "\xAA/\xAF", 107, "a'th root of x"}},
        {kFunction, kAngle, 10, 1, {12, "cnst", 118, "constants"}},
        {kFunction, kAngle, 10, 1, {14, "hyp", 12, "hyperbolic function"}},
        {kFunction, kAngle, 10, 1, {16, "cos", 10, "cosine", "acos", 234, "inverse cosine"}},
        {kFunction, kAngle, 10, 1, {17, "tan", 9, "tangent", "atan", 235, "inverse tangent"}},
        {kFunction, kAngle, 10, 1, {18, "+/-", 95, "change sign"}},
        {kFunction, kTime, 10, 1, {3, "unit", 298, "units conversion"}},
        {kFunction, kTime, 10, 1, {12, "cnst", 118, "constants"}},
        {kFunction, kTime, 10, 1, {15, "sin", 11, "sine", "asin", 233, "inverse sine"}},
        {kFunction, kTime, 10, 1, {16, "cos", 10, "cosine", "acos", 234, "inverse cosine"}},
        {kFunction, kTime, 10, 1, {18, "+/-", 95, "change sign"}},
        {kFunction, kBinary, 2, 1, {13, "", kBlank, "random number"}},
        {kFunction, kBinary, 2, 1, {14, "", kBlank, "hyperbolic function"}},
        {kFunction, kBinary, 2, 1, {16, "", kBlank, "cosine"}},
        {kFunction, kBinary, 2, 1, {17, "", kBlank, "tangent"}},
        {kFunction, kOctal, 8, 1, {3, "ascii", 342, "units conversion"}},
        {kFunction, kOctal, 8, 1, {7, "AND", 77, "logical AND"}},
        {kFunction, kOctal, 8, 1, {8, "OR", 76, "logical OR"}},
        {kFunction, kOctal, 8, 1, {9, "XOR", 79, "logical exclusive OR"}},
        {kFunction, kOctal, 8, 1, {11, "", kBlank, "x to the power of a"}},
        {kFunction, kOctal, 8, 1, {13, "", kBlank, "random number"}},
        {kFunction, kOctal, 8, 1, {17, "", kBlank, "tangent"}},
        {kFunction, kHexadecimal, 16, 1, {3, "ascii", 342, "units conversion"}},
        {kFunction, kHexadecimal, 16, 1, {6, "NOT", 219, "logical NOT"}},
        {kFunction, kHexadecimal, 16, 1, {7, "AND", 77, "logical AND"}},
        {kFunction, kHexadecimal, 16, 1, {8, "OR", 76, "logical OR"}},
        {kFunction, kHexadecimal, 16, 1, {9, "XOR", 79, "logical exclusive OR"}},
        {kFunction, kHexadecimal, 16, 1, {10, "XNR", 8, "logical exclusive NOR"}},
        {kFunction, kBaseN, 16, 1, {3, "ascii", 342, "units conversion"}},
        {kFunction, kBaseN, 16, 1, {8, "OR", 76, "logical OR"}},
        {kFunction, kBaseN, 16, 1, {9, "XOR", 79, "logical exclusive OR"}},
        {kFunction, kBaseN, 16, 1, {11, "", kBlank, "x to the power of a"}},
        {kFunction, kBaseN, 11, 1, {12, "A", 241, "hex A"}},
        {kFunction, kBaseN, 11, 1, {13, "", kBlank, "random number"}},
        {kFunction, kBaseN, 14, 1, {15, "D", 244, "hex D"}},
        {kFunction, kBaseN, 14, 1, {16, "", kBlank, "cosine"}},
        {kFunction, kBaseN, 13, 1, {14, "C", 243, "hex C"}},
        {kFunction, kBaseN, 13, 1, {15, "", kBlank, "sine"}},
        {kFunction, kFinancial, 10, 2, {20, "CLx", 67, "clear x"}},
        {kFunction, kAngle, 10, 2, {23, "RCL", 228, "recall"}},
        {kFunction, kTime, 10, 0, {21, ")", 226, "right parenthesis"}},
        {kFunction, kOctal, 8, 1, {22, "Min", 225, "memory input", "MnIn", 223, "memory n input"}},
        {kFunction, kBinary, 2, 1, {5, "help", 2, "on-line help", "about", 1, "about calculator"}},
        {kFunction, kHexadecimal, 16, 1, {19, "<", 7, "Backspace"}},
        {kFunction, kFinancial, 10, 1, {4, "mode", 116, "select mode/options"}},
        // A mode that only a damaged record holds shows the Decimal keys.
        {kMain, 99, 10, 1, {16, ".", 46, "decimal point"}},
        {kFunction, -4, 10, 1, {13, "rand", 114, "random number"}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " base " + std::to_string(c.base) +
                     " precedence " + std::to_string(c.precedence));
        // Otherwise a face left over from the case before could pass as the result of this one, as
        // many neighbouring rows share a mode.
        Mode(kDecimal);  // every case starts from the Decimal faces
        Mode(c.mode, c.base, c.precedence);
        ExpectFaces(Of(c.pad), {c.face});
    }
}

TEST_F(KeyTablesTest, BackToDecimalRestoresEveryFace) {
    Mode(kDecimal);
    const auto mainFaces = Snapshot(main);
    const auto functionFaces = Snapshot(function);
    // Looks for keys that a mode changes but the way back to Decimal forgets. The loop relies on
    // the values from kDecimal to kTime following one another, and tries each with four bases and
    // three precedences, 12 combinations a mode.
    for (int32_t mode = kDecimal; mode <= kTime; ++mode) {
        for (int32_t base : {2, 7, 12, 36}) {
            for (int32_t precedence : {0, 1, 2}) {
                Mode(mode, base, precedence);
                // Also resets base and precedence through the default arguments, so the state
                // matches the one in which the first snapshots were taken.
                Mode(kDecimal);
                ASSERT_EQ(Snapshot(main), mainFaces) << mode << " " << base << " " << precedence;
                ASSERT_EQ(Snapshot(function), functionFaces) << mode << " " << base;
            }
        }
    }
}

// Whatever the table, a button's id is the command of the face it shows, shifted or not.
TEST_F(KeyTablesTest, EveryButtonSendsTheCommandItShows) {
    for (int32_t mode = kDecimal; mode <= kTime; ++mode) {
        // For BaseN these sit on both sides of the changes: 3 leaves the digits from 3 up blank,
        // 10 has all digits and no letters, 11 adds A, and 16 and 36 have all six letters.
        for (int32_t base : {3, 10, 11, 16, 36}) {
            for (int32_t precedence : {1, 2}) {
                for (int32_t shift : {0, 1}) {
                    // Runs with shift off, as the end of the loop body turns it off again;
                    // SetShift then swaps the faces. The opposite order, a new table under shift,
                    // has its own test below.
                    Mode(mode, base, precedence);
                    main.SetShift(shift);
                    function.SetShift(shift);
                    for (const KeypadWindow* k : {static_cast<KeypadWindow*>(&main),
                                                  static_cast<KeypadWindow*>(&function)}) {
                        for (int i = 0; i < k->PositionCount(); ++i) {
                            const KeyDef& key = k->Keys()[i];
                            // A key without a shifted face goes on showing its normal one under
                            // shift, so both conditions are needed. With shift in Decimal, key 17
                            // of the main keypad shows "pi" and sends 250, while key 16 stays "."
                            // with 46.
                            const bool showsShifted = shift && key.HasShiftedFace();
                            const int command = showsShifted ? key.shiftedCommand : key.command;
                            const char* label = showsShifted ? key.shiftedLabel : key.label;
                            const char* tip = showsShifted ? key.shiftedTooltip : key.tooltip;
                            ASSERT_EQ(key.button->Id(), command) << mode << " key " << i;
                            ASSERT_EQ(key.button->Text(), label) << mode << " key " << i;
                            // The tip names the keyboard key of the command, if any.
                            std::string shown = tip;
                            // An empty name means that the command has no keyboard key, and the
                            // tip then stays bare; command 110 gives "exponent (E)". The tooltip
                            // of the shown face must not be null here, since a std::string is
                            // built from it.
                            const std::string keyName = ShortcutText(command);
                            if (!shown.empty() && !keyName.empty()) shown += " (" + keyName + ")";
                            ASSERT_EQ(Tip(*k, i), shown) << mode << " key " << i;
                            ASSERT_NE(command, 0);
                        }
                    }
                    main.SetShift(0);
                    function.SetShift(0);
                }
            }
        }
    }
}

// Keys 0 and 7 have no second face in Decimal and must look the same under shift. The id has to
// move with the label: 11 to 233 and back for key 15.
TEST_F(KeyTablesTest, ShiftShowsTheShiftedFacesAndBack) {
    Mode(kDecimal);
    function.SetShift(1);
    EXPECT_EQ(Face(function, 15), "asin");
    EXPECT_EQ(Id(function, 15), 233);
    EXPECT_EQ(Face(function, 5), "about");
    EXPECT_EQ(Face(function, 0), "shift");  // no shifted face
    EXPECT_EQ(Face(function, 7), "\xB2/\xAF");
    function.SetShift(0);
    EXPECT_EQ(Face(function, 15), "sin");
    EXPECT_EQ(Id(function, 15), 11);
}

// Both faces of keys 15 to 17 are replaced, the normal one and the one behind shift, so shift on
// key 16 now gives "acosh" with command 237 rather than "acos" with 234.
TEST_F(KeyTablesTest, HyperbolicSwitchesTheTrigonometricKeys) {
    Mode(kDecimal);
    function.SetHyperbolic(1);
    EXPECT_EQ(function.Hyperbolic(), 1);
    ExpectFaces(
        function,
        {
            {15, "sinh", 230, "hyperbolic sine", "asinh", 236, "inverse hyperbolic sine"},
            {16, "cosh", 231, "hyperbolic cosine", "acosh", 237, "inverse hyperbolic cosine"},
            {17, "tanh", 232, "hyperbolic tangent", "atanh", 238, "inverse hyperbolic tangent"},
        });
    function.SetShift(1);
    EXPECT_EQ(Face(function, 16), "acosh");
    function.SetShift(0);
    ModeOf(function, kAngle, 10);  // a mode change turns it off again
    EXPECT_EQ(function.Hyperbolic(), 0);
    EXPECT_EQ(Face(function, 15), "sin");
    function.SetHyperbolic(0);
    EXPECT_EQ(Face(function, 17), "tan");
}

// In these modes keys 15 to 17 are blank or hold other things, such as D, E and F or the
// depreciation keys, so the switch must be remembered without touching a face.
TEST_F(KeyTablesTest, HyperbolicChangesNoFaceInTheIntegerAndFinancialModes) {
    for (int32_t mode : {kBinary, kOctal, kHexadecimal, kBaseN, kFinancial}) {
        SCOPED_TRACE(mode);
        // Base 16 matters for BaseN, where it puts D, E and F on the three keys that the switch
        // relabels in Decimal.
        Mode(mode, 16);
        const auto before = Snapshot(function);
        function.SetHyperbolic(1);
        EXPECT_EQ(function.Hyperbolic(), 1);
        EXPECT_EQ(Snapshot(function), before);
        function.SetHyperbolic(0);
    }
    // Financial keeps the switch as it was; the others turn it off.
    Mode(kDecimal);
    function.SetHyperbolic(1);
    // Financial comes first, with the switch on, and Binary follows on the same keypad, so the
    // second check sees a switch that was kept until then.
    ModeOf(function, kFinancial, 10);
    EXPECT_EQ(function.Hyperbolic(), 1);
    ModeOf(function, kBinary, 2);
    EXPECT_EQ(function.Hyperbolic(), 0);
}

TEST_F(KeyTablesTest, UnitKeyShowsTheNextMark) {
    struct Step {
        int32_t mode;
        int32_t step;
        const char* label;
        const char* tooltip;
    };
    const Step steps[] = {
        {kAngle, 0, "\xBA", "degrees"}, {kAngle, 1, "'", "minutes"}, {kAngle, 2, "\"", "seconds"},
        {kAngle, 0, "\xBA", "degrees"}, {kTime, 0, "hr", "hours"},   {kTime, 1, "min", "minutes"},
        {kTime, 2, "sec", "seconds"},   {kTime, 0, "hr", "hours"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        ModeOf(function, s.mode, 10);
        // Set after the mode, because showing a mode puts the step back to 0, as the end of this
        // test checks.
        function.SetUnitStep(s.step);
        EXPECT_EQ(function.UnitStep(), s.step);
        // Command 13 stays the same for each step and in both modes; only label and tooltip move
        // on, so minutes are "'" in Angle and "min" in Time.
        ExpectFaces(function, {{13, s.label, 13, s.tooltip}});
    }
    ModeOf(function, kAngle, 10);
    function.SetUnitStep(2);
    // Showing the same mode again also counts as a new table: step 2 is lost and the degrees face
    // returns.
    ModeOf(function, kAngle, 10);
    EXPECT_EQ(function.UnitStep(), 0);
    EXPECT_EQ(Face(function, 13), "\xBA");
}

// Key 13 shows "rand", "NPV" or "B" in the modes of the loop, and a step must not overwrite it.
TEST_F(KeyTablesTest, UnitStepElsewhereChangesNoFace) {
    for (int32_t mode : {kDecimal, kStatistics, kFinancial, kHexadecimal}) {
        Mode(mode, 16);
        const auto before = Snapshot(function);
        function.SetUnitStep(1);
        EXPECT_EQ(Snapshot(function), before) << mode;
    }
    ModeOf(function, kAngle, 10);
    const auto before = Snapshot(function);
    // The steps with a face run from 0 to 2; a value on either side must leave the face of step 0
    // standing.
    function.SetUnitStep(3);
    function.SetUnitStep(-1);
    EXPECT_EQ(Snapshot(function), before);
}

// A count above zero is written on the inner side of the parenthesis, so 3 and 2 give "(3" and
// "2)". Zero and negative counts give the bare sign. The commands stay 227 and 226 whatever the
// count.
TEST_F(KeyTablesTest, ParenthesisKeysShowThePendingCounts) {
    struct Case {
        int open, close;
        const char* left;
        const char* right;
    };
    // The last row takes the ends of the int range: ten digits must fit beside the parenthesis,
    // and the smallest value counts as negative. That value is written as -2147483647 - 1 because
    // 2147483648 does not fit an int, so negating it would not give an int.
    const Case cases[] = {{0, 0, "(", ")"},
                          {1, 0, "(1", ")"},
                          {3, 2, "(3", "2)"},
                          {0, 5, "(", "5)"},
                          {-2, -1, "(", ")"},
                          {15, 15, "(15", "15)"},
                          {2147483647, -2147483647 - 1, "(2147483647", ")"}};
    Mode(kDecimal);
    // Nothing is reset between cases, so each must also wipe the counts of the one before: after 3
    // and 2, the row with 0 and 5 has to give "(" and "5)".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        function.SetParenthesisKeys(c.open, c.close);
        ExpectFaces(function, {{20, c.left, 227, "left parenthesis"},
                               {21, c.right, 226, "right parenthesis"}});
    }
}

// With precedence 2, keys 20 and 21 carry commands 67 and 111 in place of the parentheses, so a
// count written there would hide what the keys do.
TEST_F(KeyTablesTest, ParenthesisCountsAreNotShownWithRpn) {
    Mode(kDecimal, 10, 2);
    function.SetParenthesisKeys(2, 1);
    EXPECT_EQ(Face(function, 20), "CLx");
    EXPECT_EQ(Face(function, 21), "REG");
}

// The number follows "V:" on key 14 and command 29 stays. The smallest int gives the longest
// label, 13 characters, which must arrive uncut. In Decimal key 14 is "hyp" and the call must
// leave it alone.
TEST_F(KeyTablesTest, CashFlowNumberOnlyInFinancial) {
    Mode(kFinancial);
    function.SetCashFlowNumber(7);
    ExpectFaces(function, {{14, "V:7", 29, "net present value of cashflow"}});
    function.SetCashFlowNumber(-2147483647 - 1);
    EXPECT_EQ(Face(function, 14), "V:-2147483648");
    Mode(kDecimal);
    function.SetCashFlowNumber(3);
    EXPECT_EQ(Face(function, 14), "hyp");
}

// The matrix commands go behind shift, so the normal faces stay as in Decimal. A 3 in the first
// dimension with ones after it brings the vector product to key 8; the next test has shapes that
// leave it out.
TEST_F(KeyTablesTest, MatrixKeysForAThreeVector) {
    Mode(kDecimal);
    const int32_t dims[10] = {3, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    function.SetMatrixKeys(dims, 10);
    ExpectFaces(function, {
                              {21, ")", 226, "right parenthesis", "det", 308, "determinant"},
                              {18, "+/-", 95, "change sign", "T", 306, "transpose matrix"},
                              {7, "\xB2/\xAF", 19, "square root", ").(", 304, "scalar product"},
                              {19, "<", 7, "Backspace", ")(", 307, "matrix product"},
                              {13, "rand", 114, "random number", "ind", 300, "index"},
                              {20, "(", 227, "left parenthesis", "inv", 309, "invert matrix"},
                              {8, "x\xB2", 18, "square", ")x(", 305, "vector product"},
                          });
    // Now the shifted faces are checked on the buttons themselves, as the rows above compared the
    // buttons only with the normal ones.
    function.SetShift(1);
    for (int i : {21, 18, 7, 19, 13, 20, 8})
        EXPECT_EQ(Id(function, i), function.Keys()[i].shiftedCommand);
    EXPECT_EQ(Face(function, 8), ")x(");
    EXPECT_EQ(Face(function, 21), "det");
}

// Four elements along the first dimension, or three along the second, still make an array with
// determinant and inverse keys, but without the vector product. The second call passes count 2
// because its array has only two entries.
TEST_F(KeyTablesTest, MatrixKeysWithoutVectorProductForOtherShapes) {
    Mode(kDecimal);
    const int32_t dims[10] = {4, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    function.SetMatrixKeys(dims, 10);
    EXPECT_EQ(function.Keys()[21].shiftedCommand, 308);
    EXPECT_FALSE(function.Keys()[8].HasShiftedFace());
    const int32_t secondDim[2] = {1, 3};
    function.SetMatrixKeys(secondDim, 2);
    EXPECT_EQ(function.Keys()[20].shiftedCommand, 309);
    EXPECT_FALSE(function.Keys()[8].HasShiftedFace());
}

// Dimensions that are all 1 mean a scalar. It comes after a real array, so the faces set for that
// array must be taken off again and not just left unset.
TEST_F(KeyTablesTest, MatrixKeysForAScalarHaveNoShiftedFaces) {
    Mode(kDecimal);
    const int32_t array[10] = {3, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    function.SetMatrixKeys(array, 10);
    const int32_t scalar[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    function.SetMatrixKeys(scalar, 10);
    for (int i : {21, 18, 7, 19, 13, 20, 8}) {
        EXPECT_FALSE(function.Keys()[i].HasShiftedFace()) << i;
    }
    EXPECT_EQ(Face(function, 21), ")");
    // Only the first count dimensions count; none at all is not an array.
    function.SetMatrixKeys(array, 0);
    EXPECT_FALSE(function.Keys()[21].HasShiftedFace());
    // The null pointer comes with a count of 10, so the count alone must not lead to the
    // dimensions being read.
    function.SetMatrixKeys(nullptr, 10);
    EXPECT_FALSE(function.Keys()[21].HasShiftedFace());
}

// Rewriting a key replaces both its faces. The parenthesis keys lose "inv" and "det" at once while
// key 18 keeps its own, and the next ShowMode clears the rest even though the mode is the same.
TEST_F(KeyTablesTest, LaterTablesRemoveTheMatrixFaces) {
    Mode(kDecimal);
    const int32_t dims[10] = {3, 3, 1, 1, 1, 1, 1, 1, 1, 1};
    function.SetMatrixKeys(dims, 10);
    function.SetParenthesisKeys(1, 0);
    EXPECT_FALSE(function.Keys()[20].HasShiftedFace());
    EXPECT_FALSE(function.Keys()[21].HasShiftedFace());
    EXPECT_TRUE(function.Keys()[18].HasShiftedFace());
    ModeOf(function, kDecimal, 10);
    for (int i : {7, 8, 13, 18, 19, 20, 21}) {
        EXPECT_FALSE(function.Keys()[i].HasShiftedFace()) << i;
    }
}

// Key 11 is "2" in Decimal and blank in Binary. It is used once by a click on the button and once
// through Press, and both must send 102. Posted messages are run before the log is read, so a
// command still waiting there is counted.
TEST_F(KeyTablesTest, BlankKeySendsTheNoOperationCommand) {
    Mode(kBinary, 2);
    ASSERT_TRUE(platform.Click(Button(main, 11)));
    main.Press(11);
    platform.ProcessPosted();
    EXPECT_EQ(log.commands, (std::vector<int>{102, 102}));
    EXPECT_EQ(Tip(main, 11), "two");  // a blank key keeps its tooltip
}

// Shift goes on before the new table, so ShowMode has to pick the shifted face itself rather than
// wait for the next SetShift. Turning shift off must then show "0", the normal face from the same
// table.
TEST_F(KeyTablesTest, TableRebuiltWhileShiftedShowsShiftedFaces) {
    Mode(kDecimal);
    main.SetShift(1);
    ModeOf(main, kStatistics, 10);
    EXPECT_EQ(Face(main, 15), "min");
    EXPECT_EQ(Id(main, 15), 257);
    EXPECT_EQ(Face(main, 19), "Data");  // no shifted face there in Statistics
    main.SetShift(0);
    EXPECT_EQ(Face(main, 15), "0");
}

}  // namespace
}  // namespace nbx
