// Typed expressions ("sin(30)+2^10"): one language for the command line, the expression line,
// paste and the tape. An expression is compiled into the calculator's own keys, run in
// Algebraic precedence with explicit parentheses (a function of x is "( x ) f"), so that every
// result is the engine's, digit for digit, as if the keys had been pressed. Nothing here runs a
// key or touches an engine: the text is checked and compiled whole, before anything is run.
// Texts are Windows-1252.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nbx {

// How a name or a symbol of the language is used.
enum class ExpressionRole : uint8_t {
    Infix,     // a two-operand key between its operands: 2 + 3, 10 nCr 3; also nCr(10,3)
    Function,  // a one-operand key before its operand: sin(30), sin 30
    Postfix,   // after its operand: 5!
    Value,     // a key that gives a value of its own: pi, rand, the statistics
    Memory,    // a memory's value: M0 ... M9
    Answer,    // the value the calculator shows: ans
    Percent,   // the percent key, which ends an expression: 200*15%
};

// How tightly an infix key binds, as the engine's Algebraic precedence has it: powers group
// right to left, the rest left to right.
enum class ExpressionBinding : uint8_t { Sum, Product, Power, Operand };

// The modes a name works in: the base modes have the logic keys, the others the rest.
enum ExpressionModes : uint8_t { kDecimalModes = 1, kBaseModes = 2, kEveryMode = 3 };

struct ExpressionName {
    std::string_view name;  // as typed, exactly (Windows-1252)
    // The key's face as the tape writes it, where it differs from the name; read as the name.
    std::string_view face;
    ExpressionRole role;
    int command;  // the key; the memory's number for Memory
    ExpressionBinding binding;
    uint8_t modes;
    const char* help;  // a few words for the manual and --help
};

// The one table of the language: every name and symbol and the key it compiles to.
std::span<const ExpressionName> ExpressionNames();

// One step of a compiled expression: a key, or a value put into the shown level as a recalled
// value is (a memory, the answer, a constant of the database, which the Constants window
// delivers so).
struct ExpressionStep {
    enum Kind : uint8_t { Key, Memory, Answer, Constant };
    Kind kind = Key;
    // Key: the command; Memory: 0 ... 9; Constant: its name's place in the constants
    int command = 0;
    size_t column = 0;  // the 1-based place in the text it comes from
};

struct CompiledExpression {
    std::vector<ExpressionStep> steps;
    // The names of the constants written in braces ({speed of light}), as written.
    std::vector<std::string> constants;
    // Empty when the text is an expression; otherwise what is wrong and where ("Unknown name
    // "sine" at 1"), and errorColumn the place alone.
    std::string error;
    size_t errorColumn = 0;
    // The deepest level of the stack the keys reach.
    int depth = 0;
    // A random number is drawn when it runs: a preview cannot show its result.
    bool draws = false;
    bool ok() const { return error.empty(); }
};

// The most characters an expression may have.
constexpr size_t kExpressionMax = 2000;
// The deepest the keys of an expression may take the stack: one level below the engine's
// limit, so that no key of it ever meets the limit.
constexpr int kExpressionDepthMax = 14;

// Compiles text in the number mode and base given (numbers are the mode's own: 1.5e-3, FF,
// 12º30'15"), for a run that starts from an empty stack and ends with "=" (or "%").
CompiledExpression CompileExpression(std::string_view text, int32_t numberMode, int32_t base);

// The calculation of a history tape line, its text before the last " = " (the whole line
// when it has none): an expression that gives the line's result again, when it compiles; what
// CompileExpression says of it otherwise tells why it cannot (an array's "[3 × 3] det").
std::string_view TapeLineCalculation(std::string_view line);

}  // namespace nbx
