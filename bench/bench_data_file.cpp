// Saving and loading the calculation data file against the disk itself: the same bytes written
// and flushed with write and fsync (what dd conv=fsync does) in the same folder, beside each
// save. Figures are bytes a second. The folder is NBX_BENCH_FOLDER, else the current one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/value_stack.h"

namespace {

std::string Folder() {
    const char* folder = std::getenv("NBX_BENCH_FOLDER");
    return folder && *folder ? folder : ".";
}

// An array of `cells` cells, each a different value.
void Fill(nbx::ValueStack& s, int64_t cells) {
    const int dims[2] = {static_cast<int>(cells / 1000), 1000};
    if (!s.SetDimensions(dims, 2)) std::abort();
    for (int32_t c = 0; c < s.CellCount(); ++c) s.SetCell(0, c, c * 0.25);
}

void BM_SaveData(benchmark::State& state) {
    nbx::ValueStack s;
    Fill(s, state.range(0));
    const std::string path = Folder() + "/bench-save.dat";
    double mark = 0;
    for (auto _ : state) {
        // A new first cell each time: an unchanged file would be compared, not written.
        s.SetCell(0, 0, ++mark);
        if (!s.SaveData(path.c_str())) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * (40 + 8 * int64_t{s.CellCount()}));
    unlink(path.c_str());
}

// The disk's own rate for the same bytes: written from memory in one go and flushed.
void BM_WriteAndSync(benchmark::State& state) {
    nbx::ValueStack s;
    Fill(s, state.range(0));
    const std::string path = Folder() + "/bench-dd.dat";
    const size_t bytes = 8 * static_cast<size_t>(s.CellCount());
    for (auto _ : state) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        size_t done = 0;
        const auto* data = reinterpret_cast<const char*>(s.Level(0));
        while (fd >= 0 && done < bytes) {
            const ssize_t n = write(fd, data + done, bytes - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        if (fd < 0 || done != bytes || fsync(fd) != 0) state.SkipWithError("write failed");
        if (fd >= 0) close(fd);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
    unlink(path.c_str());
}

void BM_LoadData(benchmark::State& state) {
    nbx::ValueStack s;
    Fill(s, state.range(0));
    const std::string path = Folder() + "/bench-load.dat";
    if (!s.SaveData(path.c_str())) std::abort();
    nbx::ValueStack t;
    for (auto _ : state) {
        if (!t.LoadData(path.c_str())) state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(state.iterations() * (40 + 8 * int64_t{s.CellCount()}));
    unlink(path.c_str());
}

// 8 MB, 100 MB, and 800 MB (a 10000 x 10000 array) once.
BENCHMARK(BM_SaveData)->Arg(1000000)->Arg(12500000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteAndSync)
    ->Arg(1000000)
    ->Arg(12500000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SaveData)->Arg(100000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteAndSync)
    ->Arg(100000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LoadData)->Arg(1000000)->Arg(12500000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
