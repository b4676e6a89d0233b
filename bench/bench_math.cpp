// The matrix functions side by side with OpenBLAS and its LAPACK in the same process: every
// iteration times a call of ours and then the same work done by OpenBLAS, on the same data, so
// both see the same machine state. Counters: GFLOP/s of each (textbook flop counts: 2n³ for a
// product and an inverse, 2n³/3 for a factorisation), and ratio = our time / theirs.
// BM_Limit measures what the machine can do at most with a multiply and a separate add (no
// FMA, which the matrix functions may not use), per core and with every core busy.
//
// Each benchmark runs on one core (/threads:1: our pool and OpenBLAS both held to one thread)
// and on all (/threads:0: ours one thread per core, OpenBLAS its default).
#include <benchmark/benchmark.h>
#include <cblas.h>
#include <immintrin.h>
#include <lapacke.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "math/function_types.h"
#include "math/matrix_functions.h"
#include "math/matrix_kernels.h"
#include "math/worker_pool.h"

extern "C" char* openblas_get_corename(void);
extern "C" char* openblas_get_config(void);
extern "C" int openblas_get_num_threads(void);

namespace {

using Clock = std::chrono::steady_clock;

const int defaultBlasThreads = openblas_get_num_threads();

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

// range(1): 1 = one core, 0 = every core, for both sides.
void UseThreads(benchmark::State& state) {
    const bool one = state.range(1) == 1;
    nbx::SetWorkerCount(one ? 1 : 0);
    openblas_set_num_threads(one ? 1 : defaultBlasThreads);
}

template <class F>
double Seconds(F f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The machine's limit for separate multiplies and adds: independent chains that keep every
// multiplier and adder busy, as wide as the processor goes.
#pragma GCC push_options
#pragma GCC target("avx512f")
__attribute__((noinline)) double LimitAvx512(long rounds) {
    __m512d acc[12], x[12];
    __m512d m = _mm512_set1_pd(1.0 - 1e-12);
    for (int i = 0; i < 12; ++i) acc[i] = x[i] = _mm512_set1_pd(1.0 + (i + 1) * 1e-3);
    for (long r = 0; r < rounds; ++r) {
        // Without this the compiler takes the loop-invariant products out of the loop and only
        // the adds are left to measure.
        __asm__("" : "+v"(m));
#pragma GCC unroll 12
        for (int i = 0; i < 12; ++i) acc[i] = _mm512_add_pd(acc[i], _mm512_mul_pd(x[i], m));
    }
    __m512d sum = acc[0];
    for (int i = 1; i < 12; ++i) sum = _mm512_add_pd(sum, acc[i]);
    double lanes[8];
    _mm512_storeu_pd(lanes, sum);
    return lanes[0] + lanes[1] + lanes[2] + lanes[3] + lanes[4] + lanes[5] + lanes[6] + lanes[7];
}
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx")
__attribute__((noinline)) double LimitAvx(long rounds) {
    __m256d acc[12], x[12];
    __m256d m = _mm256_set1_pd(1.0 - 1e-12);
    for (int i = 0; i < 12; ++i) acc[i] = x[i] = _mm256_set1_pd(1.0 + (i + 1) * 1e-3);
    for (long r = 0; r < rounds; ++r) {
        __asm__("" : "+x"(m));
#pragma GCC unroll 12
        for (int i = 0; i < 12; ++i) acc[i] = _mm256_add_pd(acc[i], _mm256_mul_pd(x[i], m));
    }
    __m256d sum = acc[0];
    for (int i = 1; i < 12; ++i) sum = _mm256_add_pd(sum, acc[i]);
    double lanes[4];
    _mm256_storeu_pd(lanes, sum);
    return lanes[0] + lanes[1] + lanes[2] + lanes[3];
}
#pragma GCC pop_options

// One core's limit, with the widest vectors the processor has, in GFLOP/s over rounds.
double LimitSeconds(long rounds, bool wide) {
    return Seconds(
        [&] { benchmark::DoNotOptimize(wide ? LimitAvx512(rounds) : LimitAvx(rounds)); });
}
constexpr double kLimitFlopsPerRound = 12.0 * 2;  // times the lanes

// OpenBLAS's threads spin for 2^28 clock ticks (about 0.1 s here) after each call before
// they sleep, and ours spin briefly too: on every core, a call timed right after the other
// side's would share the cores with its spinning threads. Each side waits, untimed, until the
// other's threads are asleep, and both wait as long: after a pause the first call pays for
// waking the threads and the idle cores (0.3 ms for the wake alone here, and 1 … 3 ms in all
// for a product of 1000 × 1000), and a side timed after the shorter wait would be spared most
// of it.
void LetOtherThreadsSleep(benchmark::State& state) {
    if (state.range(1) != 1) std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

// Alternates ours and theirs; prepare() restores the inputs outside the timed part. On one
// core, with withLimit, a short run of the limit loop follows each pair, so that the share of
// the limit (of_limit) compares rates taken moments apart: this machine's speed drifts by a
// third within seconds.
template <class Prepare, class Ours, class Theirs>
void Compare(benchmark::State& state, double flops, Prepare prepare, Ours ours, Theirs theirs,
             bool withLimit = false) {
    UseThreads(state);
    const bool wide = __builtin_cpu_supports("avx512f");
    const bool limit = withLimit && state.range(1) == 1;
    constexpr long kLimitRounds = 1L << 20;
    double oursTotal = 0, theirsTotal = 0, limitTotal = 0;
    for (auto _ : state) {
        prepare();
        LetOtherThreadsSleep(state);
        const double a = Seconds(ours);
        prepare();
        LetOtherThreadsSleep(state);
        const double b = Seconds(theirs);
        oursTotal += a;
        theirsTotal += b;
        if (limit) limitTotal += LimitSeconds(kLimitRounds, wide);
        state.SetIterationTime(a);
    }
    const double runs = static_cast<double>(state.iterations());
    if (limit) {
        const double limitRate =
            kLimitFlopsPerRound * (wide ? 8 : 4) * kLimitRounds * runs / limitTotal;
        state.counters["limit_GFLOPs"] = limitRate * 1e-9;
        state.counters["of_limit"] = flops * runs / oursTotal / limitRate;
    }
    state.counters["ours_GFLOPs"] = flops * runs / oursTotal * 1e-9;
    state.counters["blas_GFLOPs"] = flops * runs / theirsTotal * 1e-9;
    state.counters["ratio"] = oursTotal / theirsTotal;
    nbx::SetWorkerCount(0);
    openblas_set_num_threads(defaultBlasThreads);
}

void BM_MatrixProduct(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<int> dims = Dims(n);
    const std::vector<double> left = RandomArray(n, 1), right = RandomArray(n, 2);
    std::vector<double> dest(left.size()), c(left.size());
    const double nd = n;
    Compare(
        state, 2 * nd * nd * nd, [&] { dest = left; },
        [&] { nbx::MatrixProduct(dest.data(), right.data(), dims.data()); },
        [&] {
            cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, n, n, n, 1.0, right.data(), n,
                        left.data(), n, 0.0, c.data(), n);
        },
        true);
}

// An array function of ours against a LAPACK routine on a copy of the same cells.
template <class Theirs>
void CompareUnary(benchmark::State& state, nbx::ArrayUnaryFn ours, double flops, Theirs theirs) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<int> dims = Dims(n);
    const std::vector<double> start = RandomArray(n, 1);
    std::vector<double> cells(start.size());
    std::vector<lapack_int> pivots(n);
    Compare(
        state, flops, [&] { cells = start; }, [&] { ours(cells.data(), dims.data()); },
        [&] { theirs(n, cells.data(), pivots.data()); });
}

void BM_Invert(benchmark::State& state) {
    const double n = static_cast<double>(state.range(0));
    CompareUnary(state, nbx::Invert, 2 * n * n * n, [](int m, double* a, lapack_int* ipiv) {
        LAPACKE_dgetrf(LAPACK_COL_MAJOR, m, m, a, m, ipiv);
        LAPACKE_dgetri(LAPACK_COL_MAJOR, m, a, m, ipiv);
    });
}

void BM_Solve(benchmark::State& state) {
    const double n = static_cast<double>(state.range(0));
    std::vector<double> b(static_cast<size_t>(n), 1.0);
    CompareUnary(state, nbx::Solve, 2 * n * n * n / 3 + 2 * n * n,
                 [&](int m, double* a, lapack_int* ipiv) {
                     // A fresh right-hand side each time: solving again with the last solution
                     // would grow it to infinity, and LAPACKE then returns before any work.
                     std::fill(b.begin(), b.end(), 1.0);
                     LAPACKE_dgesv(LAPACK_COL_MAJOR, m, 1, a, m, ipiv, b.data(), m);
                 });
}

void BM_Determinant(benchmark::State& state) {
    const double n = static_cast<double>(state.range(0));
    CompareUnary(state, nbx::Determinant, 2 * n * n * n / 3,
                 [](int m, double* a, lapack_int* ipiv) {
                     LAPACKE_dgetrf(LAPACK_COL_MAJOR, m, m, a, m, ipiv);
                 });
}

// range(0): vector width in bits; range(1): 1 = one core, 0 = every core at once.
void BM_Limit(benchmark::State& state) {
    const bool wide = state.range(0) == 512;
    if (wide && !__builtin_cpu_supports("avx512f")) {
        state.SkipWithError("no AVX-512");
        return;
    }
    const int threads =
        state.range(1) == 1 ? 1 : static_cast<int>(std::thread::hardware_concurrency());
    constexpr long kRounds = 20000000;
    const double flopsPerRound = 12.0 * 2 * (wide ? 8 : 4);
    for (auto _ : state) {
        std::vector<std::thread> others;
        std::vector<double> sink(threads);
        for (int t = 0; t < threads; ++t) {
            others.emplace_back(
                [&, t] { sink[t] = wide ? LimitAvx512(kRounds) : LimitAvx(kRounds); });
        }
        for (std::thread& t : others) t.join();
        benchmark::DoNotOptimize(sink.data());
    }
    state.counters["GFLOPs"] = benchmark::Counter(flopsPerRound * kRounds * threads * 1e-9,
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

void OneCore(benchmark::internal::Benchmark* b) {
    for (int n : {100, 300, 1000, 2000}) b->Args({n, 1});
    b->ArgNames({"n", "threads"})->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
}

// Every core only where the work is large (small arrays stay on one thread in ours), and a
// fixed number of runs: the timed part is ours, and on a busy machine OpenBLAS's threads, which
// spin while they wait for each other, can take many times as long.
void AllCores(benchmark::internal::Benchmark* b) {
    for (int n : {1000, 2000}) b->Args({n, 0});
    b->ArgNames({"n", "threads"})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
}

}  // namespace

BENCHMARK(BM_Limit)
    ->Args({256, 1})
    ->Args({512, 1})
    ->Args({256, 0})
    ->Args({512, 0})
    ->ArgNames({"bits", "threads"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrixProduct)->Apply(OneCore);
BENCHMARK(BM_Invert)->Apply(OneCore);
BENCHMARK(BM_Solve)->Apply(OneCore);
BENCHMARK(BM_Determinant)->Apply(OneCore);
BENCHMARK(BM_MatrixProduct)->Apply(AllCores);
BENCHMARK(BM_Invert)->Apply(AllCores);
BENCHMARK(BM_Solve)->Apply(AllCores);
BENCHMARK(BM_Determinant)->Apply(AllCores);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("OpenBLAS kernel: %s (%s), %d threads by default\n", openblas_get_corename(),
                openblas_get_config(), defaultBlasThreads);
    std::printf("Numbrix kernels: %s, %d threads\n", nbx::ActiveKernelsName(), nbx::WorkerCount());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
