// What every key shows in each mode: the key tables as data, and the small code that writes
// them onto the keypads.
#include <charconv>
#include <cstdio>
#include <span>

#include "engine/commands.h"
#include "engine/engine.h"
#include "keypad/keypad_window.h"
#include "numtext/number_format.h"

namespace nbx {
namespace {

struct Face {
    int32_t command;
    const char* label;    // Windows-1252; null leaves the stored label
    const char* tooltip;  // null leaves the stored tooltip
};

// No shifted face: SetKey removes the one a key had.
constexpr Face kNone{0, nullptr, nullptr};
// A blank key keeps the tooltip it had and sends the no-operation command.
constexpr Face kBlank{kCmdBlank, "", nullptr};
// Keys 15 ... 17 of the scientific tables come from the hyperbolic table.
constexpr Face kByHyperbolic{-1, nullptr, nullptr};

struct KeyFace {
    int index;
    Face face;
    Face shifted = kNone;
};

void Write(KeypadWindow& keypad, int index, const Face& face, const Face& shifted) {
    keypad.SetKey(index, face.command, face.label, face.tooltip, shifted.command, shifted.label,
                  shifted.tooltip);
}

void WriteAll(KeypadWindow& keypad, std::span<const KeyFace> table) {
    for (const KeyFace& k : table) Write(keypad, k.index, k.face, k.shifted);
}

// ------------------------------------------------------------------ main keypad

constexpr KeyFace kMainCommon[] = {
    {0, {kCmdDigit7, "7", "seven"}},
    {1, {kCmdDigit8, "8", "eight"}},
    {2, {kCmdDigit9, "9", "nine"}},
    {3, {kCmdClearEntry, "C", "clear entry"}},
    {4, {kCmdAllClear, "AC", "clear all"}},
    {5, {kCmdDigit4, "4", "four"}},
    {6, {kCmdDigit5, "5", "five"}},
    {7, {kCmdDigit6, "6", "six"}},
    {8, {kCmdMultiply, "\xD7", "multiply"}},
    {9, {kCmdDivide, "\xF7", "divide"}},
    {10, {kCmdDigit1, "1", "one"}},
    {11, {kCmdDigit2, "2", "two"}},
    {12, {kCmdDigit3, "3", "three"}},
    {13, {kCmdPlus, "+", "plus"}},
    {14, {kCmdMinus, "-", "minus"}},
    {15, {kCmdDigit0, "0", "zero"}},
    {19, {kCmdMemoryAdd, "M+", "add to memory"}, {kCmdMemoryNAdd, "Mn+", "add to memory n"}},
};

constexpr Face kPercent{kCmdPercent, "%", "percentage"};
constexpr KeyFace kMainEquals[] = {{18, {kCmdEquals, "=", "Equals"}, kPercent}};
constexpr KeyFace kMainEnter[] = {{18, {kCmdEquals, "Enter", "Enter value on stack"}, kPercent}};

constexpr KeyFace kMainPoint[] = {
    {16, {kCmdDecimalPoint, ".", "decimal point"}},
    {17, {kCmdExponent, "EXP", "exponent"}, {kCmdPi, "pi", "pi"}},
};
constexpr KeyFace kMainNoPoint[] = {{16, kBlank}, {17, kBlank}};

constexpr KeyFace kMainStatistics[] = {
    {15, {kCmdDigit0, "0", "zero"}, {kCmdMinimum, "min", "minimum value"}},
    {10, {kCmdDigit1, "1", "one"}, {kCmdMean, "avg", "arithmetic mean"}},
    {11, {kCmdDigit2, "2", "two"}, {kCmdPopulationStdDev, "sdv", "population standard deviation"}},
    {12, {kCmdDigit3, "3", "three"}, {kCmdSampleStdDev, "ssd", "sample standard deviation"}},
    {5, {kCmdDigit4, "4", "four"}, {kCmdDataCount, "n", "number of data points"}},
    {6, {kCmdDigit5, "5", "five"}, {kCmdSumX, "sum", "sum of values"}},
    {7, {kCmdDigit6, "6", "six"}, {kCmdSumX2, "ssq", "sum of squares of values"}},
    {0, {kCmdDigit7, "7", "seven"}, {kCmdPermutations, "nPr", "permutations of r from n"}},
    {1, {kCmdDigit8, "8", "eight"}, {kCmdCombinations, "nCr", "combinations of r from n"}},
    {2, {kCmdDigit9, "9", "nine"}, {kCmdMaximum, "max", "maximum value"}},
    {4, {kCmdAllClear, "AC", "clear all"}, {kCmdStatisticsClear, "SAC", "statistics clear all"}},
    {19, {kCmdEnterData, "Data", "Enter Data"}},
};

// The key of each digit 0 ... 9.
constexpr int kDigitKey[10] = {15, 10, 11, 12, 5, 6, 7, 0, 1, 2};

struct MainModeTable {
    std::span<const KeyFace> pointKeys;
    std::span<const KeyFace> extra;
    int firstBlankDigit;  // digits from this one up are blank; 10: none
};

// By NumberMode; BaseN's first blank digit is its base.
const MainModeTable kMainModes[] = {
    {kMainPoint, {}, 10},               // Decimal
    {kMainNoPoint, {}, 2},              // Binary
    {kMainNoPoint, {}, 8},              // Octal
    {kMainNoPoint, {}, 10},             // Hexadecimal
    {kMainNoPoint, {}, 10},             // BaseN
    {kMainPoint, kMainStatistics, 10},  // Statistics
    {kMainPoint, {}, 10},               // Financial
    {kMainPoint, {}, 10},               // Angle
    {kMainPoint, {}, 10},               // Time
};

// A mode outside the known ones (a damaged record) gets the Decimal keys.
int KnownMode(int32_t mode) {
    return mode >= kDecimal && mode <= kTime ? mode : kDecimal;
}

// ------------------------------------------------------------------ function keypad

constexpr KeyFace kFunctionCommon[] = {
    {0, {kCmdShift, "shift", "shift/function"}},
    {1, {kCmdCopy, "copy", "copy to clipboard"}},
    {2, {kCmdPaste, "paste", "paste from clipboard"}},
    {4, {kCmdOptions, "mode", "select mode/options"}},
    {5, {kCmdHelp, "help", "on-line help"}, {kCmdAbout, "about", "about calculator"}},
    {19, {kCmdBackspace, "<", "Backspace"}},
};

constexpr KeyFace kFunctionAlgebraic[] = {
    {20, {kCmdLeftParen, "(", "left parenthesis"}},
    {21, {kCmdRightParen, ")", "right parenthesis"}},
    {22, {kCmdMemoryInput, "Min", "memory input"}, {kCmdMemoryNInput, "MnIn", "memory n input"}},
    {23, {kCmdMemoryRecall, "MR", "memory recall"}, {kCmdMemoryNRecall, "MnR", "memory n recall"}},
};
constexpr KeyFace kFunctionRpn[] = {
    {20, {kCmdClearEntry, "CLx", "clear x"}},
    {21, {kCmdAllClear, "REG", "clear stack"}},
    {22, {kCmdMemoryNInput, "STO", "store"}},
    {23, {kCmdMemoryNRecall, "RCL", "recall"}},
};

// The keys whose faces depend on the mode, in the order of the columns below.
constexpr int kModeKeys[] = {3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
constexpr int kModeKeyCount = sizeof kModeKeys / sizeof kModeKeys[0];

struct ModeFace {
    Face face;
    Face shifted = kNone;
    int baseAbove = 0;  // when not 0: the face shows only for a base above this, else blank
};

// Faces that several columns share.
constexpr Face kUnits{kCmdUnits, "unit", "units conversion"};
constexpr Face kAscii{kCmdAscii, "ascii", nullptr};
constexpr Face kConstants{kCmdConstants, "cnst", "constants"};
constexpr Face kHyp{kCmdHyperbolic, "hyp", "hyperbolic function"};
constexpr Face kChangeSign{kCmdChangeSign, "+/-", "change sign"};
constexpr Face kRoot{kCmdRoot, "\xAA/\xAF", "a'th root of x"};
constexpr Face kNot{kCmdNot, "NOT", "logical NOT"};
constexpr Face kAnd{kCmdAnd, "AND", "logical AND"};
constexpr Face kOr{kCmdOr, "OR", "logical OR"};
constexpr Face kXor{kCmdXor, "XOR", "logical exclusive OR"};
constexpr Face kXnor{kCmdXnor, "XNR", "logical exclusive NOR"};
constexpr Face kNegate{kCmdNegate, "NEG", "logical NEGATE"};
constexpr Face kHexA{kCmdHexA, "A", "hex A"};
constexpr Face kHexB{kCmdHexB, "B", "hex B"};
constexpr Face kHexC{kCmdHexC, "C", "hex C"};
constexpr Face kHexD{kCmdHexD, "D", "hex D"};
constexpr Face kHexE{kCmdHexE, "E", "hex E"};
constexpr Face kHexF{kCmdHexF, "F", "hex F"};

enum FunctionGroup {
    kScientificGroup,
    kAngleGroup,
    kTimeGroup,
    kFinancialGroup,
    kBinaryGroup,
    kOctalGroup,
    kHexGroup,
    kBaseNGroup,
    kGroupCount
};

// Decimal and Statistics share the scientific column.
constexpr FunctionGroup kGroupOfMode[] = {kScientificGroup, kBinaryGroup, kOctalGroup,
                                          kHexGroup,        kBaseNGroup,  kScientificGroup,
                                          kFinancialGroup,  kAngleGroup,  kTimeGroup};

// kFunctionModes[group][k] is the face of key kModeKeys[k].
const ModeFace kFunctionModes[kGroupCount][kModeKeyCount] = {
    // Decimal, Statistics
    {{kUnits},
     {{kCmdReciprocal, "1/x", "reciprocal"}, {kCmdFactorial, "x!", "factorial"}},
     {{kCmdSquareRoot, "\xB2/\xAF", "square root"}},
     {{kCmdSquare, "x\xB2", "square"}},
     {{kCmdLog10, "log", "logarithm"}, {kCmdPow10, "10\xAA", "inverse logarithm"}},
     {{kCmdNaturalLog, "ln", "natural logarithm"}, {kCmdExp, "e\xAA", "exponential function"}},
     {{kCmdPower, "x\xAA", "x to the power of a"}, kRoot},
     {kConstants},
     {{kCmdRandom, "rand", "random number"}},
     {kHyp},
     {kByHyperbolic},
     {kByHyperbolic},
     {kByHyperbolic},
     {kChangeSign}},
    // Angle
    {{kUnits},
     {{kCmdReciprocal, "1/x", "reciprocal"}, {kCmdFactorial, "x!", "factorial"}},
     {{kCmdSquareRoot, "\xB2/\xAF", "square root"}},
     {{kCmdSquare, "x\xB2", "square"}},
     {{kCmdLog10, "log", "logarithm"}, {kCmdPow10, "10\xAA", "inverse logarithm"}},
     {{kCmdNaturalLog, "ln", "natural logarithm"}, {kCmdExp, "e\xAA", "exponential function"}},
     {{kCmdPower, "x\xAA", "x to the power of a"}, kRoot},
     {kConstants},
     {{kCmdDegreesHours, "\xBA", "degrees"}},
     {kHyp},
     {kByHyperbolic},
     {kByHyperbolic},
     {kByHyperbolic},
     {kChangeSign}},
    // Time
    {{kUnits},
     {{kCmdStopwatchStart, "start", "Start stopwatch"}},
     {{kCmdStopwatchStop, "stop", "Stop stopwatch"}},
     {{kCmdStopwatchLap, "lap", "Lap timer"}},
     {{kCmdStopwatchReset, "reset", "Reset stopwatch"}},
     {{kCmdCountdown, "count", "Count down from displayed time"}},
     {{kCmdShowClock, "now", "Show current time"}},
     {kConstants},
     {{kCmdDegreesHours, "hr", "hours"}},
     {kHyp},
     {kByHyperbolic},
     {kByHyperbolic},
     {kByHyperbolic},
     {kChangeSign}},
    // Financial
    {{kUnits},
     {{kCmdRates, "Rate", "set interest/discount rates"}},
     {{kCmdTerm, "Term", "term of an investment/loan"}},
     {{kCmdAnnuityValue, "Ann", "value of annuity"}},
     {{kCmdMortgagePayment, "Mrtg", "mortgage payment"}},
     {{kCmdInvestmentValue, "Inv", "value of investment"}},
     {{kCmdPower, "x\xAA", "x to the power a"}, kRoot},
     {kConstants},
     {{kCmdNetPresentValue, "NPV", "net present value"}},
     {{kCmdCashFlow, "V:1", "net present value of cashflow"}},
     {{kCmdStraightLine, "SLD", "straight-line depreciation"}},
     {{kCmdDoubleDecliningBalance, "DDB", "double-declining-balance deprn."}},
     {{kCmdSumOfYearsDigits, "SYD", "sum-of-years-digits deprn."}},
     {kChangeSign}},
    // Binary
    {{kAscii},
     {kBlank},
     {kAnd},
     {kOr},
     {kXor},
     {kBlank},
     {kBlank},
     {kBlank},
     {kBlank},
     {kBlank},
     {kBlank},
     {kBlank},
     {kBlank},
     {kBlank}},
    // Octal
    {{kAscii},
     {kNot},
     {kAnd},
     {kOr},
     {kXor},
     {kXnor},
     {kBlank},
     {kBlank},
     {kBlank},
     {kBlank},
     {kBlank},
     {kBlank},
     {kBlank},
     {kNegate}},
    // Hexadecimal
    {{kAscii},
     {kNot},
     {kAnd},
     {kOr},
     {kXor},
     {kXnor},
     {kBlank},
     {kHexA},
     {kHexB},
     {kHexC},
     {kHexD},
     {kHexE},
     {kHexF},
     {kNegate}},
    // BaseN: a letter digit only where the base has it
    {{kAscii},
     {kBlank},
     {kAnd},
     {kOr},
     {kXor},
     {kBlank},
     {kBlank},
     {kHexA, kNone, 10},
     {kHexB, kNone, 11},
     {kHexC, kNone, 12},
     {kHexD, kNone, 13},
     {kHexE, kNone, 14},
     {kHexF, kNone, 15},
     {kBlank}},
};

// kHyperbolicFaces[on] for keys 15, 16, 17.
constexpr KeyFace kHyperbolicFaces[2][3] = {
    {{15, {kCmdSine, "sin", "sine"}, {kCmdArcSine, "asin", "inverse sine"}},
     {16, {kCmdCosine, "cos", "cosine"}, {kCmdArcCosine, "acos", "inverse cosine"}},
     {17, {kCmdTangent, "tan", "tangent"}, {kCmdArcTangent, "atan", "inverse tangent"}}},
    {{15,
      {kCmdHypSine, "sinh", "hyperbolic sine"},
      {kCmdArcHypSine, "asinh", "inverse hyperbolic sine"}},
     {16,
      {kCmdHypCosine, "cosh", "hyperbolic cosine"},
      {kCmdArcHypCosine, "acosh", "inverse hyperbolic cosine"}},
     {17,
      {kCmdHypTangent, "tanh", "hyperbolic tangent"},
      {kCmdArcHypTangent, "atanh", "inverse hyperbolic tangent"}}},
};

// SetHyperbolic's check of what it wrote covers keys 15 ... 17.
static_assert(kHyperbolicFaces[0][0].index == 15 && kHyperbolicFaces[0][1].index == 16 &&
              kHyperbolicFaces[0][2].index == 17 && kHyperbolicFaces[1][0].index == 15 &&
              kHyperbolicFaces[1][1].index == 16 && kHyperbolicFaces[1][2].index == 17);

// Key 13 shows the mark the unit key adds next: [Angle, Time][step].
constexpr Face kUnitStepFaces[2][3] = {
    {{kCmdDegreesHours, "\xBA", "degrees"},
     {kCmdDegreesHours, "'", "minutes"},
     {kCmdDegreesHours, "\"", "seconds"}},
    {{kCmdDegreesHours, "hr", "hours"},
     {kCmdDegreesHours, "min", "minutes"},
     {kCmdDegreesHours, "sec", "seconds"}},
};
constexpr int kUnitKey = 13;

// Shifted faces of the array operations; the rest of each key is left alone.
struct MatrixFace {
    int index;
    Face shifted;
    bool threeVectorsOnly;  // only when the first dimension is 3
};
constexpr MatrixFace kMatrixFaces[] = {
    {21, {kCmdDeterminant, "det", "determinant"}, false},
    {18, {kCmdTranspose, "T", "transpose matrix"}, false},
    {7, {kCmdScalarProduct, ").(", "scalar product"}, false},
    {19, {kCmdMatrixProduct, ")(", "matrix product"}, false},
    {13, {kCmdIndex, "ind", "index"}, false},
    {20, {kCmdInvert, "inv", "invert matrix"}, false},
    {8, {kCmdVectorProduct, ")x(", "vector product"}, true},
};

// Faces drawn as pictures, which the tape cannot show: their words.
struct TapeWord {
    int32_t command;
    const char* word;
};
constexpr TapeWord kTapeWords[] = {{kCmdSquareRoot, "sqrt"}, {kCmdRoot, "root"}};

const char* NamedFace(const Face& face, int command) {
    return face.command == command && face.label && face.label[0] ? face.label : nullptr;
}
const char* NamedIn(std::span<const KeyFace> table, int command) {
    for (const KeyFace& k : table) {
        if (const char* name = NamedFace(k.face, command)) return name;
        if (const char* name = NamedFace(k.shifted, command)) return name;
    }
    return nullptr;
}

FunctionGroup GroupOf(int32_t mode) {
    return kGroupOfMode[KnownMode(mode)];
}

}  // namespace

void MainKeypad::ShowMode() {
    const int32_t mode = Mode();
    const int32_t base = Base();
    WriteAll(*this, kMainCommon);
    WriteAll(*this, Precedence() == kRpn ? std::span<const KeyFace>(kMainEnter)
                                         : std::span<const KeyFace>(kMainEquals));
    const int known = KnownMode(mode);
    const MainModeTable& table = kMainModes[known];
    WriteAll(*this, table.pointKeys);
    WriteAll(*this, table.extra);
    int firstBlank = table.firstBlankDigit;
    if (known == kBaseN && base >= 2 && base <= 9) firstBlank = base;
    for (int digit = firstBlank; digit < 10; ++digit) Write(*this, kDigitKey[digit], kBlank, kNone);
}

void FunctionKeypad::ShowMode() {
    const int32_t mode = Mode();
    const int32_t base = Base();
    WriteAll(*this, kFunctionCommon);
    WriteAll(*this, Precedence() == kRpn ? std::span<const KeyFace>(kFunctionRpn)
                                         : std::span<const KeyFace>(kFunctionAlgebraic));
    const FunctionGroup group = GroupOf(mode);
    for (int k = 0; k < kModeKeyCount; ++k) {
        const ModeFace& f = kFunctionModes[group][k];
        if (f.face.command == kByHyperbolic.command) continue;
        const bool shown = f.baseAbove == 0 || base > f.baseAbove;
        Write(*this, kModeKeys[k], shown ? f.face : kBlank, shown ? f.shifted : kNone);
    }
    if (group != kFinancialGroup) SetHyperbolic(0);
    SetUnitStep(0);
}

void FunctionKeypad::SetHyperbolic(int32_t on) {
    hyperbolic_ = on != 0 ? 1 : 0;
    const FunctionGroup group = GroupOf(Mode());
    if (group != kScientificGroup && group != kAngleGroup && group != kTimeGroup) return;
    // Keys 15 ... 17.
    constexpr int kFirst = 15;
    constexpr int kCount = 3;
    if (hyperbolicWritten_ == hyperbolic_ && hyperbolicRevision_ == FaceRevision(kFirst, kCount)) {
        return;
    }
    WriteAll(*this, kHyperbolicFaces[hyperbolic_]);
    hyperbolicWritten_ = hyperbolic_;
    hyperbolicRevision_ = FaceRevision(kFirst, kCount);
}

void FunctionKeypad::SetUnitStep(int32_t step) {
    unitStep_ = step;
    const FunctionGroup group = GroupOf(Mode());
    if ((group != kAngleGroup && group != kTimeGroup) || step < 0 || step > 2) return;
    Write(*this, kUnitKey, kUnitStepFaces[group == kAngleGroup ? 0 : 1][step], kNone);
}

void FunctionKeypad::SetParenthesisKeys(int open, int close) {
    if (Precedence() == kRpn) return;
    // Untouched since the last write here: the commands and tooltips are already in place.
    const bool untouched = parenthesisWritten_ && parenthesisRevision_ == FaceRevision(20, 2);
    if (untouched && parenthesisCounts_[0] == open && parenthesisCounts_[1] == close) return;
    // "(n" and "n)", or the bare parenthesis while none is open; an int always fits.
    char label[kLabelMax + 1];
    char* end = label;
    *end++ = '(';
    if (open > 0) end = std::to_chars(end, label + kLabelMax, open).ptr;
    *end = '\0';
    SetKey(20, kCmdLeftParen, label, untouched ? nullptr : "left parenthesis", 0, nullptr, nullptr);
    end = label;
    if (close > 0) end = std::to_chars(end, label + kLabelMax - 1, close).ptr;
    *end++ = ')';
    *end = '\0';
    SetKey(21, kCmdRightParen, label, untouched ? nullptr : "right parenthesis", 0, nullptr,
           nullptr);
    parenthesisWritten_ = true;
    parenthesisCounts_[0] = open;
    parenthesisCounts_[1] = close;
    parenthesisRevision_ = FaceRevision(20, 2);
}

void FunctionKeypad::SetCashFlowNumber(int n) {
    if (Mode() != kFinancial) return;
    char label[kLabelMax + 1];
    std::snprintf(label, sizeof label, "V:%d", n);
    SetKey(14, kCmdCashFlow, label, "net present value of cashflow", 0, nullptr, nullptr);
}

void FunctionKeypad::SetMatrixKeys(const int32_t* dims, int count) {
    bool isArray = false;
    for (int i = 0; dims && i < count; ++i) isArray = isArray || dims[i] > 1;
    const bool threeVectors = isArray && count > 0 && dims[0] == 3;
    for (const MatrixFace& m : kMatrixFaces) {
        const bool shown = isArray && (!m.threeVectorsOnly || threeVectors);
        const Face& shifted = shown ? m.shifted : Face{kCmdBlank, nullptr, nullptr};
        SetKey(m.index, 0, nullptr, nullptr, shifted.command, shifted.label, shifted.tooltip);
    }
}

std::string_view TapeFaceOf(int command) {
    for (const TapeWord& w : kTapeWords) {
        if (w.command == command) return w.word;
    }
    const std::span<const KeyFace> tables[] = {
        kMainCommon,        kMainEquals,  kMainPoint,          kMainStatistics,     kFunctionCommon,
        kFunctionAlgebraic, kFunctionRpn, kHyperbolicFaces[0], kHyperbolicFaces[1],
    };
    for (const std::span<const KeyFace> table : tables) {
        if (const char* name = NamedIn(table, command)) return name;
    }
    for (const auto& group : kFunctionModes) {
        for (const ModeFace& m : group) {
            if (const char* name = NamedFace(m.face, command)) return name;
            if (const char* name = NamedFace(m.shifted, command)) return name;
        }
    }
    for (const MatrixFace& m : kMatrixFaces) {
        if (const char* name = NamedFace(m.shifted, command)) return name;
    }
    return {};
}

}  // namespace nbx
