// Writes the user manual: the template with the keypad pictures and the keyboard table filled
// in from the program's own key tables and accelerator table, so that the manual cannot fall
// behind the keys.
//
//   numbrix_manual TEMPLATE OUTPUT         writes the manual to OUTPUT
//   numbrix_manual --check TEMPLATE FILE   fails when FILE is not what TEMPLATE gives today
//   numbrix_manual --man TEMPLATE OUTPUT   writes the man page, its key list from the same tables
//   numbrix_manual --check-man TEMPLATE FILE   the same check for the man page
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/calculator.h"
#include "engine/commands.h"
#include "engine/expression.h"
#include "keypad/keypad_window.h"
#include "keys/accelerators.h"
#include "numtext/code_page.h"
#include "numtext/number_format.h"
#include "properties/factory_database.h"
#include "resources/menu.h"

namespace nbx {
namespace {

// ------------------------------------------------------------------ text helpers

std::string Html(const std::string& cp1252) {
    // The text is converted to UTF-8 first and then escaped byte by byte. This works because each
    // byte of a multi-byte UTF-8 character is 0x80 or above and so can't be mistaken for one of
    // the four ASCII characters below. Escaping in a single pass keeps the ampersand of an
    // inserted "&lt;" from being escaped again.
    std::string out;
    for (char c : Cp1252ToUtf8(cp1252)) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// ------------------------------------------------------------------ the keyboard table

enum Group {
    // The values are used as numbers: they index kGroupTitles, set the order of the sections in
    // both outputs and become the "keys-N" heading ids. Moving an entry therefore moves its title
    // and changes the ids after it.
    kTyping,
    kArithmetic,
    kFunctions,
    kLogic,
    kMemory,
    kStatisticsKeys,
    kFinancialKeys,
    kArrays,
    kModes,
    kProgram,
    kReserved,
    // Must stay last, as it is the size of kGroupTitles and the bound of the loops over the
    // groups.
    kGroupCount
};

// Indexed by Group, so the order must match the enum. A list that is too short still compiles and
// leaves null pointers at its end. The titles go into HTML and roff without escaping, so they must
// be plain in both.
const char* const kGroupTitles[kGroupCount] = {
    "Typing a number",
    "Arithmetic",
    "Functions",
    "Logic (integer modes)",
    "Memories",
    "Statistics",
    "Financial",
    "Arrays and matrices",
    "Number modes",
    "Clipboard, help and options",
    "Keys the calculator takes without an action",
};

// Ties a command to the section it is listed in and to its wording. The manual takes the text as
// it stands, while the man page passes it through HtmlToText, so it may use only the sup tag and
// the entities that function knows.
struct Description {
    int command;
    Group group;
    const char* text;  // HTML
};

// Every command an accelerator can send, in the order the manual lists them.
constexpr Description kDescriptions[] = {
    {kCmdDigit0, kTyping, "digit 0"},
    {kCmdDigit1, kTyping, "digit 1"},
    {kCmdDigit2, kTyping, "digit 2"},
    {kCmdDigit3, kTyping, "digit 3"},
    {kCmdDigit4, kTyping, "digit 4"},
    {kCmdDigit5, kTyping, "digit 5"},
    {kCmdDigit6, kTyping, "digit 6"},
    {kCmdDigit7, kTyping, "digit 7"},
    {kCmdDigit8, kTyping, "digit 8"},
    {kCmdDigit9, kTyping, "digit 9"},
    {kCmdDecimalPoint, kTyping, "decimal point"},
    {kCmdExponent, kTyping, "exponent mark E (the power of ten follows)"},
    {kCmdHexA, kTyping, "digit A (Hexadecimal and Base N)"},
    {kCmdHexB, kTyping, "digit B"},
    {kCmdHexC, kTyping, "digit C"},
    {kCmdHexD, kTyping, "digit D"},
    {kCmdHexE, kTyping, "digit E (in the decimal modes: the exponent mark)"},
    {kCmdHexF, kTyping, "digit F"},
    {DigitCommand(0), kTyping, "digit G (Base N, bases above 16)"},
    {DigitCommand(1), kTyping, "digit H"},
    {DigitCommand(2), kTyping, "digit I"},
    {DigitCommand(3), kTyping, "digit J"},
    {DigitCommand(4), kTyping, "digit K"},
    {DigitCommand(5), kTyping, "digit L"},
    {DigitCommand(6), kTyping, "digit M"},
    {DigitCommand(7), kTyping, "digit N"},
    {DigitCommand(8), kTyping, "digit O"},
    {DigitCommand(9), kTyping, "digit P"},
    {DigitCommand(10), kTyping, "digit Q"},
    {DigitCommand(11), kTyping, "digit R"},
    {DigitCommand(12), kTyping, "digit S"},
    {DigitCommand(13), kTyping, "digit T"},
    {DigitCommand(14), kTyping, "digit U"},
    {DigitCommand(15), kTyping, "digit V"},
    {DigitCommand(16), kTyping, "digit W"},
    {DigitCommand(17), kTyping, "digit X"},
    {DigitCommand(18), kTyping, "digit Y"},
    {kCmdDigitZ, kTyping, "digit Z (base 36)"},
    {kCmdBackspace, kTyping, "Backspace: removes the last character typed"},
    {kCmdChangeSign, kTyping,
     "change sign: of the number being typed (of its exponent right after E), else of the "
     "value shown"},
    {kCmdDegreesHours, kTyping,
     "degrees/hours key: types the next mark of an angle (&ordm; &#39; &quot;) or a time "
     "(h &#39; &quot;)"},
    {kCmdClearEntry, kTyping, "clear entry (RPN: clear x): the shown value becomes 0"},
    {kCmdAllClear, kTyping, "All Clear: empties the stack and the parentheses"},
    {kCmdShift, kTyping, "shift: the next key press uses the keys&#39; shifted faces"},

    {kCmdPlus, kArithmetic, "plus"},
    {kCmdMinus, kArithmetic, "minus"},
    {kCmdMultiply, kArithmetic, "multiply"},
    {kCmdDivide, kArithmetic, "divide"},
    {kCmdEquals, kArithmetic, "equals (RPN: Enter, puts the value on the stack)"},
    {kCmdPercent, kArithmetic, "percentage"},
    {kCmdLeftParen, kArithmetic, "left parenthesis"},
    {kCmdRightParen, kArithmetic, "right parenthesis"},
    {kCmdPower, kArithmetic, "x to the power of a"},
    {kCmdRoot, kArithmetic, "a&#39;th root of x"},

    {kCmdSine, kFunctions, "sine"},
    {kCmdCosine, kFunctions, "cosine"},
    {kCmdTangent, kFunctions, "tangent"},
    {kCmdArcSine, kFunctions, "inverse sine"},
    {kCmdArcCosine, kFunctions, "inverse cosine"},
    {kCmdArcTangent, kFunctions, "inverse tangent"},
    {kCmdHypSine, kFunctions, "hyperbolic sine"},
    {kCmdHypCosine, kFunctions, "hyperbolic cosine"},
    {kCmdHypTangent, kFunctions, "hyperbolic tangent"},
    {kCmdArcHypSine, kFunctions, "inverse hyperbolic sine"},
    {kCmdArcHypCosine, kFunctions, "inverse hyperbolic cosine"},
    {kCmdArcHypTangent, kFunctions, "inverse hyperbolic tangent"},
    {kCmdNaturalLog, kFunctions, "natural logarithm"},
    {kCmdLog10, kFunctions, "logarithm to base 10"},
    {kCmdExp, kFunctions, "exponential function e<sup>x</sup>"},
    {kCmdPow10, kFunctions, "inverse logarithm 10<sup>x</sup>"},
    {kCmdSquare, kFunctions, "square"},
    {kCmdSquareRoot, kFunctions, "square root"},
    {kCmdReciprocal, kFunctions, "reciprocal 1/x"},
    {kCmdFactorial, kFunctions, "factorial"},
    {kCmdPermutations, kFunctions, "permutations of r from n"},
    {kCmdCombinations, kFunctions, "combinations of r from n"},
    {kCmdPi, kFunctions, "&pi;"},
    {kCmdRandom, kFunctions, "random number from 0 to 1"},
    {kCmdUnits, kFunctions, "units conversion (opens Units Convert)"},
    {kCmdConstants, kFunctions, "constants (opens Constants)"},

    {kCmdAnd, kLogic, "logical AND"},
    {kCmdOr, kLogic, "logical OR"},
    {kCmdXor, kLogic, "logical exclusive OR"},
    {kCmdXnor, kLogic, "logical exclusive NOR"},
    {kCmdNot, kLogic, "logical NOT"},
    {kCmdNegate, kLogic, "logical NEGATE (change of sign)"},

    {kCmdMemoryInput, kMemory, "memory input: stores the shown value in memory 0"},
    {kCmdMemoryRecall, kMemory, "memory recall: shows memory 0"},
    {kCmdMemoryAdd, kMemory, "add to memory: finishes the calculation and adds it to memory 0"},
    {kCmdMemoryNInput, kMemory, "memory n input (RPN: store): stores in a memory you choose"},
    {kCmdMemoryNRecall, kMemory, "memory n recall (RPN: recall): recalls a memory you choose"},
    {kCmdMemoryNAdd, kMemory, "add to memory n: adds to a memory you choose"},

    {kCmdEnterData, kStatisticsKeys, "enter the shown value as a data point"},
    {kCmdDataCount, kStatisticsKeys, "number of data points"},
    {kCmdMean, kStatisticsKeys, "arithmetic mean"},
    {kCmdPopulationStdDev, kStatisticsKeys, "population standard deviation"},
    {kCmdSampleStdDev, kStatisticsKeys, "sample standard deviation"},
    {kCmdSumX, kStatisticsKeys, "sum of values"},
    {kCmdSumX2, kStatisticsKeys, "sum of squares of values"},
    {kCmdMaximum, kStatisticsKeys, "maximum value"},
    {kCmdMinimum, kStatisticsKeys, "minimum value"},
    {kCmdStatisticsClear, kStatisticsKeys, "statistics clear all"},

    {kCmdMortgagePayment, kFinancialKeys, "mortgage payment"},
    {kCmdInvestmentValue, kFinancialKeys, "value of investment"},
    {kCmdAnnuityValue, kFinancialKeys, "value of annuity"},
    {kCmdTerm, kFinancialKeys, "term of an investment or loan"},
    {kCmdNetPresentValue, kFinancialKeys, "net present value"},
    {kCmdCashFlow, kFinancialKeys, "net present value of a cash flow (the next period)"},
    {kCmdStraightLine, kFinancialKeys, "straight-line depreciation"},
    {kCmdDoubleDecliningBalance, kFinancialKeys, "double-declining-balance depreciation"},
    {kCmdSumOfYearsDigits, kFinancialKeys, "sum-of-years-digits depreciation"},
    {kCmdRates, kFinancialKeys, "set the interest and discount rates"},

    {kCmdDeterminant, kArrays, "determinant"},
    {kCmdInvert, kArrays, "invert matrix"},
    {kCmdSolve, kArrays, "solve linear equations"},
    {kCmdTranspose, kArrays, "transpose matrix"},
    {kCmdScalarProduct, kArrays, "scalar product"},
    {kCmdVectorProduct, kArrays, "vector product (rows of 3 cells)"},
    {kCmdMatrixProduct, kArrays, "matrix product"},

    {kCmdModeDecimal, kModes, "Decimal mode"},
    {kCmdModeBinary, kModes, "Binary mode"},
    {kCmdModeOctal, kModes, "Octal mode"},
    {kCmdModeHexadecimal, kModes, "Hexadecimal mode"},
    {kCmdModeBaseN, kModes, "Base N mode (with the base set on the Mode page)"},
    {kCmdModeStatistics, kModes, "Statistics mode"},
    {kCmdModeFinancial, kModes, "Financial mode"},
    {kCmdModeAngle, kModes, "Angle mode"},
    {kCmdModeTime, kModes, "Time mode"},

    {kCmdUndo, kProgram, "undo the last key that changed the calculation"},
    {kCmdRedo, kProgram, "redo the key undone last"},
    {kCmdCopy, kProgram, "copy the shown value to the clipboard"},
    {kCmdPaste, kProgram, "paste a number from the clipboard"},
    {kCmdHelp, kProgram, "this manual"},
    {kCmdOptions, kProgram, "the Options window"},
    {kCmdHistoryTape, kProgram, "show or hide the history tape"},
    {kCmdExpressionLine, kProgram,
     "open or close the expression line under the display"},
    {kCmdCellLeft, kArrays, "select the cell to the left"},
    {kCmdCellRight, kArrays, "select the cell to the right"},
    {kCmdCellUp, kArrays, "select the cell above"},
    {kCmdCellDown, kArrays, "select the cell below"},
    {kCmdCellRowStart, kArrays, "select the first cell of the row"},
    {kCmdCellRowEnd, kArrays, "select the last cell of the row"},
    {kCmdCellNext, kArrays, "select the next cell, on to the next row at the row's end"},
    {kCmdCellPrevious, kArrays, "select the previous cell, back to the row before"},
    {kCmdExtendLeft, kArrays, "extend the selection to the left"},
    {kCmdExtendRight, kArrays, "extend the selection to the right"},
    {kCmdExtendUp, kArrays, "extend the selection upwards"},
    {kCmdExtendDown, kArrays, "extend the selection downwards"},
    {kCmdExtendRowStart, kArrays, "extend the selection to the start of the row"},
    {kCmdExtendRowEnd, kArrays, "extend the selection to the end of the row"},

    {kCmdEscape, kReserved, "nothing"},
    {kCmdUnbound261, kReserved, "nothing"},
    {kCmdUnbound274, kReserved, "nothing"},
    {kCmdUnbound303, kReserved, "nothing"},
};

// The keys of each command, in the table's order; false when a command has a key but no
// description, so that neither the manual nor the man page can leave a key out.
bool KeysByCommand(std::map<int, std::vector<const Accelerator*>>& keysOf) {
    bool ok = true;
    // The map holds pointers into the accelerator table, not copies, so the table has to outlive
    // the map. Several keys for one command keep the order they have in the table.
    for (const Accelerator& a : AcceleratorTable()) keysOf[a.command].push_back(&a);
    for (const auto& entry : keysOf) {
        bool described = false;
        for (const Description& d : kDescriptions)
            described = described || d.command == entry.first;
        if (!described) {
            std::fprintf(stderr, "numbrix_manual: command %d has a key but no description\n",
                         entry.first);
            // The loop goes on after a failure, so one run names every command that lacks a
            // description.
            ok = false;
        }
    }
    return ok;
}

// One key as the manual writes it, named as the tooltips name it: a key of the keyboard with
// its modifiers, or a typed character (class "typed").
std::string KeyHtml(const Accelerator& a) {
    // The name is escaped before the kbd tags go round it, since a key name can itself be a
    // character such as "<".
    const std::string name = Html(KeyName(a));
    const std::string key = a.kind == Accelerator::Character
                                ? "<kbd class=\"typed\">" + name + "</kbd>"
                                : "<kbd>" + name + "</kbd>";
    // A key that gives its command only at times says when.
    switch (a.when) {
        case KeyCondition::kCtrlCHyperbolic:
            return key + " <small>(<b>Ctrl+C copies</b> off)</small>";
        case KeyCondition::kCtrlCCopies:
            return key + " <small>(<b>Ctrl+C copies</b> on)</small>";
        case KeyCondition::kInArray:
            return key + " <small>(in an array)</small>";
        case KeyCondition::kDecimalComma:
            return key + " <small>(in a locale that writes 1,5)</small>";
        // Other conditions are shown without a note. A new condition that readers should know
        // about needs a case here and one in ConditionRoff, or the key looks as if it gave its
        // command at all times.
        default:
            return key;
    }
}

// When a key gives its command only at times, as the man page says it after the key.
const char* ConditionRoff(KeyCondition when) {
    // The cases mirror those in KeyHtml, so both outputs state the same conditions. Each text
    // starts with a space because KeyRoff appends it directly to the key; \fB and \fR switch bold
    // on and off.
    switch (when) {
        case KeyCondition::kCtrlCHyperbolic:
            return " (\\fBCtrl+C copies\\fR off)";
        case KeyCondition::kCtrlCCopies:
            return " (\\fBCtrl+C copies\\fR on)";
        case KeyCondition::kInArray:
            return " (in an array)";
        case KeyCondition::kDecimalComma:
            return " (in a locale that writes 1,5)";
        default:
            // An empty string and not null, because the caller adds the result to a std::string.
            return "";
    }
}

// Builds one table per group by joining kDescriptions with the keys of the accelerator table. The
// output is filled in even when the result is false, so the caller has to look at the result
// before using it.
bool KeyboardSection(std::string& out) {
    std::map<int, std::vector<const Accelerator*>> keysOf;
    const bool ok = KeysByCommand(keysOf);
    std::ostringstream s;
    for (int g = 0; g < kGroupCount; ++g) {
        s << "<h3 id=\"keys-" << g << "\">" << kGroupTitles[g] << "</h3>\n";
        s << "<table class=\"keys\">\n<tr><th>Keys</th><th>Does</th></tr>\n";
        // Rows follow the order of kDescriptions, not that of the accelerators. Scanning the whole
        // list for each group also brings together groups whose entries are not adjacent: the cell
        // selection rows stand after the kProgram rows but still land under kArrays.
        for (const Description& d : kDescriptions) {
            if (d.group != g) continue;
            const auto it = keysOf.find(d.command);
            // A description whose command has no key gives no row. This is not an error, unlike
            // the reverse case that KeysByCommand reports. Using find also avoids adding empty
            // entries to the map.
            if (it == keysOf.end()) continue;
            s << "<tr data-command=\"" << d.command << "\"><td>";
            // The separator goes before each key but the first, so the cell has no trailing space.
            for (size_t k = 0; k < it->second.size(); ++k)
                s << (k ? " " : "") << KeyHtml(*it->second[k]);
            s << "</td><td>" << d.text << "</td></tr>\n";
        }
        s << "</table>\n";
    }
    out = s.str();
    return ok;
}

// ------------------------------------------------------------------ the man page

// UTF-8 text for a roff text line: backslashes and minus signs escaped, anything beyond ASCII
// as a Unicode escape so that the page reads the same in any locale.
std::string Roff(const std::string& utf8, bool minusSigns) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and let them pass
        // the ASCII test below.
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            if (c == '\\') {
                // A bare backslash would start a roff escape; \e prints one instead.
                out += "\\e";
            } else if (c == '-' && minusSigns) {
                // Roff may set a plain "-" as a hyphen, while \- gives a minus sign. KeyRoff asks
                // for this in key names; descriptions keep the hyphen, as in
                // "double-declining-balance".
                out += "\\-";
            } else {
                out += static_cast<char>(c);
            }
            continue;
        }
        // The lead byte tells how many continuation bytes follow: one below 0xE0, two from 0xE0
        // and three from 0xF0.
        const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        // The shifted mask keeps just the payload bits of the lead byte: 0x1F, 0x0F or 0x07. For
        // the bytes C2 BA, extra is 1 and the lead gives 0x02; the continuation then makes 0x02 <<
        // 6 | 0x3A = 0xBA, written as \[u00BA].
        uint32_t code = c & (0x3F >> extra);
        // The bytes taken here advance i, so the outer loop goes on with the next character. The
        // bound on i stops at the end of the text if the last character is cut short.
        for (int k = 0; k < extra && i + 1 < utf8.size(); ++k)
            code = code << 6 | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
        // The longest escape has six hex digits, which makes ten characters and the terminator.
        // The format pads shorter codes to the four digits that roff expects.
        char escape[16];
        std::snprintf(escape, sizeof escape, "\\[u%04X]", static_cast<unsigned>(code));
        out += escape;
    }
    return out;
}

