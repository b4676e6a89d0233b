// FormatNumber and ParseNumber per call, beside std::to_chars (shortest form) and strtod on
// the same values and texts; the ratios are printed at the end of the run. On a shared
// machine run with --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// so the ratios come from interleaved medians rather than runs minutes apart.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "numtext/number_format.h"
#include "numtext/number_parse.h"

namespace {

// Texts() makes one text per value, so both tables have this length. The timed loops wrap their
// index at the table's size, so a run of any length keeps cycling through the same mix.
constexpr size_t kCount = 8192;

// What a calculator shows: small integers, money, ratios, measured quantities, and doubles of
// every size and bit pattern.
const std::vector<double>& Values() {
    // Built on the first call and shared from then on: later callers get a reference to the same
    // vector, so formatter and to_chars walk the same values in the same order.
    static const std::vector<double> values = [] {
        // The fixed seed makes every run of a build draw the same values, so figures from separate
        // runs can be compared.
        std::mt19937_64 random(2024);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<double> v;
        v.reserve(kCount);
        while (v.size() < kCount) {
            double x = 0;
            // The kind follows from how many values are already stored: with 8 in the vector, 8 %
            // 6 = 2 picks a ratio. Any six consecutive values therefore hold one of each kind.
            switch (v.size() % 6) {
                case 0:
                    x = static_cast<double>(random() % 1000);
                    break;
                case 1:
                    x = static_cast<double>(random() % 10000000) / 100.0;
                    break;
                case 2:
                    x = static_cast<double>(1 + random() % 100) /
                        static_cast<double>(1 + random() % 100);
                    break;
                case 3:
                    // The exponent runs from -8 to 15. The cast to int comes before the
                    // subtraction because the remainder is unsigned and would wrap instead of
                    // going negative.
                    x = unit(random) * std::pow(10.0, static_cast<int>(random() % 24) - 8);
                    break;
                case 4: {
                    // The mask clears the sign and the lowest exponent bit, so the exponent field
                    // can never be all ones, which would mean infinity or NaN. Zero and subnormals
                    // remain possible.
                    const uint64_t bits = random() & 0x7FEFFFFFFFFFFFFFull;  // finite
                    std::memcpy(&x, &bits, sizeof x);
                    break;
                }
                default:
                    x = unit(random) * std::pow(10.0, static_cast<int>(random() % 600) - 300);
                    break;
            }
            // About one value in four is negated, whatever its kind; a zero drawn by the first
            // case can become -0.0.
            v.push_back(random() % 4 == 0 ? -x : x);
        }
        return v;
    }();
    return values;
}

// The texts both parsers read: the formatter's own (the plain format) and the shortest
// round-trip form, alternately.
const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        const std::vector<double>& values = Values();
        t.reserve(values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            char buffer[nbx::kNumberTextSize];
            // Even indices take the plain format and odd ones the shortest form. to_chars writes
            // no terminator, so the zero is stored at the end pointer it returns, which the string
            // constructor below needs.
            if (i % 2 == 0) {
                nbx::FormatPlain(buffer, values[i]);
            } else {
                *std::to_chars(buffer, buffer + sizeof buffer, values[i]).ptr = '\0';
            }
            t.emplace_back(buffer);
        }
        return t;
    }();
    return texts;
}

void BM_ToChars(benchmark::State& state) {
    const std::vector<double>& values = Values();
    char buffer[64];
    size_t i = 0;
    for (auto _ : state) {
        auto r = std::to_chars(buffer, buffer + sizeof buffer, values[i]);
        benchmark::DoNotOptimize(r.ptr);
        // Makes the compiler assume the buffer is read, so the characters must really be written
        // on every pass.
        benchmark::ClobberMemory();
        i = (i + 1) % values.size();
    }
    state.SetItemsProcessed(state.iterations());
}

// The registrations below fill this by position, so the order of the fields matters: {kDecimal, 2,
// 0, kFixed, 10, 0} means 2 digits, no commas and base 10.
struct Settings {
    int32_t numberMode, digits, commas, decimalFormat, base, signedBase;
};

