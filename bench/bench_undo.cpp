// The undo history on large arrays: what a cell operator and its undo and redo cost, and the
// resident memory the history takes as steps pile up, beside the budget it must stay within.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/undo_history.h"
#include "engine/value_stack.h"
#include "unit/support/idle_engine_shell.h"

namespace nbx {
namespace {

// The process's resident memory, in bytes.
size_t ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGE_SIZE));
}

struct ArrayEngine {
    explicit ArrayEngine(int columns, int rows) {
        engine.Attach(&view, &dialogs, &clock);
        const int dims[2] = {columns, rows};
        if (!engine.SetDimensions(dims, 2)) std::abort();
        engine.Execute(kCmdIndex);
    }
    Engine engine;
    testing::IdleEngineView view;
    testing::CancelledEngineDialogs dialogs;
    testing::StillEngineClock clock;
};

constexpr double kMiB = 1024.0 * 1024.0;

// A square on every cell, then its undo and redo: the undo and redo move whole levels, so
// they should cost next to nothing beside the key itself, which copies one level.
void BM_CellOperatorUndoRedo(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    ArrayEngine a(side, side);
    for (auto _ : state) {
        a.engine.Execute(kCmdSquareRoot);
        a.engine.Execute(kCmdUndo);
        a.engine.Execute(kCmdRedo);
        benchmark::DoNotOptimize(a.engine.Stack().Level(0)[0]);
    }
    state.counters["cells"] = static_cast<double>(side) * side;
    state.counters["kept_steps"] = a.engine.HistoryForTesting().UndoSteps();
}
BENCHMARK(BM_CellOperatorUndoRedo)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// Many cell operators in a row on an array of 8 MB a level: the history keeps what fits the
// budget and lets the oldest go; the resident memory it adds stays within the budget.
void BM_HistoryResidentMemory(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    double growth = 0;
    double held = 0;
    int steps = 0;
    for (auto _ : state) {
        ArrayEngine a(1000, 1000);
        const size_t before = ResidentBytes();
        for (int k = 0; k < keys; ++k) a.engine.Execute(k % 2 ? kCmdSquare : kCmdSquareRoot);
        const size_t after = ResidentBytes();
        growth = (static_cast<double>(after) - static_cast<double>(before)) / kMiB;
        held = static_cast<double>(a.engine.HistoryForTesting().Bytes()) / kMiB;
        steps = a.engine.HistoryForTesting().UndoSteps();
    }
    state.counters["rss_growth_MiB"] = growth;
    state.counters["history_MiB"] = held;
    state.counters["budget_MiB"] = static_cast<double>(UndoHistory::kBudgetBytes) / kMiB;
    state.counters["kept_steps"] = steps;
}
BENCHMARK(BM_HistoryResidentMemory)->Arg(4)->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace nbx

BENCHMARK_MAIN();