// The descriptions' HTML as plain UTF-8: e<sup>x</sup> becomes e^x, entities their characters.
// An entity not listed here is an error, so that the man page never shows markup.
bool HtmlToText(const std::string& html, std::string& text) {
    struct Entity {
        const char* name;
        const char* utf8;
    };
    // Each name includes its ampersand and semicolon, so a match consumes the entity whole. The
    // replacements are UTF-8, which Roff later turns into Unicode escapes. An entity newly used in
    // kDescriptions must be added here.
    static constexpr Entity kEntities[] = {
        {"&amp;", "&"},       {"&lt;", "<"},           {"&gt;", ">"},
        {"&quot;", "\""},     {"&#39;", "'"},          {"&ordm;", "\xC2\xBA"},
        {"&pi;", "\xCF\x80"}, {"&times;", "\xC3\x97"}, {"&hellip;", "\xE2\x80\xA6"},
    };
    text.clear();
    // There is no increment here: each branch moves i past exactly what it consumed. For
    // "10<sup>x</sup>" the steps are "1", "0", "^" for the opening tag, "x", and nothing for the
    // closing tag, which gives "10^x".
    for (size_t i = 0; i < html.size();) {
        if (html.compare(i, 5, "<sup>") == 0) {
            text += '^';
            i += 5;
        } else if (html.compare(i, 6, "</sup>") == 0) {
            i += 6;
        } else if (html[i] == '&') {
            bool known = false;
            for (const Entity& e : kEntities) {
                const size_t n = std::strlen(e.name);
                if (html.compare(i, n, e.name) == 0) {
                    text += e.utf8;
                    i += n;
                    known = true;
                    break;
                }
            }
            // A bare ampersand ends up here too, so descriptions have to write it as &amp;.
            if (!known) {
                std::fprintf(stderr, "numbrix_manual: no plain text for the entity in \"%s\"\n",
                             html.c_str());
                return false;
            }
        } else if (html[i] == '<') {
            // Reached for each "<" that starts neither sup tag, because those are tested first.
            // The text converted so far stays in the output parameter, so a false result means
            // that it is incomplete.
            std::fprintf(stderr, "numbrix_manual: no plain text for the markup in \"%s\"\n",
                         html.c_str());
            return false;
        } else {
            text += html[i++];
        }
    }
    return true;
}

