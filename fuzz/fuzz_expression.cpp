// Typed expressions: arbitrary text in an arbitrary mode is computed or refused with a place in
// it, and changes nothing of the calculator; random well-formed expressions give, through the
// calculator's keys, what a plain evaluation of the same tree gives, to the display's 10 digits.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/expression.h"
#include "fuzz_check.h"
#include "numtext/number_format.h"
#include "properties/factory_database.h"
#include "properties/property_database.h"
#include "unit/support/idle_engine_shell.h"

namespace {

using namespace nbx;

class StillClock : public EngineClock {
public:
    ClockTime UtcTime() override { return {2024, 3, 2, 5, 12, 0, 0, 0}; }
    ClockTime LocalTime() override { return UtcTime(); }
};

// A random expression and its value, computed here with the C library alone. valid is false
// where the calculator's keys have a rule of their own (an error value, a power of 0), so that
// the two are only compared where both are plain arithmetic.
struct Generated {
    std::string text;
    double value = 0;
    bool valid = true;
    double largest = 0;  // the largest magnitude on the way: rounding follows it
};

// A value far enough from zero, for what it got on its way, that dividing by it does not
// magnify the last bits of rounding beyond the display's digits.
bool WellAway(const Generated& g) {
    return std::fabs(g.value) > 1e-3 * std::max(1.0, g.largest);
}

class Generator {
public:
    explicit Generator(FuzzedDataProvider& in) : in_(in) {}

    Generated Expression(int depth) {
        Generated g;
        const int kind = depth <= 0 ? 0 : in_.ConsumeIntegralInRange(0, 7);
        switch (kind) {
            case 0:
            default: {
                const int whole = in_.ConsumeIntegralInRange(0, 999);
                const int tenths = in_.ConsumeIntegralInRange(0, 9);
                g.text = std::to_string(whole);
                if (tenths) g.text += "." + std::to_string(tenths);
                g.value = whole + tenths / 10.0;
                break;
            }
            case 1:
            case 2:
            case 3: {
                static const char* const kOps[] = {"+", "-", "*", "/", "^"};
                const int op = in_.ConsumeIntegralInRange(0, 4);
                const Generated a = Expression(depth - 1);
                const Generated b = Expression(depth - 1);
                // Both operands in parentheses: the language's own precedence is the table
                // test's; here the arithmetic is.
                g.text = "(" + a.text + ")" + kOps[op] + "(" + b.text + ")";
                g.valid = a.valid && b.valid;
                switch (op) {
                    case 0:
                        g.value = a.value + b.value;
                        break;
                    case 1:
                        g.value = a.value - b.value;
                        break;
                    case 2:
                        g.value = a.value * b.value;
                        break;
                    case 3:
                        g.valid = g.valid && WellAway(b);
                        g.value = a.value / b.value;
                        break;
                    default:
                        g.valid = g.valid && a.value > 0 && WellAway(a) && std::fabs(b.value) < 50;
                        g.value = std::pow(a.value, b.value);
                        break;
                }
                g.largest =
                    std::max({a.largest, b.largest, std::fabs(a.value), std::fabs(b.value)});
                break;
            }
            case 4: {
                const Generated a = Expression(depth - 1);
                g.text = "-(" + a.text + ")";
                g.value = -a.value;
                g.valid = a.valid;
                g.largest = std::max(a.largest, std::fabs(a.value));
                break;
            }
            case 5:
            case 6: {
                static const char* const kFunctions[] = {"sqrt", "sqr", "ln",  "exp",
                                                         "sin",  "cos", "inv", "atan"};
                const int f = in_.ConsumeIntegralInRange(0, 7);
                const Generated a = Expression(depth - 1);
                g.text = std::string(kFunctions[f]) + "(" + a.text + ")";
                const double x = a.value;
                g.valid = a.valid;
                switch (f) {
                    case 0:
                        g.valid = g.valid && x >= 0;
                        g.value = std::sqrt(x);
                        break;
                    case 1:
                        g.value = x * x;
                        break;
                    case 2:
                        g.valid = g.valid && x > 0 && WellAway(a);
                        g.value = std::log(x);
                        break;
                    case 3:
                        g.valid = g.valid && std::fabs(x) < 50;
                        g.value = std::exp(x);
                        break;
                    case 4:
                        // Near a right angle the sine key snaps to 1.
                        g.valid = g.valid && std::fabs(x) < 1.5;
                        g.value = std::sin(x);
                        break;
                    case 5:
                        g.valid = g.valid && std::fabs(x) < 1.5;
                        g.value = std::cos(x);
                        break;
                    case 6:
                        g.valid = g.valid && WellAway(a);
                        g.value = 1 / x;
                        break;
                    default:
                        g.value = std::atan(x);
                        break;
                }
                g.largest = std::max(a.largest, std::fabs(x));
                break;
            }
            case 7: {
                const int n = in_.ConsumeIntegralInRange(0, 12);
                g.text = std::to_string(n) + "!";
                double product = 1;
                for (int k = 2; k <= n; ++k) product *= k;
                g.value = product;
                break;
            }
        }
        g.largest = std::max(g.largest, std::fabs(g.value));
        if (!std::isfinite(g.value) || std::fabs(g.value) > 1e100) g.valid = false;
        return g;
    }

private:
    FuzzedDataProvider& in_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool built = [] {
        AddFactoryContents(Database());
        return true;
    }();
    (void)built;
    FuzzedDataProvider in(data, size);
    testing::IdleEngineView view;
    testing::CancelledEngineDialogs dialogs;
    StillClock clock;
    Engine engine;
    engine.Attach(&view, &dialogs, &clock);
    engine.SetAngleUnit(engine.FindAngleUnit("radians"));
    engine.SetPrecedence(static_cast<PrecedenceMode>(in.ConsumeIntegralInRange(0, 2)));

