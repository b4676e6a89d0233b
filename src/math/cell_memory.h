// Memory for arrays of cells. Large arrays are mapped straight from the system and unmapped
// when freed, so that their pages go back at once instead of staying in the heap; small ones
// come from the heap. Both come zero-filled.
#pragma once

#include <cstddef>

namespace nbx {

// Arrays of at least this many bytes are mapped.
constexpr size_t kMappedCellBytes = size_t{1} << 20;

// count doubles, all 0.0; null when the system refuses (or count is 0).
double* AllocateCells(size_t count);
// Asks the system to back a mapped array with large pages when it first touches it: one fault
// per 2 MB instead of per 4 KB, and fewer address-translation misses. For scratch that is
// written whole; heap arrays are left as they are.
void PreferLargePages(double* cells, size_t count);
// Frees what AllocateCells(count) returned, with the same count; null is ignored.
void FreeCells(double* cells, size_t count);

// Lets the next `successes` allocations through, refuses the one after and then allows again;
// a negative value cancels. For tests of what a refusal leaves behind.
void FailCellAllocationsForTesting(int successes);

}  // namespace nbx