// A key in bold; a typed character in quotes as well, as the page's note says.
std::string KeyRoff(const Accelerator& a) {
    // The name is escaped before the font changes are added, as otherwise their own backslashes
    // would be escaped and printed.
    const std::string name = Roff(Cp1252ToUtf8(KeyName(a)), true);
    if (a.kind == Accelerator::Character) {
        // \(oq and \(cq are roff's names for the opening and closing single quotes. The condition
        // comes after the closing quote and in the normal font, so it doesn't read as part of the
        // key.
        return "\\(oq\\fB" + name + "\\fR\\(cq" + ConditionRoff(a.when);
    }
    return "\\fB" + name + "\\fR" + ConditionRoff(a.when);
}

// A text line that starts with a period or an apostrophe would be read as a request.
std::string TextLine(const std::string& roff) {
    // \& prints nothing and takes no width, but it moves the period or apostrophe away from the
    // start of the line, the one place where roff gives it a special meaning.
    if (!roff.empty() && (roff[0] == '.' || roff[0] == '\'')) return "\\&" + roff;
    return roff;
}

// Walks the groups and descriptions as KeyboardSection does, so both outputs list the same
// commands in the same order, but converts each description from HTML to roff on the way.
bool ManKeyboardSection(std::string& out) {
    std::map<int, std::vector<const Accelerator*>> keysOf;
    bool ok = KeysByCommand(keysOf);
    std::ostringstream s;
    for (int g = 0; g < kGroupCount; ++g) {
        s << ".SS " << kGroupTitles[g] << "\n";
        for (const Description& d : kDescriptions) {
            if (d.group != g) continue;
            const auto it = keysOf.find(d.command);
            if (it == keysOf.end()) continue;
            // All keys of the command are gathered into one string, since .TP takes just the one
            // line after it as the tag.
            std::string keys;
            for (size_t k = 0; k < it->second.size(); ++k)
                keys += (k ? ", " : "") + KeyRoff(*it->second[k]);
            std::string text;
            // The conversion stands before "&& ok" so that it still runs after an earlier failure.
            // Were the operands swapped, the remaining descriptions would be left empty and their
            // errors unreported.
            ok = HtmlToText(d.text, text) && ok;
            // The text must be escaped before TextLine looks at it, because TextLine adds a
            // backslash of its own that Roff would turn into a printed one.
            s << ".TP\n" << TextLine(keys) << "\n" << TextLine(Roff(text, false)) << "\n";
        }
    }
    out = s.str();
    return ok;
}

