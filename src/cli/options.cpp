// The options as a table: each names what it sets, so --help and the parser cannot disagree
// about which options exist.
#include "cli/options.h"

#include <charconv>
#include <string_view>

namespace nbx::cli {
namespace {

using Setter = void (*)(RunOptions&);

struct Flag {
    std::string_view name;
    Setter set;
};

constexpr Flag kFlags[] = {
    {"--keys", [](RunOptions&) {}},  // key text is the only form of input so far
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

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    RunOptions& o = parsed.options;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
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
            if (equals == std::string_view::npos) {
                if (i + 1 >= arguments.size()) {
                    parsed.error = "--base needs a number from 2 to 36";
                    return parsed;
                }
                value = arguments[++i];
            }
            int base = 0;
            const auto [end, failed] =
                std::from_chars(value.data(), value.data() + value.size(), base);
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

const char* HelpText() {
    return R"(Usage: numbrix-cli [OPTIONS] [INPUT...]

Each INPUT, or else each line of standard input, is one calculation, typed as keys on the
calculator's keyboard. One calculator serves the whole run: memories, statistics and the last
result carry over from one calculation to the next. Each calculation prints the display's
readout on a line of its own ("70", "3.5", "FF"); an array prints a line for each row, its
cells separated by tabs.

Input:
  --keys         INPUT is keys (the only form so far): a character is the key that types
                 it, so "30s=" is sin 30, "5+3=", and in Hex "FF" is two F digits; {Name}
                 is a key that is no plain character, named as the manual's keyboard table
                 names it: {Enter}, {Esc}, {Backspace}, {Delete}, {Shift+Delete}, {Alt+S},
                 {Ctrl+M}, {Num 7}. Spaces between keys are ignored. In As Entered and
                 Algebraic a calculation without a final "=" gets one.

Precedence:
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
                 window records it ("2 + 3 × 4 = 14"), each line as it is calculated; a file
                 there that is no history tape is left exactly as it is and said so. Without
                 --tape the tape is not touched.

  --help, -h     this text
  --version      the version

Exit status: 0 when every calculation was shown; 1 when one ended with the calculator's
message (printed on standard error: "numbrix-cli: Overflow Error") or the history tape could
not be saved; 2 when an input was not
understood or a key would open a window (what and where on standard error; nothing is
computed for that calculation).
)";
}

}  // namespace nbx::cli
