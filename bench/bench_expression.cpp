// A typed expression of about 100 tokens: its compilation alone, compilation and run through the
// engine's keys (what the expression line, a paste and numbrix-cli do), and beside them the same
// calculation typed as keys straight into the engine, the path it cannot beat.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/expression.h"
#include "numtext/number_format.h"
#include "properties/factory_database.h"
#include "properties/property_database.h"
#include "unit/support/idle_engine_shell.h"

namespace nbx {
namespace {

// sin ( 0.5 ) * 2 + ( 3 - 1 ) ^ 2 / 4 - ... 1: 103 tokens.
std::string HundredTokens() {
    std::string text;
    for (int i = 0; i < 6; ++i) text += "sin(0.5)*2+(3-1)^2/4-";
    return text + "1";
}

struct Calculator {
    Calculator() {
        static const bool built = [] {
            AddFactoryContents(Database());
            return true;
        }();
        (void)built;
        engine.Attach(&view, &dialogs, &clock);
        engine.SetNumberMode(kDecimal, 10);
        engine.AllClear();
    }
    testing::IdleEngineView view;
    testing::CancelledEngineDialogs dialogs;
    testing::StillEngineClock clock;
    Engine engine;
};

void BM_CompileExpression(benchmark::State& state) {
    const std::string text = HundredTokens();
    for (auto _ : state) {
        CompiledExpression compiled = CompileExpression(text, kDecimal, 10);
        benchmark::DoNotOptimize(compiled.steps.data());
    }
}
BENCHMARK(BM_CompileExpression);

void BM_CompileAndRunExpression(benchmark::State& state) {
    Calculator c;
    const std::string text = HundredTokens();
    if (const Engine::ExpressionResult first = c.engine.Evaluate(text); !first.ok) {
        state.SkipWithError(first.error.c_str());
        return;
    }
    for (auto _ : state) {
        const Engine::ExpressionResult result = c.engine.Evaluate(text);
        benchmark::DoNotOptimize(result.value);
    }
}
BENCHMARK(BM_CompileAndRunExpression);

// The same keys pressed on the engine itself, from All Clear.
void BM_SameKeysTyped(benchmark::State& state) {
    Calculator c;
    const CompiledExpression compiled = CompileExpression(HundredTokens(), kDecimal, 10);
    std::vector<int> keys;
    for (const ExpressionStep& step : compiled.steps) keys.push_back(step.command);
    for (auto _ : state) {
        c.engine.Execute(kCmdAllClear);
        for (const int key : keys) c.engine.Execute(key);
        benchmark::DoNotOptimize(c.engine.Stack().Level(0)[0]);
    }
}
BENCHMARK(BM_SameKeysTyped);

}  // namespace
}  // namespace nbx

BENCHMARK_MAIN();