// ------------------------------------------------------------------ the keypads

std::string KeyCell(const KeyDef& key) {
    // Both conditions are needed: a key without a command that still has a label is drawn like any
    // other. A blank key gives an empty cell and is not skipped, so the keys after it stay in
    // their columns.
    const bool blank = key.command == kBlankCommand && key.label[0] == '\0';
    if (blank) return "<td class=\"blank\"></td>";
    std::string cell = "<td>";
    // The span is written even when the key has no shifted face, so each key that is drawn has the
    // same three parts.
    cell += "<span class=\"shift\">";
    if (key.HasShiftedFace()) cell += Html(key.shiftedLabel);
    cell += "</span><span class=\"face\">" + Html(key.label) + "</span>";
    cell += "<span class=\"tip\">" + Html(key.tooltip);
    // The br tag is added outside the Html calls, which would otherwise turn it into visible text.
    if (key.HasShiftedFace()) cell += "<br>shift: " + Html(key.shiftedTooltip);
    cell += "</span></td>";
    return cell;
}

// Keys() is read row by row: with 6 columns, the key in row 2 and column 3, both counted from 0,
// is number 2 * 6 + 3 = 15. The caption goes in unescaped, so it must already be HTML.
std::string Grid(const KeypadWindow& keypad, const char* caption) {
    std::string out = "<table class=\"pad\"><caption>";
    out += caption;
    out += "</caption>\n";
    for (int r = 0; r < keypad.Rows(); ++r) {
        out += "<tr>";
        for (int c = 0; c < keypad.Columns(); ++c)
            out += KeyCell(keypad.Keys()[r * keypad.Columns() + c]);
        out += "</tr>\n";
    }
    return out + "</table>\n";
}

