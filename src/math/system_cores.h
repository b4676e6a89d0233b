// How many threads the system gives this process: the CPUs of its affinity mask, capped by the
// CPU quota of its control group (its own and every group above it), as a container or
// `taskset` sets them.
#pragma once

#include <string>
#include <string_view>

namespace nbx {

// The CPUs the process may run on; 0 when the mask cannot be read.
int AffinityCores();
// The cores the quota of the process's control groups allows (the smallest over the group
// and its ancestors, cgroup v2 cpu.max or v1 cpu.cfs_quota_us); 0 when there is none.
int QuotaCores();
// The same read under a file-system root: "/" for the system, a folder of fake /proc and
// cgroup files for tests.
int QuotaCoresUnder(const std::string& root);
// The cores a quota of `quota` microseconds per `period` allows: rounded up, at least 1; 0
// (no limit) for a negative quota or a period that is not positive.
int CoresOfQuota(long long quota, long long period);
// The same from the text of a cpu.max file: "max 100000" (no limit) or "400000 100000".
int CoresOfCpuMax(std::string_view text);

}  // namespace nbx
