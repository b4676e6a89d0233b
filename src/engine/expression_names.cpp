// The expression language's one table: every name and symbol, the key it compiles to, how it
// binds and where it works. The manual's section and numbrix-cli --help are made from it.
#include <array>
#include <iterator>

#include "engine/commands.h"
#include "engine/expression.h"

namespace nbx {
namespace {

using R = ExpressionRole;
using B = ExpressionBinding;

// clang-format off
constexpr ExpressionName kNames[] = {
    {"+", "", R::Infix, kCmdPlus, B::Sum, kEveryMode, "plus; before an operand, nothing"},
    {"-", "", R::Infix, kCmdMinus, B::Sum, kEveryMode, "minus; before an operand, its sign"},
    {"*", "\xD7", R::Infix, kCmdMultiply, B::Product, kEveryMode, "multiply"},
    {"/", "\xF7", R::Infix, kCmdDivide, B::Product, kEveryMode, "divide"},
    {"^", "x\xAA", R::Infix, kCmdPower, B::Power, kEveryMode,
     "x to the power of a, grouped right to left (2^3^2 is 2^9) and before the sign (-2^2 is -4)"},
    {"root", "", R::Infix, kCmdRoot, B::Power, kDecimalModes, "a'th root of x: 27 root 3, root(27,3)"},
    {"nCr", "", R::Infix, kCmdCombinations, B::Product, kDecimalModes,
     "combinations of r from n: 10 nCr 3, nCr(10,3)"},
    {"nPr", "", R::Infix, kCmdPermutations, B::Product, kDecimalModes, "permutations of r from n"},
    {"npv", "NPV", R::Infix, kCmdNetPresentValue, B::Product, kDecimalModes, "net present value"},
    {"mrtg", "Mrtg", R::Infix, kCmdMortgagePayment, B::Product, kDecimalModes, "mortgage payment"},
    {"invest", "Inv", R::Infix, kCmdInvestmentValue, B::Product, kDecimalModes, "value of investment"},
    {"syd", "SYD", R::Infix, kCmdSumOfYearsDigits, B::Product, kDecimalModes,
     "sum-of-years-digits depreciation"},
    {"sld", "SLD", R::Infix, kCmdStraightLine, B::Product, kDecimalModes, "straight-line depreciation"},
    {"ddb", "DDB", R::Infix, kCmdDoubleDecliningBalance, B::Product, kDecimalModes,
     "double-declining-balance depreciation"},
    {"term", "Term", R::Infix, kCmdTerm, B::Product, kDecimalModes, "term of an investment or loan"},
    {"ann", "Ann", R::Infix, kCmdAnnuityValue, B::Product, kDecimalModes, "value of annuity"},
    {"and", "AND", R::Infix, kCmdAnd, B::Product, kBaseModes, "logical AND: FF and 0F"},
    {"or", "OR", R::Infix, kCmdOr, B::Product, kBaseModes, "logical OR"},
    {"xor", "XOR", R::Infix, kCmdXor, B::Product, kBaseModes, "logical exclusive OR"},
    {"xnor", "XNR", R::Infix, kCmdXnor, B::Product, kBaseModes, "logical exclusive NOR"},
    {"sin", "", R::Function, kCmdSine, B::Operand, kDecimalModes, "sine, in the angle unit"},
    {"cos", "", R::Function, kCmdCosine, B::Operand, kDecimalModes, "cosine"},
    {"tan", "", R::Function, kCmdTangent, B::Operand, kDecimalModes, "tangent"},
    {"asin", "", R::Function, kCmdArcSine, B::Operand, kDecimalModes, "inverse sine"},
    {"acos", "", R::Function, kCmdArcCosine, B::Operand, kDecimalModes, "inverse cosine"},
    {"atan", "", R::Function, kCmdArcTangent, B::Operand, kDecimalModes, "inverse tangent"},
    {"sinh", "", R::Function, kCmdHypSine, B::Operand, kDecimalModes, "hyperbolic sine"},
    {"cosh", "", R::Function, kCmdHypCosine, B::Operand, kDecimalModes, "hyperbolic cosine"},
    {"tanh", "", R::Function, kCmdHypTangent, B::Operand, kDecimalModes, "hyperbolic tangent"},
    {"asinh", "", R::Function, kCmdArcHypSine, B::Operand, kDecimalModes, "inverse hyperbolic sine"},
    {"acosh", "", R::Function, kCmdArcHypCosine, B::Operand, kDecimalModes, "inverse hyperbolic cosine"},
    {"atanh", "", R::Function, kCmdArcHypTangent, B::Operand, kDecimalModes,
     "inverse hyperbolic tangent"},
    {"ln", "", R::Function, kCmdNaturalLog, B::Operand, kDecimalModes, "natural logarithm"},
    {"log", "", R::Function, kCmdLog10, B::Operand, kDecimalModes, "logarithm"},
    {"exp", "e\xAA", R::Function, kCmdExp, B::Operand, kDecimalModes, "exponential function"},
    {"alog", "10\xAA", R::Function, kCmdPow10, B::Operand, kDecimalModes, "inverse logarithm, 10 to the x"},
    {"sqrt", "", R::Function, kCmdSquareRoot, B::Operand, kDecimalModes, "square root"},
    {"sqr", "x\xB2", R::Function, kCmdSquare, B::Operand, kDecimalModes, "square"},
    {"inv", "1/x", R::Function, kCmdReciprocal, B::Operand, kDecimalModes, "reciprocal"},
    {"fact", "x!", R::Function, kCmdFactorial, B::Operand, kDecimalModes, "factorial, as 5! is"},
    {"not", "NOT", R::Function, kCmdNot, B::Operand, kBaseModes, "logical NOT"},
    {"neg", "NEG", R::Function, kCmdNegate, B::Operand, kBaseModes, "logical NEGATE"},
    {"!", "", R::Postfix, kCmdFactorial, B::Operand, kDecimalModes, "factorial: 5!"},
    {"%", "", R::Percent, kCmdPercent, B::Operand, kEveryMode,
     "percentage, at the end, as the % key: 200*15% is 30, 50/200% is 25"},
    {"pi", "", R::Value, kCmdPi, B::Operand, kDecimalModes, "pi"},
    {"rand", "", R::Value, kCmdRandom, B::Operand, kDecimalModes, "a random number from 0 to 1"},
    {"n", "", R::Value, kCmdDataCount, B::Operand, kDecimalModes, "number of data points"},
    {"avg", "", R::Value, kCmdMean, B::Operand, kDecimalModes, "arithmetic mean of the data points"},
    {"sdv", "", R::Value, kCmdPopulationStdDev, B::Operand, kDecimalModes,
     "population standard deviation"},
    {"ssd", "", R::Value, kCmdSampleStdDev, B::Operand, kDecimalModes, "sample standard deviation"},
    {"sum", "", R::Value, kCmdSumX, B::Operand, kDecimalModes, "sum of the data points"},
    {"ssq", "", R::Value, kCmdSumX2, B::Operand, kDecimalModes, "sum of their squares"},
    {"max", "", R::Value, kCmdMaximum, B::Operand, kDecimalModes, "largest data point"},
    {"min", "", R::Value, kCmdMinimum, B::Operand, kDecimalModes, "smallest data point"},
    {"ans", "", R::Answer, 0, B::Operand, kEveryMode, "the last result: the value shown before a number is typed"},
    {"M0", "", R::Memory, 0, B::Operand, kEveryMode, "memory 0 (M1 ... M9 the others)"},
    {"M1", "", R::Memory, 1, B::Operand, kEveryMode, nullptr},
    {"M2", "", R::Memory, 2, B::Operand, kEveryMode, nullptr},
    {"M3", "", R::Memory, 3, B::Operand, kEveryMode, nullptr},
    {"M4", "", R::Memory, 4, B::Operand, kEveryMode, nullptr},
    {"M5", "", R::Memory, 5, B::Operand, kEveryMode, nullptr},
    {"M6", "", R::Memory, 6, B::Operand, kEveryMode, nullptr},
    {"M7", "", R::Memory, 7, B::Operand, kEveryMode, nullptr},
    {"M8", "", R::Memory, 8, B::Operand, kEveryMode, nullptr},
    {"M9", "", R::Memory, 9, B::Operand, kEveryMode, nullptr},
};
// clang-format on

constexpr bool SpellingsUnique() {
    // Room for a name and a face from each row. Rows without a face leave slots unused at the end,
    // and n marks where the filled ones stop, so those empty slots are not compared with one
    // another.
    std::array<std::string_view, 2 * std::size(kNames)> all{};
    size_t n = 0;
    for (const ExpressionName& e : kNames) {
        // Lexer::Spelled skips empty spellings, so a row without a name could not be typed by it.
        if (e.name.empty()) return false;
        all[n++] = e.name;
        // An empty face means that the tape writes the name itself. It is left out here, or the
        // second row without a face would count as a duplicate of the first.
        if (!e.face.empty()) all[n++] = e.face;
    }
    // Compares each pair once, byte for byte, so case matters: "and" and "AND" are two spellings.
    // A face equal to its own row's name fails as well, so it must be left empty in that case. One
    // spelling may begin another, as "sin" begins "sinh", because the lexer takes the longest
    // whole match.
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if (all[i] == all[j]) return false;
        }
    }
    return true;
}
// Checked when compiling, so a repeated spelling stops the build. Without it the lexer would take
// the earlier row and the later one could not be reached by that spelling. Only spellings must
// differ, not keys: "fact" and "!" both give kCmdFactorial, one before its operand and one after
// it.
static_assert(SpellingsUnique(), "every name and face of the expression language is one key's");

// Holds role and binding together in both directions: an infix row must say how tightly it binds,
// and any other row must say Operand.
constexpr bool RolesBound() {
    for (const ExpressionName& e : kNames) {
        // Both sides are yes or no and must agree. "+" is Infix with Sum, true and true, and
        // passes; "sin" is a Function with Operand, false and false, and passes. A Function given
        // Product would be false and true, and fails.
        if ((e.role == R::Infix) != (e.binding != B::Operand)) return false;
    }
    return true;
}
// This proves only that an infix row has a binding, not that it is the right one: "+" marked
// Product would still build. Whoever adds a row must choose among Sum, Product and Power to match
// the engine's precedence.
static_assert(RolesBound(), "the infix keys bind as the engine binds them, and only they");

}  // namespace

// The rows live as long as the program, so tokens can hold plain pointers to them. A reader must
// look at role before command: for a Memory row command is the memory's number, 0 to 9, and for
// "ans" it is a plain 0, not a key. help is null for M1 to M9, so code that prints it has to test
// for that.
std::span<const ExpressionName> ExpressionNames() {
    // The span takes its length from the array, so a new row is seen by the lexer's search without
    // a count to update.
    return kNames;
}

}  // namespace nbx