// One pair of keypad pictures and the settings that bring the keypads into that state. The id,
// title and note are all written unescaped, so the title is HTML just as the note is; the array
// view uses &times; in it.
struct PadView {
    const char* id;
    const char* title;
    int32_t mode;
    int32_t base;
    int32_t precedence;
    bool hyperbolic;
    int32_t columns;  // array dimensions I × J; 1 × 1 for a single value
    int32_t rows;
    const char* note;  // HTML
};

// The views appear in the manual in this order. The id becomes the id of the heading, so it must
// be unique and links to that section depend on it.
constexpr PadView kViews[] = {
    {"pad-decimal", "Decimal", kDecimal, 10, kAlgebraic, false, 1, 1,
     "The start-up keys: Algebraic precedence, a single value."},
    {"pad-rpn", "Decimal with RPN precedence", kDecimal, 10, kRpn, false, 1, 1,
     "In RPN the = key becomes Enter, and the parenthesis and memory keys of the function "
     "keypad become CLx (clear x), REG (clear stack), STO (store) and RCL (recall)."},
    {"pad-hyp", "Decimal after the hyp key", kDecimal, 10, kAlgebraic, true, 1, 1,
     "hyp turns sin, cos and tan into their hyperbolic forms for one key press."},
    {"pad-array", "Decimal with an array of 3 &times; 3 cells", kDecimal, 10, kAlgebraic, false, 3,
     3,
     "When the value is an array, shift gives the array keys: det, T (transpose), ).( "
     "(scalar product), )( (matrix product), ind (index), inv (invert) and, when each row has "
     "three cells, )x( (vector product)."},
    {"pad-statistics", "Statistics", kStatistics, 10, kAlgebraic, false, 1, 1,
     "The shifted digit keys give the statistics results; Data enters a data point."},
    {"pad-financial", "Financial", kFinancial, 10, kAlgebraic, false, 1, 1,
     "V:1 shows the number of the next cash-flow period."},
    {"pad-angle", "Angle", kAngle, 10, kAlgebraic, false, 1, 1,
     "The &ordm; key types the degrees mark, then the minutes and seconds marks."},
    {"pad-time", "Time", kTime, 10, kAlgebraic, false, 1, 1,
     "The stopwatch keys replace the functions; the hr key types the hours, minutes and "
     "seconds marks."},
    {"pad-binary", "Binary", kBinary, 10, kAlgebraic, false, 1, 1, "Only the digits 0 and 1."},
    {"pad-octal", "Octal", kOctal, 10, kAlgebraic, false, 1, 1, "The digits 0 to 7."},
    {"pad-hexadecimal", "Hexadecimal", kHexadecimal, 10, kAlgebraic, false, 1, 1,
     "The digits A to F are on the function keypad."},
    {"pad-basen", "Base N (base 12 shown)", kBaseN, 12, kAlgebraic, false, 1, 1,
     "The letter keys show only the digits the base has; G to Z are typed with Shift and the "
     "letter."},
};

