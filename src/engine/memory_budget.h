// How much more memory the process may take: what the machine has free, what its memory
// cgroup (and every cgroup above it) still allows, and its address-space and data limits.
// Arrays are refused against this before they are allocated, so that a large one gets the
// "Not enough memory" message instead of the kernel's out-of-memory kill.
#pragma once

#include <cstddef>
#include <string>

namespace nbx {

// Room still left under each limit, in bytes; kNoLimit where there is none.
struct MemoryRoom {
    static constexpr size_t kNoLimit = ~size_t{0};
    size_t machine = kNoLimit;       // MemAvailable, else the physical memory
    size_t cgroup = kNoLimit;        // the tightest limit less use on the way up the tree
    size_t addressSpace = kNoLimit;  // RLIMIT_AS less the mapped size
    size_t data = kNoLimit;          // RLIMIT_DATA less the data size

    size_t Least() const;
};

// The process's address-space and data limits (RLIMIT_AS, RLIMIT_DATA).
struct ResourceLimits {
    size_t addressSpace = MemoryRoom::kNoLimit;
    size_t data = MemoryRoom::kNoLimit;
};
ResourceLimits ProcessLimits();

// Reads the room from a file-system root: "/" for the real system, a folder of fake
// /proc/self/{cgroup,mountinfo,status}, /proc/meminfo and cgroup files for tests. Both cgroup
// versions are read: v2's memory.max and memory.current, v1's memory.limit_in_bytes and
// memory.usage_in_bytes (less the idle file pages memory.stat names), found through the mount
// table, from the process's cgroup up to the top. The rlimits are given, so that a test can
// pass its own.
MemoryRoom ReadMemoryRoom(const std::string& root, const ResourceLimits& limits);

// What the window and everything besides the arrays may still need: kept out of the room.
constexpr size_t kMemoryMargin = size_t{96} << 20;

// The bytes one more array may take now on this system, the margin already taken off.
size_t SystemMemoryRoom();

}  // namespace nbx
