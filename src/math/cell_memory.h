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
// Asks the system to back a mapped array with large pages (fewer address-translation misses)
// and to map them all at once, for scratch that is written whole; heap arrays are left as
// they are. Mapped on first touch instead, the pages of a 32 MB buffer written by every
// thread at once took 10 … 18 ms, the threads queueing for each large page, against under
// 1 ms mapped here.
void MapAsLargePages(double* cells, size_t count);
// Frees what AllocateCells(count) returned, with the same count; null is ignored.
void FreeCells(double* cells, size_t count);

// Lets the next `successes` allocations through, refuses the one after and then allows again;
// a negative value cancels. For tests of what a refusal leaves behind.
void FailCellAllocationsForTesting(int successes);

}  // namespace nbx
