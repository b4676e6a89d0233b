// Throughput of the dispatcher on realistic key sequences, and the cost of one paint of the
// display, on the headless back-end with a calculator started exactly as the program starts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/calculator.h"
#include "app/main_window.h"
#include "display/display_window.h"
#include "display/tape_panel.h"
#include "engine/commands.h"
#include "engine/tape.h"
#include "engine/value_stack.h"
#include "math/worker_pool.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/headless/headless_platform.h"
#include "platform/settings_store.h"

namespace nbx {
namespace {

// A started calculator in a throw-away settings folder and working directory.
class Session {
public:
    Session() {
        dir_ = std::filesystem::temp_directory_path() / ("nbx-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        setenv("XDG_DATA_HOME", dir_.c_str(), 1);
        SetSettingsFolderForTesting("");
        if (chdir(dir_.c_str()) != 0) std::abort();
        main = application.Start();
        calc = application.TheCalculator();
    }
    ~Session() {
        platform.CloseWindow(main);
        CloseSettingsKey();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    HeadlessPlatform platform;
    HeadlessDialogPlatform dialogs{platform};
    Application application{platform, dialogs};
    Window* main = nullptr;
    Calculator* calc = nullptr;

private:
    std::filesystem::path dir_;
};

int CommandOf(char c) {
    switch (c) {
        case 's':
            return kCmdSine;
        case 'q':
            return kCmdSquareRoot;
        case 'l':
            return kCmdNaturalLog;
        case 't':
            return kCmdArcTangent;
        case '(':
            return kCmdLeftParen;
        case ')':
            return kCmdRightParen;
        case 'c':
            return kCmdAllClear;
        default:
            return static_cast<unsigned char>(c);
    }
}

// Digits, operators, functions and parentheses as a user types them.
std::vector<int> Sequence() {
    const std::string keys = "12.5+3*4-7/2=s q 2*(3+4)=l 9-8.25*3=c 1+2+3+4+5=(6-2)*(1+1)=";
    std::vector<int> out;
    for (char c : keys)
        if (c != ' ') out.push_back(CommandOf(c));
    return out;
}

void BM_ExecuteCommand(benchmark::State& state) {
    Session s;
    // As the options sheet applies a precedence: the keypads learn it with the number mode.
    s.calc->GetEngine().SetPrecedence(
        static_cast<PrecedenceMode>(static_cast<int32_t>(state.range(0))));
    s.calc->GetEngine().SetNumberMode(s.calc->GetEngine().NumberMode(), s.calc->GetEngine().Base());
    // What the view adds to every key, step by step: 0 nothing (the status line switched off;
    // the engine writes the tape whatever is shown), 1 the status line (the program as it
    // starts), 2 and the tape's panel shown. The costs are the differences.
    const int64_t view = state.range(1);
    if (view == 0) {
        s.calc->View().statusLine = 0;
        s.calc->Layout(kSizeRestored, 0, 0);
    }
    if (view == 2) s.calc->ShowTape(true);
    const std::vector<int> seq = Sequence();
    size_t commands = 0;
    for (auto _ : state) {
        for (int c : seq) s.calc->ExecuteCommand(c, 0);
        commands += seq.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(commands));
    const char* precedence = state.range(0) == 0   ? "As Entered"
                             : state.range(0) == 1 ? "Algebraic"
                                                   : "RPN";
    const char* views[] = {", bare", ", status line", ", status line and tape panel"};
    state.SetLabel(std::string(precedence) + views[view]);
}
BENCHMARK(BM_ExecuteCommand)->ArgsProduct({{0, 1, 2}, {0, 1, 2}});

// Paints the window once an iteration and counts the draw calls of a paint.
void PaintRepeatedly(benchmark::State& state, HeadlessPlatform& platform, Window* w) {
    size_t calls = 0;
    for (auto _ : state) {
        calls = platform.Paint(w).size();
        benchmark::DoNotOptimize(calls);
    }
    state.counters["draw_calls"] = static_cast<double>(calls);
}

void BM_PaintDisplay(benchmark::State& state) {
    Session s;
    // The display is given one level of its own: 16 levels of 10000 x 10000 would not fit
    // in memory, and painting reads only the level shown.
    const int32_t side = static_cast<int32_t>(state.range(0));
    std::vector<double> level(static_cast<size_t>(side) * static_cast<size_t>(side), 1.25);
    const int32_t dims[kDimensionCount] = {side, side, 1, 1, 1, 1, 1, 1, 1, 1};
    s.calc->Display().SetArrayDimensions(dims, 2);
    s.calc->GetEngine().GetReadout().ShowLevel(level.data(), dims);
    s.calc->GetEngine().Refresh();
    PaintRepeatedly(state, s.platform, s.calc->Display().window());
    s.calc->GetEngine().ShowTop();
}
BENCHMARK(BM_PaintDisplay)->Arg(1)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One paint of the tape's panel holding 10 or a full tape's lines: only the lines in view are
// drawn, so the time must not grow with the tape.
void BM_PaintTapePanel(benchmark::State& state) {
    Session s;
    s.calc->ShowTape(true);
    for (int i = 0; i < state.range(0); ++i) {
        s.calc->GetEngine().HistoryTape().Add("2 + 3 \xD7 4 = " + std::to_string(i));
    }
    s.calc->UpdateView();
    PaintRepeatedly(state, s.platform, s.calc->Panel().window());
}
BENCHMARK(BM_PaintTapePanel)->Arg(10)->Arg(kTapeLines)->Unit(benchmark::kMicrosecond);

// What the start spends on a full tape file: 1,000 lines, each with its exact value, as Save
// writes them (the file is read whether or not the panel shows).
void BM_LoadFullTape(benchmark::State& state) {
    std::string text;
    char line[96];
    for (int i = 1; i <= kTapeLines; ++i) {
        std::snprintf(line, sizeof line, "%d + 3 \xC3\x97 4 = %d\t%a\n", i, i + 12,
                      static_cast<double>(i + 12));
        text += line;
    }
    Tape tape;
    for (auto _ : state) {
        tape.LoadText(text);
        benchmark::DoNotOptimize(tape.Count());
    }
    state.counters["lines"] = tape.Count();
}
BENCHMARK(BM_LoadFullTape)->Unit(benchmark::kMicrosecond);

// A cell-by-cell key on one square array of side x side cells, as the program runs it: the
// key through the calculator's ExecuteCommand and Engine::Execute, on one thread (threads 1)
// or on the cores the system gives (0). kind 0 is "+" and "=" on cells of 0 (the push copies
// the cells, then each is added to its copy, the same work every time), 1 the sine key (an angle
// function, with the unit), 2 the square root (a plain unary key), 3 the arc tangent.
void BM_CellLoop(benchmark::State& state) {
    Session s;
    const int side = static_cast<int>(state.range(0));
    SetWorkerCount(static_cast<int>(state.range(2)));
    const int dims[2] = {side, side};
    if (!s.calc->GetEngine().SetDimensions(dims, 2)) {
        state.SkipWithError("no memory for the array");
        return;
    }
    s.calc->GetEngine().ShowTop();
    static const char* const kKeys[] = {"+=", "s", "q", "t"};
    static const char* const kNames[] = {"plus and equals", "sine", "square root", "arc tangent"};
    const int64_t kind = state.range(1);
    // The sum of zeros stays 0, the same work every time; the functions start from an
    // ordinary value (the sine of 0 is its quickest case).
    for (const char* k = kind == 0 ? "0=" : "0.5="; *k != '\0'; ++k)
        s.calc->ExecuteCommand(CommandOf(*k), 0);
    const char* keys = kKeys[kind];
    for (auto _ : state) {
        for (const char* k = keys; *k != '\0'; ++k) s.calc->ExecuteCommand(CommandOf(*k), 0);
        benchmark::DoNotOptimize(s.calc->GetEngine().Stack().Level(0)[0]);
    }
    state.SetItemsProcessed(state.iterations() * s.calc->GetEngine().Stack().CellCount());
    state.SetLabel(kNames[kind]);
    SetWorkerCount(0);
    const int one[2] = {1, 1};
    s.calc->GetEngine().SetDimensions(one, 2);
    s.calc->GetEngine().ShowTop();
}
BENCHMARK(BM_CellLoop)
    ->ArgsProduct({{256, 362, 512, 1000, 2000}, {0, 1, 2, 3}, {1, 0}})
    ->ArgNames({"side", "kind", "threads"})
    ->Unit(benchmark::kMicrosecond);

// The keys "2+1=", then "*4=", then the sine key typed on a 10000 x 10000 array, as a user
// types them: the entry written into every cell, the push, the add or the multiply; the sine
// of every cell. Once each. threads as above.
void BM_TenThousandSquare(benchmark::State& state) {
    Session s;
    SetWorkerCount(static_cast<int>(state.range(1)));
    const int dims[2] = {10000, 10000};
    const auto start = std::chrono::steady_clock::now();
    if (!s.calc->GetEngine().SetDimensions(dims, 2)) {
        state.SkipWithError("no memory for the array");
        return;
    }
    // Not part of the keys' time, but where the first level's memory is paid for.
    state.counters["resize_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    s.calc->GetEngine().ShowTop();
    static const char* const kKeys[] = {"2+1=", "*4=", "s"};
    const char* keys = kKeys[state.range(0)];
    // The sine of 0 is the function's quickest case: its cells get an ordinary angle first,
    // outside the time.
    if (state.range(0) == 2) {
        for (const char* k = "1.234="; *k != '\0'; ++k) s.calc->ExecuteCommand(CommandOf(*k), 0);
    }
    for (auto _ : state) {
        for (const char* k = keys; *k != '\0'; ++k) s.calc->ExecuteCommand(CommandOf(*k), 0);
        benchmark::DoNotOptimize(s.calc->GetEngine().Stack().Level(0)[0]);
    }
    state.SetLabel(keys);
    SetWorkerCount(0);
    const int one[2] = {1, 1};
    s.calc->GetEngine().SetDimensions(one, 2);
    s.calc->GetEngine().ShowTop();
}
BENCHMARK(BM_TenThousandSquare)
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->ArgNames({"keys", "threads"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nbx

BENCHMARK_MAIN();
