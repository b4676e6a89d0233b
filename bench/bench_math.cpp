// The matrix functions side by side with OpenBLAS and its LAPACK in the same process: every
// iteration times a call of ours and then the same work done by OpenBLAS, on the same data, so
// both see the same machine state. Counters, each the median over the calls: the time of each
// side (ours_ms, blas_ms), GFLOP/s of each (textbook flop counts: 2n³ for a product and an
// inverse, 2n³/3 for a factorisation), and ratio = our time / theirs; for the product also the
// limit measured beside it and its share of that limit.
// BM_Limit measures what the machine can do at most with a multiply and a separate add (no
// FMA, which the matrix functions may not use), per core and with every core busy.
//
// Each benchmark runs on one core (/threads:1: our pool and OpenBLAS both held to one thread)
// and on all (/threads:0: ours one thread per core the process is given, OpenBLAS its default,
// which follows the affinity mask too); bench/math_table.py turns the JSON output into the
// table of bench/README.md.
#include <benchmark/benchmark.h>
#include <cblas.h>
#include <immintrin.h>
#include <lapacke.h>

#include <algorithm>
#include <atomic>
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

// From this size on a figure is one call of each side, not a median: a 10000 × 10000 call
// takes seconds even on all cores.
constexpr int kOnceFrom = 10000;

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

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 == 1 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The limit loop on the threads the calling side would use, all released at once once every
// one has started: the sum of their rates in FLOP/s, each over its own loop (starting the
// threads one after another took longer than a short loop, and the rate of the whole came
// out below what the cores do). On one core the calling thread alone.
double LimitRateNow(bool oneCore, bool wide) {
    constexpr long kRounds = 1L << 21;
    const int threads = oneCore ? 1 : nbx::WorkerCount();
    const double flops = kLimitFlopsPerRound * (wide ? 8 : 4) * kRounds;
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<double> seconds(threads);
    const auto run = [&](int t) {
        ready.fetch_add(1);
        while (!go.load()) {
        }
        seconds[t] = Seconds(
            [&] { benchmark::DoNotOptimize(wide ? LimitAvx512(kRounds) : LimitAvx(kRounds)); });
    };
    std::vector<std::thread> others;
    for (int t = 1; t < threads; ++t) others.emplace_back(run, t);
    while (ready.load() < threads - 1) {
    }
    go.store(true);
    run(0);
    for (std::thread& t : others) t.join();
    double rate = 0;
    for (double s : seconds) rate += flops / s;
    return rate;
}

// Alternates ours and theirs; prepare() restores the inputs outside the timed part. Every
// figure is the median over the iterations: one slow call (this machine's speed drifts by a
// third within seconds, and other work comes and goes) must not move it. With withLimit a
// short run of the limit loop, on as many threads as our side used, follows each pair, so
// that the share of the limit (of_limit) compares rates taken moments apart.
template <class Prepare, class Ours, class Theirs>
void Compare(benchmark::State& state, double flops, Prepare prepare, Ours ours, Theirs theirs,
             bool withLimit = false) {
    UseThreads(state);
    const bool wide = __builtin_cpu_supports("avx512f");
    const bool oneCore = state.range(1) == 1;
    std::vector<double> oursTimes, theirsTimes, limitRates;
    for (auto _ : state) {
        prepare();
        LetOtherThreadsSleep(state);
        const double a = Seconds(ours);
        prepare();
        LetOtherThreadsSleep(state);
        const double b = Seconds(theirs);
        oursTimes.push_back(a);
        theirsTimes.push_back(b);
        if (withLimit) {
            LetOtherThreadsSleep(state);
            limitRates.push_back(LimitRateNow(oneCore, wide));
        }
        state.SetIterationTime(a);
    }
    const double oursMedian = Median(oursTimes);
    const double theirsMedian = Median(theirsTimes);
    if (withLimit) {
        const double limitRate = Median(limitRates);
        state.counters["limit_GFLOPs"] = limitRate * 1e-9;
        state.counters["of_limit"] = flops / oursMedian / limitRate;
    }
    state.counters["ours_ms"] = oursMedian * 1e3;
    state.counters["blas_ms"] = theirsMedian * 1e3;
    state.counters["ours_GFLOPs"] = flops / oursMedian * 1e-9;
    state.counters["blas_GFLOPs"] = flops / theirsMedian * 1e-9;
    state.counters["ratio"] = oursMedian / theirsMedian;
    state.counters["threads"] = oneCore ? 1 : nbx::WorkerCount();
    if (state.range(0) >= kOnceFrom) state.SetLabel("once");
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
    // Every core the process is given (its mask and quota), as our pool takes them.
    const int threads = state.range(1) == 1 ? 1 : nbx::WorkerCount();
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

// A fixed number of calls for each size, so that every figure is a median of as many.
int CallsFor(int n) {
    return n >= kOnceFrom ? 1 : n >= 4000 ? 3 : n >= 1000 ? 7 : 15;
}

// Each size its own benchmark with a fixed number of calls, on one core up to 4000 and on every
// core from 500 (small arrays stay on one thread in ours), 10000 once.
void RegisterMatrixFunctions() {
    const struct {
        const char* name;
        void (*fn)(benchmark::State&);
    } functions[] = {{"BM_MatrixProduct", BM_MatrixProduct},
                     {"BM_Invert", BM_Invert},
                     {"BM_Solve", BM_Solve},
                     {"BM_Determinant", BM_Determinant}};
    const struct {
        int threads;
        std::vector<int> sizes;
    } runs[] = {{1, {100, 300, 500, 1000, 2000, 4000}}, {0, {500, 1000, 2000, 4000, 10000}}};
    for (const auto& run : runs) {
        for (const auto& f : functions) {
            for (int n : run.sizes) {
                benchmark::RegisterBenchmark(f.name, f.fn)
                    ->Args({n, run.threads})
                    ->ArgNames({"n", "threads"})
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(CallsFor(n));
            }
        }
    }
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

int main(int argc, char** argv) {
    RegisterMatrixFunctions();
    benchmark::Initialize(&argc, argv);
    std::printf("OpenBLAS kernel: %s (%s), %d threads by default\n", openblas_get_corename(),
                openblas_get_config(), defaultBlasThreads);
    std::printf("Numbrix kernels: %s, %d threads\n", nbx::ActiveKernelsName(), nbx::WorkerCount());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
