#include "engine/memory_budget.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "files/atomic_file.h"

namespace nbx {

namespace {

// The files read here are a few kilobytes; anything larger is not what it claims to be.
constexpr size_t kMaxInfoBytes = 1 << 20;
// cgroup v1 writes "no limit" as a huge page-rounded number rather than a word.
constexpr unsigned long long kUnlimitedFrom = 1ull << 62;

std::string Slurp(const std::string& path) {
    std::string text;
    if (!ReadWholeFile(path, text, kMaxInfoBytes)) text.clear();
    return text;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    return parts;
}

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
    for (std::string_view line : Split(text, '\n')) {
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
    for (std::string_view line : Split(text, '\n')) {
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

// Mount points escape blanks and backslashes as three octal digits.
std::string Unescaped(std::string_view field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const auto octal = [](char c) { return c >= '0' && c <= '7'; };
            if (octal(field[i + 1]) && octal(field[i + 2]) && octal(field[i + 3])) {
                out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                         (field[i + 3] - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

struct CgroupMount {
    std::string root;   // the hierarchy's folder shown at the mount point
    std::string point;  // where it is mounted
};

// The mount of the v2 hierarchy (version 2) or of v1's memory controller (version 1).
bool FindMount(const std::string& mountinfo, int version, CgroupMount& mount) {
    for (std::string_view line : Split(mountinfo, '\n')) {
        const size_t dash = line.find(" - ");
        if (dash == std::string_view::npos) continue;
        const std::vector<std::string_view> before = Split(line.substr(0, dash), ' ');
        const std::vector<std::string_view> after = Split(line.substr(dash + 3), ' ');
        if (before.size() < 5 || after.size() < 3) continue;
        bool wanted = false;
        if (version == 2) {
            wanted = after[0] == "cgroup2";
        } else if (after[0] == "cgroup") {
            for (std::string_view option : Split(after[2], ',')) wanted |= option == "memory";
        }
        if (!wanted) continue;
        mount.root = Unescaped(before[3]);
        mount.point = Unescaped(before[4]);
        return true;
    }
    return false;
}

// The tightest room on the way from the process's cgroup up to the top of the mount.
size_t CgroupRoom(const std::string& root, const std::string& mountinfo, int version,
                  const std::string& path) {
    CgroupMount mount;
    if (!FindMount(mountinfo, version, mount)) return MemoryRoom::kNoLimit;
    // A cgroup outside what is mounted here (another namespace's) cannot be read.
    std::string relative = path;
    if (mount.root != "/") {
        if (relative.compare(0, mount.root.size(), mount.root) != 0) return MemoryRoom::kNoLimit;
        relative.erase(0, mount.root.size());
    }
    const char* limitFile = version == 2 ? "/memory.max" : "/memory.limit_in_bytes";
    const char* usageFile = version == 2 ? "/memory.current" : "/memory.usage_in_bytes";
    size_t room = MemoryRoom::kNoLimit;
    // A path with ".." in it would leave the hierarchy.
    for (std::string_view part : Split(relative, '/')) {
        if (part == "..") return MemoryRoom::kNoLimit;
    }
    while (true) {
        const std::string folder = root + mount.point + relative;
        unsigned long long limit = 0;
        unsigned long long used = 0;
        if (ParseBytes(Slurp(folder + limitFile), limit)) {
            if (!ParseBytes(Slurp(folder + usageFile), used)) used = 0;
            // File pages not used lately count as use but are given back before anything is
            // killed: the working set is what is left without them.
            unsigned long long idle = 0;
            if (StatField(Slurp(folder + "/memory.stat"),
                          version == 2 ? "inactive_file" : "total_inactive_file", idle)) {
                used -= std::min(used, idle);
            }
            room = std::min(room, RoomUnder(limit, used));
        }
        if (relative.empty() || relative == "/") break;
        const size_t slash = relative.rfind('/');
        relative.erase(slash == std::string::npos ? 0 : slash);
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
    const std::string meminfo = Slurp(base + "/proc/meminfo");
    if (KilobyteField(meminfo, "MemAvailable", bytes) ||
        KilobyteField(meminfo, "MemTotal", bytes)) {
        room.machine = static_cast<size_t>(bytes);
    }

    const std::string status = Slurp(base + "/proc/self/status");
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

    // "0::/path" for v2; "4:memory:/path" (or with other controllers beside it) for v1.
    const std::string mountinfo = Slurp(base + "/proc/self/mountinfo");
    const std::string cgroups = Slurp(base + "/proc/self/cgroup");
    for (std::string_view line : Split(cgroups, '\n')) {
        const size_t first = line.find(':');
        const size_t second = line.find(':', first == std::string_view::npos ? first : first + 1);
        if (first == std::string_view::npos || second == std::string_view::npos) continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const std::string path(line.substr(second + 1));
        if (path.empty() || path[0] != '/') continue;
        int version = 0;
        if (line.substr(0, first) == "0" && controllers.empty()) {
            version = 2;
        } else {
            for (std::string_view c : Split(controllers, ',')) {
                if (c == "memory") version = 1;
            }
        }
        if (version == 0) continue;
        room.cgroup = std::min(room.cgroup, CgroupRoom(base, mountinfo, version, path));
    }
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
