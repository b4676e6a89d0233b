// The calculation data file over arbitrary bytes: the stack takes what it can hold or refuses
// the file whole, and whatever it took is written back and read again cell for cell.
#include <cstdint>
#include <cstring>

#include "engine/value_stack.h"
#include "fuzz_support.h"

namespace {

bool ShapeSound(const nbx::ValueStack& s) {
    int64_t product = 1;
    for (int d : s.Dimensions()) {
        if (d < 1) return false;
        product *= d;
        if (product > INT32_MAX) return false;
    }
    if (product != s.CellCount() || s.Depth() != 0) return false;
    // Level 0 always exists; the others are made when the stack first reaches them.
    return s.Level(0) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Room for 524,288 cells (4 MB): just the count from which a level is cleared over the
    // worker pool, past the reader's blocks, so every path of loading is taken. More only made
    // each input slower: clearing levels of two million cells, every store instrumented, left
    // the fuzzer a few dozen inputs a second (1,000 with this), as its inputs soon ask for
    // about the budget.
    nbx::ValueStack::SetLevelMemoryBudgetForTesting(4u << 20);
    const std::string path = nbx::fuzz::WorkFile("fuzz.dat");
    nbx::fuzz::WriteBytes(path, std::string(reinterpret_cast<const char*>(data), size));

    nbx::ValueStack stack;
    const int32_t before = stack.CellCount();
    const bool loaded = stack.LoadData(path.c_str());
    if (!loaded) {
        NBX_FUZZ_CHECK(stack.CellCount() == before);
        NBX_FUZZ_CHECK(ShapeSound(stack));
        return 0;
    }
    NBX_FUZZ_CHECK(size >= 40);
    NBX_FUZZ_CHECK(ShapeSound(stack));

    const std::string again = nbx::fuzz::WorkFile("again.dat");
    NBX_FUZZ_CHECK(stack.SaveData(again.c_str()));
    nbx::ValueStack other;
    NBX_FUZZ_CHECK(other.LoadData(again.c_str()));
    NBX_FUZZ_CHECK(std::memcmp(other.Dimensions(), stack.Dimensions(), sizeof stack.Dimensions()) ==
                   0);
    NBX_FUZZ_CHECK(other.CellCount() == stack.CellCount());
    NBX_FUZZ_CHECK(std::memcmp(other.Level(0), stack.Level(0),
                               sizeof(double) * static_cast<size_t>(stack.CellCount())) == 0);
    return 0;
}
