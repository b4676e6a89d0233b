/*
 * Gets zeroed arrays from mmap or calloc and releases them the same way. The source isn't recorded
 * anywhere: Mapped() decides it again from the count, so allocation and release must pass the same
 * count. A shared atomic countdown can force a refusal.
 */
#include "math/cell_memory.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace nbx {

namespace {

std::atomic<int> allowedBeforeFault{-1};

// Set to 2, the countdown goes 2, 1, 0, −1: two calls pass, the third is refused, and −1 lets
// later ones through.
bool Refused() {
    int allowed = allowedBeforeFault.load(std::memory_order_relaxed);
    while (allowed >= 0) {
        if (allowedBeforeFault.compare_exchange_weak(allowed, allowed - 1)) return allowed == 0;
    }
    return false;
}

bool Mapped(size_t count) {
    return count >= kMappedCellBytes / sizeof(double);
}

}  // namespace

double* AllocateCells(size_t count) {
    // An empty or overflowing count returns before Refused(), so it uses up none of the countdown.
    if (count == 0 || count > SIZE_MAX / sizeof(double) || Refused()) return nullptr;
    if (!Mapped(count)) return static_cast<double*>(std::calloc(count, sizeof(double)));
    void* p = mmap(nullptr, count * sizeof(double), PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<double*>(p);
}

void MapAsLargePages(double* cells, size_t count) {
    if (cells == nullptr || !Mapped(count)) return;
    const size_t bytes = count * sizeof(double);
    madvise(cells, bytes, MADV_HUGEPAGE);
    // Where the system cannot populate ahead (before Linux 5.14) the pages come on first touch.
    madvise(cells, bytes, MADV_POPULATE_WRITE);
}

void FreeCells(double* cells, size_t count) {
    if (cells == nullptr) return;
    if (Mapped(count)) {
        munmap(cells, count * sizeof(double));
    } else {
        std::free(cells);
    }
}

void FailCellAllocationsForTesting(int successes) {
    allowedBeforeFault.store(successes < 0 ? -1 : successes);
}

}  // namespace nbx
