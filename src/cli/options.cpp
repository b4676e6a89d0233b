// The options as a table: each names what it sets, so --help and the parser cannot disagree
// about which options exist.
#include "cli/options.h"

#include <charconv>
#include <string_view>

#include "engine/expression.h"
#include "numtext/code_page.h"

namespace nbx::cli {
namespace {

using Setter = void (*)(RunOptions&);

// The setter is a plain function pointer, which a lambda without captures converts to; that lets
// the table be constexpr.
struct Flag {
    std::string_view name;
    Setter set;
};

// Options that share a field override one another in command-line order: "--deg --rad" leaves
// radians, and "--hex --base 12" leaves base 12.
constexpr Flag kFlags[] = {
    {"--keys", [](RunOptions& o) { o.keys = true; }},
    {"--as-entered", [](RunOptions& o) { o.precedence = kAsEntered; }},
    {"--algebraic", [](RunOptions& o) { o.precedence = kAlgebraic; }},
    {"--rpn", [](RunOptions& o) { o.precedence = kRpn; }},
    {"--deg", [](RunOptions& o) { o.angle = AngleUnit::kDegrees; }},
    {"--rad", [](RunOptions& o) { o.angle = AngleUnit::kRadians; }},
    {"--grad", [](RunOptions& o) { o.angle = AngleUnit::kGrads; }},
    {"--bin", [](RunOptions& o) { o.mode = kBinary; }},
    {"--oct", [](RunOptions& o) { o.mode = kOctal; }},
    {"--dec", [](RunOptions& o) { o.mode = kDecimal; }},
    {"--hex", [](RunOptions& o) { o.mode = kHexadecimal; }},
    {"--settings", [](RunOptions& o) { o.settings = true; }},
    {"--tape", [](RunOptions& o) { o.tape = true; }},
    {"--help", [](RunOptions& o) { o.help = true; }},
    {"-h", [](RunOptions& o) { o.help = true; }},
    {"--version", [](RunOptions& o) { o.version = true; }},
};

// The base modes the calculator has a mode of their own for.
void SetBase(RunOptions& o, int base) {
    // Bases 2, 8, 10 and 16 select the same modes as --bin, --oct, --dec and --hex and leave
    // o.base alone, since the session reads it just for kBaseN. Base 12 sets both kBaseN and the
    // number. The caller has checked the range.
    switch (base) {
        case 2:
            o.mode = kBinary;
            break;
        case 8:
            o.mode = kOctal;
            break;
        case 10:
            o.mode = kDecimal;
            break;
        case 16:
            o.mode = kHexadecimal;
            break;
        default:
            o.mode = kBaseN;
            o.base = base;
    }
}

}  // namespace

// Goes through the arguments once, left to right, and returns at the first one it cannot accept.
// Options set before that stay in the result, so callers must look at error before they use
// options.
ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    RunOptions& o = parsed.options;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        // An argument counts as an option when it starts with two dashes or is exactly "-h". So
        // "-5+2" and "-x" go to the inputs, while "--5" is taken for an option and needs a "--"
        // before it to be calculated.
        const std::string& a = arguments[i];
        // "-" alone and anything after "--" is a calculation ("-5+2" is one too).
        if (optionsEnded || a.size() < 2 || a[0] != '-' || (a[1] != '-' && a != "-h")) {
            o.inputs.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        std::string_view name = a;
        std::string_view value;
        const size_t equals = name.find('=');
        if (equals != std::string_view::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        if (name == "--base") {
            // The position of "=" decides, not an empty value: "--base=" fails the number check
            // below instead of swallowing the next argument.
            if (equals == std::string_view::npos) {
                if (i + 1 >= arguments.size()) {
                    parsed.error = "--base needs a number from 2 to 36";
                    return parsed;
                }
                // Moving i on here keeps the number from being read again as a calculation.
                value = arguments[++i];
            }
            int base = 0;
            const auto [end, failed] =
                std::from_chars(value.data(), value.data() + value.size(), base);
            // from_chars stops at the first character it cannot use, so end must have reached the
            // end of the value: "12x" parses as 12 yet is refused. An empty value and one too
            // large for int come back as errors, and 1 and 37 fail the range.
            if (failed != std::errc() || end != value.data() + value.size() || base < 2 ||
                base > 36) {
                parsed.error =
                    "--base needs a number from 2 to 36, not \"" + std::string(value) + "\"";
                return parsed;
            }
            SetBase(o, base);
            continue;
        }
        bool known = false;
        for (const Flag& f : kFlags) {
            // A flag takes no value, so "--deg=1" matches nothing and is reported as unknown.
            if (f.name == name && equals == std::string_view::npos) {
                f.set(o);
                known = true;
            }
        }
        if (!known) {
            parsed.error = "unknown option " + a + " (see numbrix-cli --help)";
            return parsed;
        }
    }
    return parsed;
}

namespace {

// The caller passes one sample role for each group; the default covers every role outside the two
// named ones, as RoleGroup does.
const char* RoleTitle(ExpressionRole role) {
    switch (role) {
        case ExpressionRole::Infix:
            return "Operators (two operands, also as functions: nCr(10,3)):";
        case ExpressionRole::Function:
            return "Functions (sin(30), or sin 30 as the tape writes it):";
        default:
            return "Values and the rest:";
    }
}

// Gives each role exactly one group, 0 to 2, so no table entry is listed under two titles, and a
// role added later falls into the last group.
int RoleGroup(ExpressionRole role) {
    return role == ExpressionRole::Infix ? 0 : role == ExpressionRole::Function ? 1 : 2;
}

// The names of the expression language, from its one table.
std::string NamesText() {
    std::string text;
    for (int group = 0; group < 3; ++group) {
        text += "\n";
        text += RoleTitle(group == 0   ? ExpressionRole::Infix
                          : group == 1 ? ExpressionRole::Function
                                       : ExpressionRole::Value);
        text += "\n";
        for (const ExpressionName& e : ExpressionNames()) {
            // The table is gone through once per group, which keeps its own order within a group.
            // Names without help text are left out.
            if (RoleGroup(e.role) != group || !e.help) continue;
            std::string spelled = Cp1252ToUtf8(e.name);
            if (!e.face.empty()) spelled += ", " + Cp1252ToUtf8(e.face);
            std::string line = "  " + spelled;
            // Columns count characters, not the bytes of UTF-8.
            const size_t shown = 2 + e.name.size() + (e.face.empty() ? 0 : 2 + e.face.size());
            // Pads to column 17: "sin" without a face takes 2 + 3 = 5, so 12 spaces follow. A
            // longer entry still gets one space. The lengths come from the Windows-1252 strings,
            // where a character is one byte.
            line.append(shown < 17 ? 17 - shown : 1, ' ');
            line += e.help;
            if (e.modes == kBaseModes) line += " (base modes)";
            text += line + "\n";
        }
    }
    return text;
}

}  // namespace

std::string HelpText() {
    // The option descriptions are written out by hand, so a change to kFlags needs one here too.
    // The degree sign stands as its UTF-8 bytes in an ordinary literal, because a raw string reads
    // no escapes; the compiler joins the three pieces.
    static const char* const kOptions = R"(Usage: numbrix-cli [OPTIONS] [INPUT...]

Each INPUT, or else each line of standard input, is one calculation: an expression such as
"(2+3*4)*5" or "sin(30)+2^10", or with --keys the keys typed on the calculator's keyboard. One
calculator serves the whole run: memories, statistics and the last result (ans) carry over
from one calculation to the next. Each calculation prints the display's readout on a line of
its own ("70", "3.5", "FF"); an array prints a line for each row, its cells separated by tabs.

Input:
  --keys         INPUT is keys: a character is the key that types it, so "30s=" is sin 30,
                 "5+3=", and in Hex "FF" is two F digits; {Name} is a key that is no plain
                 character, named as the manual's keyboard table names it: {Enter}, {Esc},
                 {Backspace}, {Delete}, {Shift+Delete}, {Alt+S}, {Ctrl+M}, {Num 7}. Spaces
                 between keys are ignored. In As Entered and Algebraic a calculation without
                 a final "=" gets one.

Precedence (of --keys; an expression always computes as written):
  --as-entered   operators act in the order typed
  --algebraic    powers before products before sums (the default)
  --rpn          Reverse Polish: "=" is Enter

Angles:
  --deg          degrees
  --rad          radians (the default)
  --grad         grads

Number mode:
  --bin  --oct  --dec  --hex
                 binary, octal, decimal (the default) or hexadecimal
  --base N       base N, from 2 to 36

Settings:
  --settings     start from the window's saved mode, precedence, angle unit, memories,
                 statistics and rates (~/.config/Ondrel/Numbrix/Mode) and the units and
                 constants of default.prp; nothing is written. Options given as well win.
  --tape         append each calculation to the window's history tape
                 (~/.local/share/Ondrel/Numbrix/tape.txt, or under $XDG_DATA_HOME), as the
                 window records it ("sin 30 = 0.5", an expression as typed), each line
                 as it is calculated; a file there that is no history tape is left exactly as
                 it is and said so. Without --tape the tape is not touched.

  --help, -h     this text
  --version      the version

Expressions: numbers are the mode's own (1.5e-3, 1,234.5; FF in Hex; 12)"
                                        "\xC2\xB0"
                                        R"(30'15" in
Angle, 1h 30m in Time). Operators bind as the calculator's Algebraic precedence has it: + and -
least, then * / and the other two-operand keys, then the sign, then ^ and root, right to left
(-2^2 is -4, 2^3^2 is 2^9). The expression is computed with the calculator's own keys, so its
result is the one they give. {name} is a constant of the database, in its property's base
unit ({c}, {Avogadro Constant}). A word that is a name wins over the digits of a base mode:
write 0ADD for a number that spells a name. A final "=" may follow.
)";
    static const char* const kStatus = R"(
Exit status: 0 when every calculation was shown; 1 when one ended with the calculator's
message (printed on standard error: "numbrix-cli: Overflow Error") or the history tape could
not be saved; 2 when an input was not understood (what and where on standard error:
"numbrix-cli: argument 1: Unknown name "sine" at 1") or a key would open a window; nothing is
computed for that calculation and the next one is still computed.
)";
    return kOptions + NamesText() + kStatus;
}

}  // namespace nbx::cli
