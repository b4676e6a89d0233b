// What every key shows in each mode, as data: the keypads write these faces, and the history
// tape names each operation by them, so that every front-end records a line as the window does.
// Labels are Windows-1252.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/commands.h"

namespace nbx {

// The name a command's key goes by on the history tape: its face in any mode, shown now or not
// (the hyperbolic, statistics and array faces too), and a word for a face drawn as a picture
// (the roots). Empty for a command that no key shows.
std::string_view TapeFaceOf(int command);

namespace key_faces {

struct Face {
    int32_t command;
    const char* label;    // Windows-1252; null leaves the stored label
    const char* tooltip;  // null leaves the stored tooltip
};

// No shifted face: SetKey removes the one a key had.
inline constexpr Face kNone{0, nullptr, nullptr};
// A blank key keeps the tooltip it had and sends the no-operation command.
inline constexpr Face kBlank{kCmdBlank, "", nullptr};
// Keys 15 ... 17 of the scientific tables come from the hyperbolic table.
inline constexpr Face kByHyperbolic{-1, nullptr, nullptr};

struct KeyFace {
    int index;
    Face face;
    Face shifted = kNone;
};

// ------------------------------------------------------------------ main keypad

inline constexpr KeyFace kMainCommon[] = {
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

inline constexpr Face kPercent{kCmdPercent, "%", "percentage"};
inline constexpr KeyFace kMainEquals[] = {{18, {kCmdEquals, "=", "Equals"}, kPercent}};
inline constexpr KeyFace kMainEnter[] = {
    {18, {kCmdEquals, "Enter", "Enter value on stack"}, kPercent}};

inline constexpr KeyFace kMainPoint[] = {
    {16, {kCmdDecimalPoint, ".", "decimal point"}},
    {17, {kCmdExponent, "EXP", "exponent"}, {kCmdPi, "pi", "pi"}},
};
inline constexpr KeyFace kMainNoPoint[] = {{16, kBlank}, {17, kBlank}};

inline constexpr KeyFace kMainStatistics[] = {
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

// ------------------------------------------------------------------ function keypad

inline constexpr KeyFace kFunctionCommon[] = {
    {0, {kCmdShift, "shift", "shift/function"}},
    {1, {kCmdCopy, "copy", "copy to clipboard"}},
    {2, {kCmdPaste, "paste", "paste from clipboard"}},
    {4, {kCmdOptions, "mode", "select mode/options"}},
    {5, {kCmdHelp, "help", "on-line help"}, {kCmdAbout, "about", "about calculator"}},
    {19, {kCmdBackspace, "<", "Backspace"}},
};

inline constexpr KeyFace kFunctionAlgebraic[] = {
    {20, {kCmdLeftParen, "(", "left parenthesis"}},
    {21, {kCmdRightParen, ")", "right parenthesis"}},
    {22, {kCmdMemoryInput, "Min", "memory input"}, {kCmdMemoryNInput, "MnIn", "memory n input"}},
    {23, {kCmdMemoryRecall, "MR", "memory recall"}, {kCmdMemoryNRecall, "MnR", "memory n recall"}},
};
inline constexpr KeyFace kFunctionRpn[] = {
    {20, {kCmdClearEntry, "CLx", "clear x"}},
    {21, {kCmdAllClear, "REG", "clear stack"}},
    {22, {kCmdMemoryNInput, "STO", "store"}},
    {23, {kCmdMemoryNRecall, "RCL", "recall"}},
};

// The keys whose faces depend on the mode, in the order of the columns below.
inline constexpr int kModeKeys[] = {3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
inline constexpr int kModeKeyCount = sizeof kModeKeys / sizeof kModeKeys[0];

struct ModeFace {
    Face face;
    Face shifted = kNone;
    int baseAbove = 0;  // when not 0: the face shows only for a base above this, else blank
};

// Faces that several columns share.
inline constexpr Face kUnits{kCmdUnits, "unit", "units conversion"};
inline constexpr Face kAscii{kCmdAscii, "ascii", nullptr};
inline constexpr Face kConstants{kCmdConstants, "cnst", "constants"};
inline constexpr Face kHyp{kCmdHyperbolic, "hyp", "hyperbolic function"};
inline constexpr Face kChangeSign{kCmdChangeSign, "+/-", "change sign"};
inline constexpr Face kRoot{kCmdRoot, "\xAA/\xAF", "a'th root of x"};
inline constexpr Face kNot{kCmdNot, "NOT", "logical NOT"};
inline constexpr Face kAnd{kCmdAnd, "AND", "logical AND"};
inline constexpr Face kOr{kCmdOr, "OR", "logical OR"};
inline constexpr Face kXor{kCmdXor, "XOR", "logical exclusive OR"};
inline constexpr Face kXnor{kCmdXnor, "XNR", "logical exclusive NOR"};
inline constexpr Face kNegate{kCmdNegate, "NEG", "logical NEGATE"};
inline constexpr Face kHexA{kCmdHexA, "A", "hex A"};
inline constexpr Face kHexB{kCmdHexB, "B", "hex B"};
inline constexpr Face kHexC{kCmdHexC, "C", "hex C"};
inline constexpr Face kHexD{kCmdHexD, "D", "hex D"};
inline constexpr Face kHexE{kCmdHexE, "E", "hex E"};
inline constexpr Face kHexF{kCmdHexF, "F", "hex F"};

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

// kFunctionModes[group][k] is the face of key kModeKeys[k].
inline constexpr ModeFace kFunctionModes[kGroupCount][kModeKeyCount] = {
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
inline constexpr KeyFace kHyperbolicFaces[2][3] = {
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
inline constexpr Face kUnitStepFaces[2][3] = {
    {{kCmdDegreesHours, "\xBA", "degrees"},
     {kCmdDegreesHours, "'", "minutes"},
     {kCmdDegreesHours, "\"", "seconds"}},
    {{kCmdDegreesHours, "hr", "hours"},
     {kCmdDegreesHours, "min", "minutes"},
     {kCmdDegreesHours, "sec", "seconds"}},
};
inline constexpr int kUnitKey = 13;

// Shifted faces of the array operations; the rest of each key is left alone.
struct MatrixFace {
    int index;
    Face shifted;
    bool threeVectorsOnly;  // only when the first dimension is 3
};
inline constexpr MatrixFace kMatrixFaces[] = {
    {21, {kCmdDeterminant, "det", "determinant"}, false},
    {18, {kCmdTranspose, "T", "transpose matrix"}, false},
    {7, {kCmdScalarProduct, ").(", "scalar product"}, false},
    {19, {kCmdMatrixProduct, ")(", "matrix product"}, false},
    {13, {kCmdIndex, "ind", "index"}, false},
    {20, {kCmdInvert, "inv", "invert matrix"}, false},
    {8, {kCmdVectorProduct, ")x(", "vector product"}, true},
};

}  // namespace key_faces
}  // namespace nbx
