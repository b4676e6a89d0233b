// Once a calculator is running, the keys of everyday arithmetic allocate nothing: every
// allocation on the way from a command to the window system is counted while they run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "app/calculator.h"
#include "display/tape_panel.h"
#include "engine/commands.h"
#include "engine/tape.h"
#include "unit/support/calculator_fixture.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

// The whole program's allocations go through these while the test runs.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// The nothrow forms too: under AddressSanitizer they would otherwise come from its own
// allocator and be freed by the deletes above, which it reports as a mismatch.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace nbx::testing {
namespace {

class AllocationTest : public CalculatorFixture {
protected:
    // Allocations made by running the commands of keys, after one run to warm up (texts
    // grow to their longest once).
    long AllocationsOf(const std::string& keys) {
        Keys(keys);
        allocations = 0;
        counting = true;
        for (int i = 0; i < 20; ++i) Keys(keys);
        counting = false;
        return allocations;
    }
};

TEST_F(AllocationTest, EverydayKeysAllocateNothing) {
    struct Case {
        const char* what;
        int32_t precedence;
        const char* keys;
    };
    const Case cases[] = {
        {"algebraic arithmetic", kAlgebraic,
         "12.5+3*4-7/2=2*(3+4)=9-8.25*3=1+2+3+4+5=(6-2)*(1+1)="},
        {"as entered", kAsEntered, "12.5+3*4-7/2=2*(3+4)=9-8.25*3="},
        {"rpn", kRpn, "12.5=3+4*7=2/="},
        {"nesting", kAlgebraic, "((((1+2)*3)-4)/5)=%"},
        {"long entries", kAlgebraic, "123456789.125*987654321=0.000001234+1E5="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calc->GetEngine().SetPrecedence(static_cast<PrecedenceMode>(c.precedence));
        calc->GetEngine().SetNumberMode(calc->GetEngine().NumberMode(), calc->GetEngine().Base());
        EXPECT_EQ(AllocationsOf(c.keys), 0);
        Key(kCmdAllClear);
    }
}

TEST_F(AllocationTest, TheTapesPanelShownAllocatesNothingEither) {
    calc->ShowTape(true);
    ASSERT_NE(calc->Panel().window(), nullptr);
    const Tape& tape = calc->GetEngine().HistoryTape();
    const int before = tape.Count();
    EXPECT_EQ(AllocationsOf("12.5+3*4-7/2=2*(3+4)=9-8.25*3=1+2+3+4+5=(6-2)*(1+1)="), 0);
    // The lines were written and shown.
    EXPECT_GT(tape.Count(), before);
    EXPECT_EQ(calc->Panel().Told(), tape.Line(tape.Count() - 1));
}

TEST_F(AllocationTest, FunctionsMemoriesAndKeypadStatesAllocateNothing) {
    const int commands[] = {'2',
                            kCmdSine,
                            kCmdSquareRoot,
                            '9',
                            kCmdNaturalLog,
                            kCmdShift,
                            kCmdSine,
                            kCmdHyperbolic,
                            kCmdCosine,
                            kCmdMemoryInput,
                            '5',
                            kCmdChangeSign,
                            kCmdPlus,
                            kCmdMemoryRecall,
                            kCmdEquals,
                            '7',
                            kCmdBackspace,
                            kCmdClearEntry,
                            kCmdAllClear};
    auto run = [&] {
        for (int c : commands) Key(c);
    };
    run();
    allocations = 0;
    counting = true;
    for (int i = 0; i < 20; ++i) run();
    counting = false;
    EXPECT_EQ(allocations, 0);
}

TEST_F(AllocationTest, TheCounterSeesAllocations) {
    allocations = 0;
    counting = true;
    void* p = ::operator new(100);
    counting = false;
    ::operator delete(p);
    EXPECT_EQ(allocations, 1);
}

}  // namespace
}  // namespace nbx::testing
