#include "math/system_cores.h"

#include <sched.h>
#include <unistd.h>

#include <charconv>
#include <string>
#include <vector>

#include "math/control_groups.h"

namespace nbx {

namespace {

// Masks of up to this many CPUs are read; a larger machine is rare enough to take its cores
// from the first this many.
constexpr int kMostCpus = 8192;

// A decimal number with nothing but white space after it; false otherwise.
bool ParseNumber(std::string_view text, long long& value) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The quota of one group folder: cpu.max in cgroup v2, the two cfs files in v1.
int QuotaOfFolder(const std::string& folder, bool version2) {
    if (version2) return CoresOfCpuMax(ReadSystemFile(folder + "/cpu.max"));
    long long quota = 0;
    long long period = 0;
    if (!ParseNumber(ReadSystemFile(folder + "/cpu.cfs_quota_us"), quota) ||
        !ParseNumber(ReadSystemFile(folder + "/cpu.cfs_period_us"), period))
        return 0;
    return CoresOfQuota(quota, period);
}

}  // namespace

int CoresOfQuota(long long quota, long long period) {
    if (quota < 0 || period <= 0) return 0;
    const long long cores = (quota + period - 1) / period;
    if (cores < 1) return 1;
    return cores > kMostCpus ? kMostCpus : static_cast<int>(cores);
}

int CoresOfCpuMax(std::string_view text) {
    const std::vector<std::string_view> lines = SplitText(text, '\n');
    if (lines.empty()) return 0;
    const std::vector<std::string_view> fields = SplitText(lines[0], ' ');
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
    return QuotaCoresUnder("/");
}

int QuotaCoresUnder(const std::string& root) {
    int least = 0;
    for (const ControlGroup& group : ControlGroupsOf(root, "cpu")) {
        for (const std::string& folder : group.folders) {
            const int cores = QuotaOfFolder(folder, group.version == 2);
            if (cores > 0 && (least == 0 || cores < least)) least = cores;
        }
    }
    return least;
}

}  // namespace nbx