std::string KeypadSection() {
    std::string out;
    for (const PadView& v : kViews) {
        // Both keypads are made anew for each view, so that no state, such as the hyperbolic
        // setting, carries over from the view before.
        MainKeypad main;
        FunctionKeypad function;
        main.FollowModes(v.mode, v.base, v.precedence);
        function.FollowModes(v.mode, v.base, v.precedence);
        main.ShowMode();
        function.ShowMode();
        // Goes to the function keypad alone, as the main keypad has no part in this state.
        if (v.hyperbolic) function.SetHyperbolic(1);
        // The view gives the first two dimensions and the other eight are 1, so 3 and 3 describe
        // nine cells, while 1 and 1 describe a single value. The count passed below must match the
        // length of this array.
        const int32_t dims[10] = {v.columns, v.rows, 1, 1, 1, 1, 1, 1, 1, 1};
        function.SetMatrixKeys(dims, 10);
        out += "<h3 id=\"";
        out += v.id;
        out += "\">";
        out += v.title;
        out += "</h3>\n<p>";
        out += v.note;
        out += "</p>\n<div class=\"pads\">\n";
        out += Grid(function, "Function keypad");
        out += Grid(main, "Main keypad");
        out += "</div>\n";
    }
    return out;
}

// ------------------------------------------------------------------ the expressions

