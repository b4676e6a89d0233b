// Merging a properties file at 10^4, 10^5 and 10^6 lines: every line looks its property or
// unit up by name, so the time per line must stay flat as the file grows (the fitted
// complexity printed at the end should read N). Two shapes: many properties with one unit
// each, and one property with a great many units.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "properties/properties_file.h"
#include "properties/property_database.h"

namespace {

enum Shape { kManyProperties, kManyUnits };

// A folder of its own for the generated files, removed at exit.
const std::string& Folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/nbx-bench-prp-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

// Writes (once) a file of about `lines` lines in the program's own format and returns its
// path: the marker, then P and U lines.
std::string FileOf(Shape shape, long lines) {
    static std::map<std::pair<int, long>, std::string> made;
    auto& path = made[{shape, lines}];
    if (!path.empty()) return path;
    nbx::PropertyDatabase db;
    char name[64];
    if (shape == kManyProperties) {
        // A P line and a U line per property.
        for (long i = 0; i < lines / 2; ++i) {
            std::snprintf(name, sizeof name, "quantity %ld\\alias %ld", i, i);
            db.AppendProperty(name)->AddUnit("unit", 1.0 + static_cast<double>(i % 97), 0);
        }
    } else {
        nbx::Property* p = db.AppendProperty("length\\distance");
        for (long i = 0; i + 1 < lines; ++i) {
            std::snprintf(name, sizeof name, "unit %ld", i);
            p->AddUnit(name, 1.0 + static_cast<double>(i % 89), 0);
        }
    }
    path = Folder() + "/" + std::to_string(shape) + "-" + std::to_string(lines) + ".prp";
    if (!nbx::SaveProperties(db, path.c_str())) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    return path;
}

void LoadFile(benchmark::State& state, Shape shape) {
    const long lines = state.range(0);
    const std::string path = FileOf(shape, lines);
    for (auto _ : state) {
        auto db = std::make_unique<nbx::PropertyDatabase>();
        const bool ok = nbx::LoadProperties(*db, path.c_str());
        benchmark::DoNotOptimize(ok);
        if (!ok || db->Count() == 0) state.SkipWithError("the file did not load");
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lines);
    state.SetComplexityN(lines);
}

void BM_LoadManyProperties(benchmark::State& state) {
    LoadFile(state, kManyProperties);
}
void BM_LoadManyUnits(benchmark::State& state) {
    LoadFile(state, kManyUnits);
}

BENCHMARK(BM_LoadManyProperties)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_LoadManyUnits)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
    return 0;
}
