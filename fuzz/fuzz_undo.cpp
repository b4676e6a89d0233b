// Random keys on the engine alone, interleaved with undo and redo: every redo right after an
// undo gives back the calculation as it was before the undo, bit for bit, and undoing every
// step at the end gives back the calculation the keys started from, bit for bit (unless the
// history had to let its oldest steps go).
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "engine/undo_history.h"
#include "fuzz_support.h"
#include "unit/engine/engine_driver.h"
#include "unit/support/engine_state.h"

namespace {

// A "default.dat" of columns x rows cells of small whole numbers.
std::string DataFile(FuzzedDataProvider& in, int32_t columns, int32_t rows) {
    std::string bytes(40, '\0');
    const int32_t dims[10] = {columns, rows, 1, 1, 1, 1, 1, 1, 1, 1};
    std::memcpy(bytes.data(), dims, sizeof dims);
    for (int32_t k = 0; k < columns * rows; ++k) {
        const double v = in.ConsumeIntegralInRange(-9, 9);
        bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    return bytes;
}

void Check(const nbx::testing::EngineState& now, const nbx::testing::EngineState& wanted,
           const char* when, int step) {
    const std::string difference = nbx::testing::EngineStateDifference(now, wanted);
    if (!difference.empty())
        std::fprintf(stderr, "step %d, %s: %s\n", step, when, difference.c_str());
    NBX_FUZZ_CHECK(difference.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    nbx::fuzz::ScratchFolder();
    nbx::fuzz::ForgetFiles();

    int32_t columns = 1, rows = 1;
    if (in.ConsumeBool()) {
        columns = in.ConsumeIntegralInRange(1, 6);
        rows = in.ConsumeIntegralInRange(1, 6);
    }
    nbx::fuzz::WriteBytes(nbx::fuzz::WorkFile("default.dat"), DataFile(in, columns, rows));
    const std::string dataFile = nbx::fuzz::WorkFile("default.dat");
    nbx::hardening::EngineHarness harness(dataFile.c_str());
    nbx::Engine& engine = harness.engine();
    engine.SetPrecedence(static_cast<nbx::PrecedenceMode>(in.ConsumeIntegralInRange(0, 2)));
    engine.SetNumberMode(in.ConsumeIntegralInRange(0, 8), in.ConsumeIntegralInRange(3, 36));

    const nbx::testing::EngineState start = nbx::testing::ReadEngineState(engine);
    // Fewer keys than the history keeps, so that nothing of it has to go.
    constexpr int kKeys = static_cast<int>(nbx::UndoHistory::kMaxSteps) - 10;
    for (int step = 0; step < kKeys && in.remaining_bytes() > 0; ++step) {
        const uint32_t kind = in.ConsumeIntegralInRange(0, 99);
        if (kind < 15) {
            const nbx::testing::EngineState before = nbx::testing::ReadEngineState(engine);
            const bool undone = engine.CanUndo();
            engine.Execute(nbx::kCmdUndo);
            if (undone && in.ConsumeBool()) {
                engine.Execute(nbx::kCmdRedo);
                Check(nbx::testing::ReadEngineState(engine), before, "undo and redo", step);
            } else if (!undone) {
                Check(nbx::testing::ReadEngineState(engine), before, "nothing to undo", step);
            }
        } else if (kind < 22) {
            engine.Execute(nbx::kCmdRedo);
        } else if (kind < 60) {
            using nbx::hardening::kCommonKeys;
            engine.Execute(
                kCommonKeys[in.ConsumeIntegralInRange<size_t>(0, std::size(kCommonKeys) - 1)]);
        } else {
            engine.Execute(in.ConsumeIntegralInRange<int>(nbx::kCmdFirst, nbx::kCmdLast));
        }
        const std::string fault = nbx::hardening::EngineFault(harness);
        if (!fault.empty()) std::fprintf(stderr, "step %d: %s\n", step, fault.c_str());
        NBX_FUZZ_CHECK(fault.empty());
    }
    while (engine.CanUndo()) engine.Execute(nbx::kCmdUndo);
    Check(nbx::testing::ReadEngineState(engine), start, "undoing every step", kKeys);
    return 0;
}
