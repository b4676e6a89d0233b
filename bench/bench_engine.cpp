// Throughput of the dispatcher on realistic key sequences, and the cost of one paint of the
// display, on the headless back-end with a calculator started exactly as the program starts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/calculator.h"
#include "app/main_window.h"
#include "display/display_window.h"
#include "display/tape.h"
#include "engine/commands.h"
#include "engine/value_stack.h"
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
        SetPlatform(&platform);
        SetDialogPlatform(&dialogs);
        main = StartApplication();
        calc = theCalculator;
    }
    ~Session() {
        platform.CloseWindow(main);
        SetPlatform(nullptr);
        SetDialogPlatform(nullptr);
        CloseSettingsKey();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    HeadlessPlatform platform;
    HeadlessDialogPlatform dialogs{platform};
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
    s.calc->precedenceMode = static_cast<int32_t>(state.range(0));
    s.calc->SetNumberMode(s.calc->numberMode, s.calc->baseN);
    // Without its recorder the calculator writes no tape: the cost of the tape is the
    // difference.
    const bool tape = state.range(1) != 0;
    if (!tape) s.calc->tapeRecorder.reset();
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
    state.SetLabel(std::string(precedence) + (tape ? ", tape" : ", no tape"));
}
BENCHMARK(BM_ExecuteCommand)->ArgsProduct({{0, 1, 2}, {0, 1}});

void BM_PaintDisplay(benchmark::State& state) {
    Session s;
    // The display is given one level of its own: 16 levels of 10000 x 10000 would not fit
    // in memory, and painting reads only the level shown.
    const int32_t side = static_cast<int32_t>(state.range(0));
    std::vector<double> level(static_cast<size_t>(side) * static_cast<size_t>(side), 1.25);
    const int32_t dims[2] = {side, side};
    s.calc->display->SetArrayDimensions(dims, 2);
    s.calc->display->data = level.data();
    s.calc->Refresh();
    Window* w = s.calc->display->hwnd;
    size_t calls = 0;
    for (auto _ : state) {
        calls = s.platform.Paint(w).size();
        benchmark::DoNotOptimize(calls);
    }
    state.counters["draw_calls"] = static_cast<double>(calls);
    s.calc->ShowTop();
}
BENCHMARK(BM_PaintDisplay)->Arg(1)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nbx

BENCHMARK_MAIN();