// The names of typed expressions, from the table the calculator compiles them with.
std::string ExpressionsSection() {
    // A heading and the test that picks the names listed under it. The tests capture nothing,
    // which lets them be stored as plain function pointers.
    struct Part {
        const char* title;
        bool (*holds)(ExpressionRole);
    };
    // The parts decide what is listed: a name whose role none of these tests accepts is left out
    // of the manual without a message. A new role has to be added to one of them.
    static const Part kParts[] = {
        {"Operators", [](ExpressionRole r) { return r == ExpressionRole::Infix; }},
        {"Functions", [](ExpressionRole r) { return r == ExpressionRole::Function; }},
        {"After an operand, and at the end",
         [](ExpressionRole r) {
             return r == ExpressionRole::Postfix || r == ExpressionRole::Percent;
         }},
        {"Values",
         [](ExpressionRole r) {
             return r == ExpressionRole::Value || r == ExpressionRole::Memory ||
                    r == ExpressionRole::Answer;
         }},
    };
    std::string out = "<table>\n<tr><th>Name</th><th>On the tape</th><th>What it is</th></tr>\n";
    for (const Part& part : kParts) {
        out += "<tr><th colspan=\"3\">" + std::string(part.title) + "</th></tr>\n";
        for (const ExpressionName& e : ExpressionNames()) {
            // A name without a help text is skipped, which keeps it out of the manual even though
            // its role belongs to this part.
            if (!part.holds(e.role) || !e.help) continue;
            std::string help = Html(e.help);
            // The modes are compared for equality, so a name gets a note just when its modes are
            // exactly one of these two sets. Any other combination is listed without one.
            if (e.modes == kBaseModes) help += " (binary, octal, hex and base N)";
            if (e.modes == kDecimalModes) help += " (not in the base modes)";
            // A name without a tape face still gets its second cell, left empty, so that the help
            // text stays in the third column.
            out += "<tr><td><code>" + Html(std::string(e.name)) + "</code></td><td>" +
                   (e.face.empty() ? std::string()
                                   : "<code>" + Html(std::string(e.face)) + "</code>") +
                   "</td><td>" + help + "</td></tr>\n";
        }
    }
    return out + "</table>";
}

// ------------------------------------------------------------------ the file

// Replaces every occurrence; a marker the template lacks is an error.
bool Replace(std::string& text, const std::string& marker, const std::string& with) {
    // When the marker is missing, the text is left unchanged and the marker is named in the
    // message.
    size_t at = text.find(marker);
    if (at == std::string::npos) {
        std::fprintf(stderr, "numbrix_manual: the template has no %s\n", marker.c_str());
        return false;
    }
    while (at != std::string::npos) {
        text.replace(at, marker.size(), with);
        // The search goes on after the inserted text. A replacement that contains the marker
        // itself is therefore not expanded again and can't keep the loop running.
        at = text.find(marker, at + with.size());
    }
    return true;
}

