// Speed of the matrix functions on n × n arrays. Flop counts are those of the textbook
// algorithms (2n³ for a product, 2n³/3 for a factorisation, 2n³ for an inverse), so the
// GFLOP/s figures compare directly with a BLAS or LAPACK run of the same size.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "math/function_types.h"
#include "math/matrix_functions.h"

namespace {

std::vector<double> RandomArray(int n, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> cells(static_cast<size_t>(n) * n);
    for (double& v : cells) v = value(rng);
    return cells;
}

std::vector<int> Dims(int n) {
    std::vector<int> dims(10, 1);
    dims[0] = dims[1] = n;
    return dims;
}

void Report(benchmark::State& state, double flops) {
    state.counters["GFLOP"] =
        benchmark::Counter(flops * 1e-9, benchmark::Counter::kIsIterationInvariantRate);
}

void RunUnary(benchmark::State& state, nbx::ArrayUnaryFn fn, double flops) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<int> dims = Dims(n);
    const std::vector<double> start = RandomArray(n, 1);
    std::vector<double> cells(start.size());
    for (auto _ : state) {
        state.PauseTiming();
        cells = start;
        state.ResumeTiming();
        fn(cells.data(), dims.data());
        benchmark::DoNotOptimize(cells.data());
    }
    Report(state, flops);
}

void BM_MatrixProduct(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<int> dims = Dims(n);
    const std::vector<double> left = RandomArray(n, 1);
    const std::vector<double> right = RandomArray(n, 2);
    std::vector<double> dest(left.size());
    for (auto _ : state) {
        state.PauseTiming();
        dest = left;
        state.ResumeTiming();
        nbx::MatrixProduct(dest.data(), right.data(), dims.data());
        benchmark::DoNotOptimize(dest.data());
    }
    const double nd = n;
    Report(state, 2 * nd * nd * nd);
}

void BM_Invert(benchmark::State& state) {
    const double n = static_cast<double>(state.range(0));
    RunUnary(state, nbx::Invert, 2 * n * n * n);
}

void BM_Solve(benchmark::State& state) {
    const double n = static_cast<double>(state.range(0));
    RunUnary(state, nbx::Solve, 2 * n * n * n / 3 + 2 * n * n);
}

void BM_Determinant(benchmark::State& state) {
    const double n = static_cast<double>(state.range(0));
    RunUnary(state, nbx::Determinant, 2 * n * n * n / 3);
}

}  // namespace

BENCHMARK(BM_MatrixProduct)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Invert)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Solve)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Determinant)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
