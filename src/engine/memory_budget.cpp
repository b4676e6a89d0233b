#include "engine/memory_budget.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "math/control_groups.h"

namespace nbx {

namespace {

// cgroup v1 writes "no limit" as a huge page-rounded number rather than a word.
constexpr unsigned long long kUnlimitedFrom = 1ull << 62;

// A decimal count of bytes, the whole text but blanks around it; false for "max" or junk.
bool ParseBytes(std::string_view text, unsigned long long& value) {
    const auto blank = [](char c) { return c == '\n' || c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    if (text.empty() || text.size() > 20) return false;
    unsigned long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const unsigned long long digit = static_cast<unsigned long long>(c - '0');
        if (v > (~0ull - digit) / 10) return false;
        v = v * 10 + digit;
    }
    value = v;
    return true;
}

// "Name:   1234 kB" in /proc/meminfo or /proc/self/status, in bytes.
bool KilobyteField(const std::string& text, std::string_view name, unsigned long long& bytes) {
    for (std::string_view line : SplitText(text, '\n')) {
        if (line.size() <= name.size() || line.substr(0, name.size()) != name ||
            line[name.size()] != ':') {
            continue;
        }
        line.remove_prefix(name.size() + 1);
        if (line.size() > 3 && line.substr(line.size() - 3) == " kB") line.remove_suffix(3);
        unsigned long long kb = 0;
        if (!ParseBytes(line, kb) || kb > (~0ull >> 10)) return false;
        bytes = kb << 10;
        return true;
    }
    return false;
}

// "name 1234" in a cgroup's memory.stat.
bool StatField(const std::string& text, std::string_view name, unsigned long long& value) {
    for (std::string_view line : SplitText(text, '\n')) {
        if (line.size() > name.size() && line.substr(0, name.size()) == name &&
            line[name.size()] == ' ') {
            return ParseBytes(line.substr(name.size() + 1), value);
        }
    }
    return false;
}

size_t RoomUnder(unsigned long long limit, unsigned long long used) {
    if (limit >= kUnlimitedFrom) return MemoryRoom::kNoLimit;
    return used >= limit ? 0 : static_cast<size_t>(limit - used);
}

// The tightest room on the way from the process's memory cgroups up to the top of each mount.
size_t CgroupRoom(const std::string& root) {
    size_t room = MemoryRoom::kNoLimit;
    for (const ControlGroup& group : ControlGroupsOf(root, "memory")) {
        const bool v2 = group.version == 2;
        const char* limitFile = v2 ? "/memory.max" : "/memory.limit_in_bytes";
        const char* usageFile = v2 ? "/memory.current" : "/memory.usage_in_bytes";
        for (const std::string& folder : group.folders) {
            unsigned long long limit = 0;
            unsigned long long used = 0;
            if (!ParseBytes(ReadSystemFile(folder + limitFile), limit)) continue;
            if (!ParseBytes(ReadSystemFile(folder + usageFile), used)) used = 0;
            // File pages not used lately count as use but are given back before anything is
            // killed: the working set is what is left without them.
            unsigned long long idle = 0;
            if (StatField(ReadSystemFile(folder + "/memory.stat"),
                          v2 ? "inactive_file" : "total_inactive_file", idle)) {
                used -= std::min(used, idle);
            }
            room = std::min(room, RoomUnder(limit, used));
        }
    }
    return room;
}

size_t PhysicalMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return MemoryRoom::kNoLimit;
    return static_cast<size_t>(pages) * static_cast<size_t>(pageSize);
}

size_t Limit(int resource) {
    struct rlimit limit;
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return MemoryRoom::kNoLimit;
    }
    return static_cast<size_t>(limit.rlim_cur);
}

}  // namespace

size_t MemoryRoom::Least() const {
    return std::min({machine, cgroup, addressSpace, data});
}

ResourceLimits ProcessLimits() {
    return {Limit(RLIMIT_AS), Limit(RLIMIT_DATA)};
}

MemoryRoom ReadMemoryRoom(const std::string& root, const ResourceLimits& limits) {
    MemoryRoom room;
    const std::string base = root == "/" ? std::string() : root;
    unsigned long long bytes = 0;
    const std::string meminfo = ReadSystemFile(base + "/proc/meminfo");
    if (KilobyteField(meminfo, "MemAvailable", bytes) ||
        KilobyteField(meminfo, "MemTotal", bytes)) {
        room.machine = static_cast<size_t>(bytes);
    }

    const std::string status = ReadSystemFile(base + "/proc/self/status");
    if (limits.addressSpace != MemoryRoom::kNoLimit) {
        unsigned long long mapped = 0;
        KilobyteField(status, "VmSize", mapped);
        room.addressSpace = RoomUnder(limits.addressSpace, mapped);
    }
    if (limits.data != MemoryRoom::kNoLimit) {
        unsigned long long data = 0;
        KilobyteField(status, "VmData", data);
        room.data = RoomUnder(limits.data, data);
    }

    room.cgroup = CgroupRoom(root);
    return room;
}

size_t SystemMemoryRoom() {
    MemoryRoom room = ReadMemoryRoom("/", ProcessLimits());
    // Without /proc the machine's own size is the one bound left.
    if (room.machine == MemoryRoom::kNoLimit) room.machine = PhysicalMemory();
    const size_t least = room.Least();
    return least > kMemoryMargin ? least - kMemoryMargin : 0;
}

}  // namespace nbx