bool ReadFile(const char* path, std::string& text) {
    // Binary mode keeps the line ends as they are in the file, which matters because Check
    // compares the contents byte for byte. The output string is untouched when the file can't be
    // opened.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::string Base64(const std::string& bytes) {
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each group of three bytes, the last one possibly partial, takes four characters: 4 bytes
    // make (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The number of bytes in this group: 3, or 1 or 2 in the last one.
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = 0;
        // Missing bytes count as zero, so v always holds 24 bits. The cast to unsigned char keeps
        // bytes from 0x80 up from spreading sign bits over the others.
        for (size_t k = 0; k < 3; ++k)
            v = v << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // A group of n bytes gives n + 1 digits, and "=" fills the rest. The single byte "M"
        // (0x4D) makes v = 0x4D0000, whose first two six-bit parts are 19 and 16, so the result is
        // "TQ==".
        for (size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// Reads four bytes, the highest first, so 00 00 01 2C gives 300. There is no bounds check here:
// the caller must make sure that at + 4 does not exceed the size.
uint32_t BigEndian32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(bytes[at + k]);
    return v;
}

// <!--@IMAGE file|text@-->: the PNG file (relative to the template's folder) written into the
// manual itself, so that the installed help file still needs nothing beside it.
bool EmbedImages(std::string& manual, const std::string& folder) {
    const std::string open = "<!--@IMAGE ", close = "@-->";
    for (size_t at = manual.find(open); at != std::string::npos; at = manual.find(open, at)) {
        const size_t end = manual.find(close, at);
        const size_t bar = manual.find('|', at);
        // A bar beyond the end of the marker belongs to later text, so it counts as missing.
        if (end == std::string::npos || bar == std::string::npos || bar > end) {
            std::fprintf(stderr, "numbrix_manual: an IMAGE marker needs file|text\n");
            return false;
        }
        const std::string file = manual.substr(at + open.size(), bar - at - open.size());
        // The text goes into the alt attribute as it stands, so the template must already write
        // quotes and ampersands in it as entities.
        const std::string text = manual.substr(bar + 1, end - bar - 1);
        std::string png;
        // The array also holds a terminating zero, which is why the comparison below gives the
        // length 8 explicitly.
        static const char kSignature[] = "\x89PNG\r\n\x1a\n";
        // The first 24 bytes are the signature (8), the length and type of the first chunk (4
        // each), and the width and height (4 each). Testing the size here is what allows the two
        // reads at 16 and 20 below.
        if (!ReadFile((folder + file).c_str(), png) || png.size() < 24 ||
            png.compare(0, 8, kSignature, 8) != 0) {
            std::fprintf(stderr, "numbrix_manual: %s%s is not a PNG file\n", folder.c_str(),
                         file.c_str());
            return false;
        }
        const std::string tag = "<img alt=\"" + text + "\" width=\"" +
                                std::to_string(BigEndian32(png, 16)) + "\" height=\"" +
                                std::to_string(BigEndian32(png, 20)) +
                                "\" src=\"data:image/png;base64," + Base64(png) + "\">";
        // The position of the marker's end is still valid, because the manual has not been changed
        // since it was found.
        manual.replace(at, end + close.size() - at, tag);
        // Continues after the tag, so the image data just inserted is not searched for markers.
        at += tag.size();
    }
    return true;
}

// What the template becomes: the manual (HTML) or the man page (roff).
enum class Output { Manual, ManPage };

// Both Write and Check get their text here, so a check compares against exactly what a write would
// produce. On failure the text may be partly filled in and must not be used.
bool Make(Output kind, const char* templatePath, std::string& text) {
    if (!ReadFile(templatePath, text)) {
        std::fprintf(stderr, "numbrix_manual: cannot read %s\n", templatePath);
        return false;
    }
    bool ok = true;
    if (kind == Output::ManPage) {
        std::string keyboard;
        ok = ManKeyboardSection(keyboard);
        // The marker is a whole roff comment line including its line end. The inserted section
        // brings its own line end, so no blank line is left behind. Replace stands before "&& ok"
        // so that a missing marker is reported even after an earlier error.
        ok = Replace(text, ".\\\"@KEYBOARD@\n", keyboard) && ok;
    } else {
        const std::string path(templatePath);
        // Keeps the slash in the folder: "docs/manual.html" gives "docs/". A path without a slash
        // gives an empty folder, so the images are looked up in the current directory.
        const size_t slash = path.rfind('/');
        // The images come first, so the search covers just the template's own text and not the
        // sections added below. A failure here ends the run at once, while the later steps gather
        // their errors in ok.
        if (!EmbedImages(text, slash == std::string::npos ? "" : path.substr(0, slash + 1)))
            return false;
        std::string keyboard;
        ok = KeyboardSection(keyboard);
        ok = Replace(text, "<!--@KEYBOARD@-->", keyboard) && ok;
        ok = Replace(text, "<!--@KEYPADS@-->", KeypadSection()) && ok;
        ok = Replace(text, "<!--@EXPRESSIONS@-->", ExpressionsSection()) && ok;
    }
    // The version the About window shows.
    ok = Replace(text, "@VERSION@", kProductVersionText) && ok;
    return ok;
}

// Returns 0 when the file matches, 1 when it is unreadable or differs, and 2 when the wanted text
// itself could not be made, so a caller can tell a stale file from a broken template.
int Check(Output kind, const char* templatePath, const char* path) {
    std::string wanted;
    if (!Make(kind, templatePath, wanted)) return 2;
    std::string actual;
    if (!ReadFile(path, actual)) {
        std::fprintf(stderr, "numbrix_manual: cannot read %s\n", path);
        return 1;
    }
    // This comparison of the whole contents decides the result. The loop below just looks for a
    // line to show.
    if (actual == wanted) return 0;
    std::istringstream a(actual), w(wanted);
    std::string la, lw;
    int line = 1;
    while (true) {
        // Both lines are read before either result is tested, which keeps the two texts in step.
        const bool moreA = static_cast<bool>(std::getline(a, la));
        const bool moreW = static_cast<bool>(std::getline(w, lw));
        // Both texts can end without a differing line, for example when just one has a line end
        // after its last line. The file still counts as different, and only the hint below is
        // printed.
        if (!moreA && !moreW) break;
        if (!moreA || !moreW || la != lw) {
            std::fprintf(stderr, "%s:%d differs from the key tables and the template:\n", path,
                         line);
            std::fprintf(stderr, "  file:   %s\n  wanted: %s\n", moreA ? la.c_str() : "(end)",
                         moreW ? lw.c_str() : "(end)");
            // Stops at the first difference, because one inserted line would make most lines after
            // it differ too.
            break;
        }
        ++line;
    }
    std::fprintf(stderr, "Refresh it with: cmake --build <build folder> --target update-manual\n");
    return 1;
}

int Write(Output kind, const char* templatePath, const char* outputPath) {
    std::string text;
    // The text is made in full before the output is opened, so an error in the template or the
    // tables leaves an existing file as it was.
    if (!Make(kind, templatePath, text)) return 1;
    std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing writes out what is still buffered, so the test after it also catches an error that
    // shows up only then, such as a full disk.
    out.close();
    if (!out) {
        std::fprintf(stderr, "numbrix_manual: cannot write %s\n", outputPath);
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace nbx

int main(int argc, char** argv) {
    using nbx::Output;
    // Stays empty when there are no arguments, which then leads to the usage text.
    const std::string first = argc > 1 ? argv[1] : "";
    const Output kind =
        first == "--man" || first == "--check-man" ? Output::ManPage : Output::Manual;
    if (argc == 4 && (first == "--check" || first == "--check-man"))
        return nbx::Check(kind, argv[2], argv[3]);
    if (argc == 4 && first == "--man") return nbx::Write(kind, argv[2], argv[3]);
    // A first argument that starts with "--" is not taken as a template path, so a mistyped
    // option, or "--man" with one path missing, gives the usage text and doesn't write a file.
    if (argc == 3 && first.rfind("--", 0) != 0) return nbx::Write(kind, argv[1], argv[2]);
    std::fprintf(stderr,
                 "usage: numbrix_manual TEMPLATE OUTPUT\n"
                 "       numbrix_manual --check TEMPLATE FILE\n"
                 "       numbrix_manual --man TEMPLATE OUTPUT\n"
                 "       numbrix_manual --check-man TEMPLATE FILE\n");
    return 2;
}
