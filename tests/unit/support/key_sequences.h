// Key sequences and what the calculator shows after them: the engine's tests press them on the
// engine alone, and numbrix-cli's tests type them on the command line.
#pragma once

#include <map>
#include <string>

#include "engine/commands.h"
#include "engine/engine.h"

namespace nbx::testing {

// Keys by name; single characters are their own command (digits, operators, "=", ".").
inline const std::map<std::string, int>& KeyNames() {
    static const std::map<std::string, int> names = {
        {"(", kCmdLeftParen},    {")", kCmdRightParen},     {"AC", kCmdAllClear},
        {"CE", kCmdClearEntry},  {"+/-", kCmdChangeSign},   {"<", kCmdBackspace},
        {"EXP", kCmdExponent},   {"MS", kCmdMemoryInput},   {"MR", kCmdMemoryRecall},
        {"M+", kCmdMemoryAdd},   {"MSn", kCmdMemoryNInput}, {"MRn", kCmdMemoryNRecall},
        {"x2", kCmdSquare},      {"sqrt", kCmdSquareRoot},  {"1/x", kCmdReciprocal},
        {"Data", kCmdEnterData}, {"Mean", kCmdMean},        {"n", kCmdDataCount},
        {"y^x", kCmdPower},      {"%", kCmdPercent},        {"Paste", kCmdPaste},
        {"Shift", kCmdShift},    {"hyp", kCmdHyperbolic},   {"Inv", kCmdInvestmentValue},
    };
    return names;
}

struct KeySequence {
    PrecedenceMode precedence;
    const char* keys;  // named keys and single-character keys, separated by spaces
    const char* shown;
    double top;
    // What numbrix-cli prints when it differs: it ends a calculation that has no "=" with one.
    const char* completed = nullptr;
};

inline constexpr KeySequence kKeySequences[] = {
    {kAlgebraic, "2+3=", "5.", 5},
    {kAlgebraic, "2+3*4=", "14.", 14},
    {kAsEntered, "2+3*4=", "20.", 20},
    {kAlgebraic, "12.5", "12.5", 0},  // typed, not yet entered
    {kAlgebraic, "12.5=", "12.5", 12.5},
    {kAlgebraic, "12 <", "1", 0},
    {kAlgebraic, "7 +/-", "-7", 0},
    {kAlgebraic, "7 +/- =", "-7.", -7},
    {kAlgebraic, "1 EXP - 3", "1E-3", 0, "1.e-3"},  // minus right after the mark is the exponent's
    {kAlgebraic, "1 EXP - 3 =", "1.e-3", 0.001},
    {kAlgebraic, "9 sqrt", "3.", 3},
    {kAlgebraic, "4 1/x", "0.25", 0.25},
    {kAlgebraic, "2 y^x 10 =", "1024.", 1024},
    {kAlgebraic, "50*10%", "5.", 5},
    {kAlgebraic, "5 MS AC MR", "5.", 5},
    {kAlgebraic, "5 MSn AC MRn", "5.", 5},
    // Parentheses: a group finishes as a whole and nests.
    {kAlgebraic, "( 2+3 ) *4=", "20.", 20},
    {kAlgebraic, "2* ( 3+4 ) =", "14.", 14},
    {kAlgebraic, "( ( 2 ) ) =", "2.", 2},
    {kAlgebraic, "2* ( 3+4 * ( 1+1 ) ) =", "22.", 22},
    {kAsEntered, "2* ( 3+4 ) =", "14.", 14},
    {kAlgebraic, "( 2+3", "3", 2, "5"},
    // RPN: "=" enters, an operator combines the two levels.
    {kRpn, "2=3+", "5.", 5},
    {kRpn, "2=3=4*+", "14.", 14},
    {kRpn, "9 sqrt", "3.", 3},
    // Statistics need data; without it the message stops the calculation.
    {kAlgebraic, "Mean", "No Data", 0},
    {kAlgebraic, "2 Data 4 Data Mean", "3.", 3},
    {kAlgebraic, "2 Data 4 Data n", "2.", 2},
    // A financial operator (10 % a period) is high: it binds before a waiting plus.
    {kAlgebraic, "2+1000 Inv 2=", "1212.", 1212},
    {kAlgebraic, "1000 Inv 2+2=", "1212.", 1212},
    {kAlgebraic, "1000 Inv 2*2=", "2420.", 2420},
    {kAsEntered, "2+998 Inv 2=", "1210.", 1210},
    {kRpn, "1000=2 Inv", "1210.", 1210},
};

}  // namespace nbx::testing
