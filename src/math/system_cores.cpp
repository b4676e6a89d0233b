#include "math/system_cores.h"

#include <sched.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace nbx {

namespace {

// Masks of up to this many CPUs are read; a larger machine is rare enough to take its cores
// from the first this many.
constexpr int kMostCpus = 8192;

// The whole of a small system file; empty when it cannot be read.
std::string ReadSmallFile(const std::string& path) {
    std::string text;
    FILE* f = std::fopen(path.c_str(), "re");
    if (f == nullptr) return text;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
    std::fclose(f);
    return text;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            if (i > start) parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool HasToken(std::string_view list, std::string_view token) {
    for (std::string_view t : Split(list, ',')) {
        if (t == token) return true;
    }
    return false;
}

// A decimal number with nothing but white space after it; false otherwise.
bool ParseNumber(std::string_view text, long long& value) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The quota of one group folder: cpu.max in cgroup v2, the two cfs files in v1.
int QuotaOfFolder(const std::string& folder, bool version2) {
    if (version2) return CoresOfCpuMax(ReadSmallFile(folder + "/cpu.max"));
    long long quota = 0;
    long long period = 0;
    if (!ParseNumber(ReadSmallFile(folder + "/cpu.cfs_quota_us"), quota) ||
        !ParseNumber(ReadSmallFile(folder + "/cpu.cfs_period_us"), period))
        return 0;
    return CoresOfQuota(quota, period);
}

// The smallest quota from the group's folder up to the hierarchy's mount point.
int QuotaUpFrom(const std::string& mount, std::string folder, bool version2) {
    int least = 0;
    for (;;) {
        const int cores = QuotaOfFolder(folder, version2);
        if (cores > 0 && (least == 0 || cores < least)) least = cores;
        if (folder.size() <= mount.size()) return least;
        folder.erase(folder.rfind('/'));
    }
}

}  // namespace

int CoresOfQuota(long long quota, long long period) {
    if (quota < 0 || period <= 0) return 0;
    const long long cores = (quota + period - 1) / period;
    if (cores < 1) return 1;
    return cores > kMostCpus ? kMostCpus : static_cast<int>(cores);
}

int CoresOfCpuMax(std::string_view text) {
    const std::vector<std::string_view> lines = Split(text, '\n');
    if (lines.empty()) return 0;
    const std::vector<std::string_view> fields = Split(lines[0], ' ');
    long long quota = 0;
    long long period = 0;
    if (fields.size() != 2 || fields[0] == "max" || !ParseNumber(fields[0], quota) ||
        !ParseNumber(fields[1], period))
        return 0;
    return CoresOfQuota(quota, period);
}

int AffinityCores() {
    // The process's mask, which is its main thread's: a helper thread asks the same question.
    // Read into a set on the stack (the pool asks on every job); only a machine of more than
    // CPU_SETSIZE CPUs needs a larger one.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(getpid(), sizeof set, &set) == 0) return CPU_COUNT(&set);
    for (int cpus = 2 * CPU_SETSIZE; cpus <= kMostCpus; cpus *= 2) {
        cpu_set_t* large = CPU_ALLOC(cpus);
        if (large == nullptr) return 0;
        const size_t size = CPU_ALLOC_SIZE(cpus);
        const int got = sched_getaffinity(getpid(), size, large);
        const int count = got == 0 ? CPU_COUNT_S(size, large) : 0;
        CPU_FREE(large);
        if (got == 0) return count;
    }
    return 0;
}

int QuotaCores() {
    // Which group the process is in for each hierarchy ("0::/path" for v2, "4:cpu,cpuacct:/path"
    // for v1), and where each hierarchy is mounted, with the part of it the mount shows.
    std::string v2Path;
    std::string v1Path;
    bool haveV2 = false;
    bool haveV1 = false;
    const std::string groups = ReadSmallFile("/proc/self/cgroup");
    for (std::string_view line : Split(groups, '\n')) {
        const size_t first = line.find(':');
        const size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos) continue;  // not a group line
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const std::string_view path = line.substr(second + 1);
        if (line.substr(0, first) == "0" && controllers.empty()) {
            v2Path = path;
            haveV2 = true;
        } else if (HasToken(controllers, "cpu")) {
            v1Path = path;
            haveV1 = true;
        }
    }
    int least = 0;
    const std::string mounts = ReadSmallFile("/proc/self/mountinfo");
    for (std::string_view line : Split(mounts, '\n')) {
        const std::vector<std::string_view> fields = Split(line, ' ');
        size_t dash = 0;
        while (dash < fields.size() && fields[dash] != "-") ++dash;
        if (dash < 5 || dash + 3 >= fields.size()) continue;  // not a mount line
        const std::string_view type = fields[dash + 1];
        const bool version2 = type == "cgroup2" && haveV2;
        const bool version1 = type == "cgroup" && haveV1 && HasToken(fields[dash + 3], "cpu");
        if (!version2 && !version1) continue;
        const std::string_view root = fields[3];
        std::string_view path = version2 ? std::string_view(v2Path) : std::string_view(v1Path);
        // A mount that shows part of the hierarchy (a container's) holds the path below it.
        if (root != "/") {
            if (path.substr(0, root.size()) != root) continue;
            path.remove_prefix(root.size());
        }
        const std::string mount(fields[4]);
        std::string folder = mount;
        if (path != "/") folder.append(path);
        const int cores = QuotaUpFrom(mount, folder, version2);
        if (cores > 0 && (least == 0 || cores < least)) least = cores;
    }
    return least;
}

}  // namespace nbx