// One body for every format. BENCHMARK_CAPTURE names each run "RunFormat/" plus its label, and
// RatioReporter finds the runs by that prefix.
void RunFormat(benchmark::State& state, Settings s) {
    const std::vector<double>& values = Values();
    char buffer[nbx::kNumberTextSize];
    size_t i = 0;
    for (auto _ : state) {
        nbx::FormatNumber(buffer, values[i], s.numberMode, s.digits, s.commas, s.decimalFormat,
                          s.base, s.signedBase);
        benchmark::DoNotOptimize(buffer);
        benchmark::ClobberMemory();
        i = (i + 1) % values.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_StrToD(benchmark::State& state) {
    const std::vector<std::string>& texts = Texts();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::strtod(texts[i].c_str(), nullptr));
        i = (i + 1) % texts.size();
    }
    state.SetItemsProcessed(state.iterations());
}

// Same texts, order and loop as BM_StrToD, so the two times differ only by the parser called.
void BM_ParseNumber(benchmark::State& state) {
    const std::vector<std::string>& texts = Texts();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(nbx::ParseNumber(texts[i].c_str(), nbx::kDecimal, 10));
        i = (i + 1) % texts.size();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ToChars);
BENCHMARK_CAPTURE(RunFormat, Plain, Settings{nbx::kDecimal, 10, 0, nbx::kNormal, 10, 0});
BENCHMARK_CAPTURE(RunFormat, Normal16, Settings{nbx::kDecimal, 16, 0, nbx::kNormal, 10, 0});
BENCHMARK_CAPTURE(RunFormat, Scientific15, Settings{nbx::kDecimal, 15, 0, nbx::kScientific, 10, 0});
BENCHMARK_CAPTURE(RunFormat, Engineering10,
                  Settings{nbx::kDecimal, 10, 0, nbx::kEngineering, 10, 0});
BENCHMARK_CAPTURE(RunFormat, Fixed2, Settings{nbx::kDecimal, 2, 0, nbx::kFixed, 10, 0});
BENCHMARK_CAPTURE(RunFormat, FinancialCommas,
                  Settings{nbx::kFinancial, 10, 1, nbx::kNormal, 10, 0});
BENCHMARK_CAPTURE(RunFormat, Hexadecimal, Settings{nbx::kHexadecimal, 10, 0, nbx::kNormal, 16, 0});
BENCHMARK_CAPTURE(RunFormat, Angle, Settings{nbx::kAngle, 10, 0, nbx::kNormal, 10, 0});
BENCHMARK(BM_StrToD);
BENCHMARK(BM_ParseNumber);

// Keeps each run's time per call so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // One time per benchmark: its median when repeated, else its run.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                // A median replaces whatever single run was stored under the name, and recording
                // the name in medians_ stops a later single run from overwriting it.
                nanoseconds_[run.run_name.str()] = run.GetAdjustedCPUTime();
                medians_.insert(run.run_name.str());
            } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 &&
                       medians_.count(run.run_name.str()) == 0) {
                nanoseconds_[run.run_name.str()] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Runs once all benchmarks are done, so the ratios don't depend on the order of registration.
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double toChars = Find("BM_ToChars");
        const double strtod = Find("BM_StrToD");
        std::printf("\nRatios per call (lower is faster):\n");
        for (const auto& [name, time] : nanoseconds_) {
            // A zero time means BM_ToChars did not run, for instance because a filter left it out;
            // the ratios are then skipped rather than divided by zero.
            if (name.rfind("RunFormat/", 0) == 0 && toChars > 0) {
                // Adding 10 skips "RunFormat/", so "RunFormat/Plain" prints as "Plain". Times of
                // 90 and 60 would give 1.50.
                std::printf("  %-28s / to_chars = %.2f\n", name.c_str() + 10, time / toChars);
            }
        }
        if (strtod > 0) {
            std::printf("  %-28s / strtod   = %.2f\n", "ParseNumber",
                        Find("BM_ParseNumber") / strtod);
        }
    }

private:
    // Returns 0 for a benchmark with no recorded time, which Finalize tests before dividing.
    double Find(const std::string& name) const {
        const auto it = nanoseconds_.find(name);
        return it == nanoseconds_.end() ? 0.0 : it->second;
    }
    // Ordered by name, so the ratios print alphabetically: Angle comes before Plain although it is
    // registered last.
    std::map<std::string, double> nanoseconds_;
    std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows, so anything left is a mistyped option and
    // ends the program before any timing.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Fills both tables before the first benchmark, so that none of them pays for building the
    // data.
    Values();
    Texts();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
