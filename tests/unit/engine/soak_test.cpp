// A million random commands, selections, pastes and clock ticks through the engine: no fault,
// the engine's invariants after every step, and memory that stays level once warm.
#include <unistd.h>

#include <cstdio>
#include <random>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/commands.h"
#include "unit/engine/engine_driver.h"
#include "unit/platform/temp_folder.h"

#if defined(__SANITIZE_ADDRESS__)
#define NBX_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NBX_UNDER_ASAN 1
#endif
#endif

#ifdef NBX_UNDER_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace nbx {
namespace {

struct RandomSource {
    std::mt19937 generator;
    uint32_t Pick(uint32_t low, uint32_t high) {
        return std::uniform_int_distribution<uint32_t>(low, high)(generator);
    }
};

// The memory in use, in bytes: resident memory from /proc; under AddressSanitizer, whose
// quarantine keeps freed blocks resident, the bytes its allocator holds live instead.
long ResidentBytes() {
#ifdef NBX_UNDER_ASAN
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#endif
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    const int n = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return n == 2 ? resident * sysconf(_SC_PAGESIZE) : -1;
}

class SoakTest : public ::testing::Test {
protected:
    // Steps until count is reached; the Close command ends the engine, and a new one starts
    // from the data file it wrote. Returns false on the first fault.
    bool Run(RandomSource& source, long count) {
        for (long i = 0; i < count; ++i, ++steps) {
            hardening::RandomStep(source, harness);
            if (harness.RestartIfClosed()) ++restarts;
            const std::string fault = hardening::EngineFault(harness);
            if (!fault.empty()) {
                ADD_FAILURE() << "step " << steps << ": " << fault;
                return false;
            }
        }
        return true;
    }
    testing::TempFolder folder;
    const std::string dataFile = folder.Path() + "/default.dat";
    hardening::EngineHarness harness{dataFile.c_str()};
    long steps = 0;
    long restarts = 0;
};

TEST_F(SoakTest, MillionRandomCommandsWithoutFaultAndWithSteadyMemory) {
    RandomSource source{std::mt19937(20240601u)};
    constexpr long kWarmUp = 100000;
    constexpr long kTotal = 1000000;
    ASSERT_TRUE(Run(source, kWarmUp));
    const long before = ResidentBytes();
    ASSERT_GT(before, 0);
    ASSERT_TRUE(Run(source, kTotal - kWarmUp));
    const long after = ResidentBytes();
    // Arrays of up to 400 cells in 16 levels take 51 kB; a leak of even a few bytes a
    // command would pass 8 MB over 900000 commands.
    EXPECT_LT(after - before, 8L << 20) << "resident " << before << " -> " << after;
    EXPECT_EQ(steps, kTotal);
    // The Close command is among the random ones: the run went through many start-ups.
    EXPECT_GT(restarts, 10);
}

}  // namespace
}  // namespace nbx
