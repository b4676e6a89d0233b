// Cell arrays: zero-filled, refused when asked, and large ones handed back to the system
// the moment they are freed.
#include "math/cell_memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace nbx {
namespace {

// Whether every page of [p, p + bytes) is mapped in this process.
bool Mapped(const void* p, size_t bytes) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGE_SIZE));
    std::vector<unsigned char> residency((bytes + page - 1) / page);
    const int result = mincore(const_cast<void*>(p), bytes, residency.data());
    return result == 0 || errno != ENOMEM;
}

long ResidentPages() {
    long size = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return -1;
    const int read = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    return read == 2 ? resident : -1;
}

TEST(CellMemory, SmallAndLargeArraysComeZeroFilled) {
    for (size_t count : {size_t{1}, size_t{1000}, kMappedCellBytes / sizeof(double) + 3}) {
        double* cells = AllocateCells(count);
        ASSERT_NE(cells, nullptr) << count;
        for (size_t c = 0; c < count; ++c) ASSERT_EQ(cells[c], 0.0) << count << " " << c;
        cells[count - 1] = 1.5;
        FreeCells(cells, count);
    }
    EXPECT_EQ(AllocateCells(0), nullptr);
    EXPECT_EQ(AllocateCells(SIZE_MAX / 4), nullptr);
    FreeCells(nullptr, 10);
}

TEST(CellMemory, ALargeArrayIsUnmappedWhenFreed) {
    // 64 MB, every page touched: mapped while held, gone from the address space once freed.
    const size_t count = size_t{8} << 20;
    const size_t bytes = count * sizeof(double);
    const long before = ResidentPages();
    double* cells = AllocateCells(count);
    ASSERT_NE(cells, nullptr);
    for (size_t c = 0; c < count; c += 512) cells[c] = 1.0;
    const long held = ResidentPages();
    EXPECT_TRUE(Mapped(cells, bytes));
    FreeCells(cells, count);
    EXPECT_FALSE(Mapped(cells, bytes));
    const long after = ResidentPages();
    // Generous bounds: other allocations in this process may come and go meanwhile.
    const long arrayPages = static_cast<long>(bytes / static_cast<size_t>(sysconf(_SC_PAGE_SIZE)));
    EXPECT_GT(held - before, arrayPages / 2);
    EXPECT_LT(after - before, arrayPages / 4);
}

TEST(CellMemory, AnInjectedFaultRefusesExactlyOneAllocation) {
    FailCellAllocationsForTesting(2);
    double* first = AllocateCells(10);
    double* second = AllocateCells(kMappedCellBytes);
    double* refused = AllocateCells(10);
    double* again = AllocateCells(10);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(refused, nullptr);
    EXPECT_NE(again, nullptr);
    FreeCells(first, 10);
    FreeCells(second, kMappedCellBytes);
    FreeCells(again, 10);
    FailCellAllocationsForTesting(0);
    FailCellAllocationsForTesting(-1);  // cancelled before it struck
    double* cancelled = AllocateCells(10);
    EXPECT_NE(cancelled, nullptr);
    FreeCells(cancelled, 10);
}

}  // namespace
}  // namespace nbx