    // Any text in any mode: computed, or refused at a place inside it (or just after it).
    constexpr NumberMode kModes[] = {kDecimal, kBinary, kOctal, kHexadecimal,
                                     kBaseN,   kAngle,  kTime,  kFinancial};
    engine.SetNumberMode(kModes[in.ConsumeIntegralInRange(0, 7)], in.ConsumeIntegralInRange(2, 36));
    engine.AllClear();
    engine.Execute(kCmdDigit7);
    engine.Execute(kCmdPlus);
    engine.Execute(kCmdDigit2);
    const int depth = engine.Stack().Depth();
    const EntryState state = engine.Entry().State();
    const int lines = engine.HistoryTape().Count();
    const std::string typed = engine.Entry().Text();
    const double top = engine.Stack().Level(depth)[0];
    const std::string text = in.ConsumeRandomLengthString(300);
    const Engine::ExpressionResult any = engine.Evaluate(text);
    if (!any.ok) {
        NBX_FUZZ_CHECK(!any.error.empty());
        NBX_FUZZ_CHECK(any.errorColumn <= std::min(text.size(), kExpressionMax) + 1);
    }
    // Nothing of the calculation under way moved.
    NBX_FUZZ_CHECK(engine.Entry().State() == state);
    NBX_FUZZ_CHECK(engine.Entry().Text() == typed);
    NBX_FUZZ_CHECK(engine.Stack().Depth() == depth);
    NBX_FUZZ_CHECK(engine.Stack().Level(depth)[0] == top);
    NBX_FUZZ_CHECK(engine.HistoryTape().Count() == lines);

    // A well-formed expression against the plain evaluation.
    engine.SetNumberMode(kDecimal, 10);
    // The Angle mode takes degrees.
    engine.SetAngleUnit(engine.FindAngleUnit("radians"));
    engine.AllClear();
    Generator generator(in);
    const Generated g = generator.Expression(in.ConsumeIntegralInRange(0, 5));
    const Engine::ExpressionResult result = engine.Evaluate(g.text);
    if (!result.ok) {
        NBX_FUZZ_CHECK(result.error.rfind("Expression nested too deeply", 0) == 0);
        return 0;
    }
    if (g.valid && std::isfinite(result.value)) {
        const double tolerance = 1e-10 * std::max(1.0, g.largest);
        if (std::fabs(result.value - g.value) > tolerance) {
            std::fprintf(stderr, "%s: the keys give %.17g, the evaluation %.17g\n", g.text.c_str(),
                         result.value, g.value);
            std::abort();
        }
    }
    return 0;
}
