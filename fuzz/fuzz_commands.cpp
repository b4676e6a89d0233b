// Arbitrary sequences of commands, selections, pastes and clock ticks on the engine alone in a
// random number mode, precedence and array size; the engine's invariants are checked after
// every step.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "unit/engine/engine_driver.h"

namespace {

struct FuzzSource {
    FuzzedDataProvider& in;
    uint32_t Pick(uint32_t low, uint32_t high) { return in.ConsumeIntegralInRange(low, high); }
};

// A "default.dat" of columns x rows cells, so the calculator starts with that array.
std::string DataFile(FuzzedDataProvider& in, int32_t columns, int32_t rows) {
    std::string bytes(40, '\0');
    const int32_t dims[10] = {columns, rows, 1, 1, 1, 1, 1, 1, 1, 1};
    std::memcpy(bytes.data(), dims, sizeof dims);
    for (int32_t k = 0; k < columns * rows; ++k) {
        double v = 0;
        switch (in.ConsumeIntegralInRange(0, 3)) {
            case 0:
                v = in.ConsumeIntegralInRange(-1000, 1000);
                break;
            case 1:
                v = in.ConsumeFloatingPoint<double>();
                break;
            default:
                break;
        }
        bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    nbx::fuzz::ScratchFolder();
    nbx::fuzz::ForgetFiles();

    const int32_t mode = in.ConsumeIntegralInRange(0, 8);
    const int32_t base = in.ConsumeIntegralInRange(3, 36);
    const int32_t precedence = in.ConsumeIntegralInRange(0, 2);
    int32_t columns = 1, rows = 1;
    if (in.ConsumeBool()) {
        columns = in.ConsumeIntegralInRange(1, 20);
        rows = in.ConsumeIntegralInRange(1, 20);
    }
    nbx::fuzz::WriteBytes(nbx::fuzz::WorkFile("default.dat"), DataFile(in, columns, rows));

    const std::string dataFile = nbx::fuzz::WorkFile("default.dat");
    nbx::hardening::EngineHarness harness(dataFile.c_str());
    harness.engine().SetPrecedence(static_cast<nbx::PrecedenceMode>(precedence));
    harness.engine().SetNumberMode(mode, base);
    {
        const std::string fault = nbx::hardening::EngineFault(harness);
        if (!fault.empty()) std::fprintf(stderr, "after start-up: %s\n", fault.c_str());
        NBX_FUZZ_CHECK(fault.empty());
    }

    FuzzSource source{in};
    for (int step = 0; step < 4000 && in.remaining_bytes() > 0; ++step) {
        nbx::hardening::RandomStep(source, harness);
        if (harness.CloseRequested()) return 0;  // the Close command ended the program
        const std::string fault = nbx::hardening::EngineFault(harness);
        if (!fault.empty()) std::fprintf(stderr, "step %d: %s\n", step, fault.c_str());
        NBX_FUZZ_CHECK(fault.empty());
    }
    return 0;
}
