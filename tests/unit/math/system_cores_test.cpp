// The threads the pool takes: the CPUs of the affinity mask, capped by the control groups' CPU
// quota, or NUMBRIX_THREADS; the mask is followed as it changes, and the matrix functions give
// the same bits on whatever count results.
#include "math/system_cores.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "math/matrix_functions.h"
#include "math/worker_pool.h"
#include "unit/support/fake_root.h"

namespace nbx {
namespace {

TEST(SystemCores, QuotaTexts) {
    const struct {
        const char* text;
        int cores;
    } cases[] = {
        {"max 100000\n", 0},
        {"400000 100000\n", 4},
        {"150000 100000", 2},
        {"50000 100000\n", 1},
        {"1 100000", 1},
        {"100000 100000 7", 0},
        {"", 0},
        {"abc 100000", 0},
        {"400000 0", 0},
        {"-1 100000", 0},
        {"400000 100000x", 0},
        {"99999999999999999999 1", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CoresOfCpuMax(c.text), c.cores) << '"' << c.text << '"';
    EXPECT_EQ(CoresOfQuota(-1, 100000), 0);
    EXPECT_EQ(CoresOfQuota(250000, 100000), 3);
    EXPECT_EQ(CoresOfQuota(250000, 0), 0);
}

const char* const kV2Mount = "30 25 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw\n";
const char* const kContainerMount =
    "30 25 0:26 /docker/xyz /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n";

// The quota read from a folder of fake /proc and cgroup files for each kind of system.
TEST(SystemCores, QuotaReadFromEachKindOfSystem) {
    const struct {
        const char* name;
        std::map<std::string, std::string> files;  // path under the root -> contents
        int cores;
    } cases[] = {
        {"nothing readable: no quota", {}, 0},
        {"v2: the tightest from the group up to the top",
         {{"proc/self/mountinfo", kV2Mount},
          {"proc/self/cgroup", "0::/user.slice/app\n"},
          {"sys/fs/cgroup/user.slice/app/cpu.max", "max 100000\n"},
          {"sys/fs/cgroup/user.slice/cpu.max", "300000 100000\n"},
          {"sys/fs/cgroup/cpu.max", "800000 100000\n"}},
         3},
        {"v2 mounted at a path with a blank, which mountinfo escapes",
         {{"proc/self/mountinfo", "30 25 0:26 / /run/my\\040groups rw - cgroup2 cgroup2 rw\n"},
          {"proc/self/cgroup", "0::/app\n"},
          {"run/my groups/app/cpu.max", "200000 100000\n"}},
         2},
        {"v1: the cpu controller's mount, beside cpuacct, not the memory one",
         {{"proc/self/mountinfo",
           "37 36 0:33 / /sys/fs/cgroup/cpu,cpuacct rw - cgroup cgroup rw,cpu,cpuacct\n"
           "40 36 0:36 / /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory\n"},
          {"proc/self/cgroup", "5:memory:/job\n4:cpu,cpuacct:/job\n"},
          {"sys/fs/cgroup/cpu,cpuacct/job/cpu.cfs_quota_us", "150000\n"},
          {"sys/fs/cgroup/cpu,cpuacct/job/cpu.cfs_period_us", "100000\n"},
          {"sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "-1\n"},
          {"sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us", "100000\n"},
          {"sys/fs/cgroup/memory/job/cpu.cfs_quota_us", "100000\n"},
          {"sys/fs/cgroup/memory/job/cpu.cfs_period_us", "100000\n"}},
         2},
        {"in a container: the mount shows the container's own group",
         {{"proc/self/mountinfo", kContainerMount},
          {"proc/self/cgroup", "0::/docker/xyz\n"},
          {"sys/fs/cgroup/cpu.max", "400000 100000\n"}},
         4},
        {"a group that only begins with the mount's root is outside it",
         {{"proc/self/mountinfo", kContainerMount},
          {"proc/self/cgroup", "0::/docker/xyzw\n"},
          {"sys/fs/cgroupw/cpu.max", "100000 100000\n"},
          {"sys/fs/cgroup/cpu.max", "100000 100000\n"}},
         0},
        {"junk is no quota; a path that climbs out is not followed",
         {{"proc/self/mountinfo", kV2Mount},
          {"proc/self/cgroup", "0::/a\n0::/../../etc\n"},
          {"sys/fs/cgroup/a/cpu.max", "lots 100000\n"},
          {"sys/fs/cgroup/../../etc/cpu.max", "100000 100000\n"}},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::FakeRoot root(c.files);
        EXPECT_EQ(QuotaCoresUnder(root.Path()), c.cores);
    }
}

// The CPUs of the process's mask, read here on their own.
int MaskCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    return CPU_COUNT(&set);
}

// What the pool should take: NUMBRIX_THREADS when it names a count, else the mask capped by
// the quota.
int ExpectedWorkers() {
    if (const char* forced = std::getenv("NUMBRIX_THREADS")) {
        const int n = std::atoi(forced);
        if (n > 0) return n;
    }
    const int mask = MaskCpus();
    const int quota = QuotaCores();
    return quota > 0 && quota < mask ? quota : mask;
}

// A product, an inverse and a determinant large enough to go to the pool.
std::vector<double> MatrixResults() {
    constexpr int n = 300;
    const int dims[2] = {n, n};
    std::mt19937_64 rng(77);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> a(n * n);
    std::vector<double> b(n * n);
    for (double& v : a) v = uniform(rng);
    for (double& v : b) v = uniform(rng);
    std::vector<double> results = a;
    MatrixProduct(results.data(), b.data(), dims);
    std::vector<double> inverse = a;
    Invert(inverse.data(), dims);
    std::vector<double> det = b;
    Determinant(det.data(), dims);
    results.insert(results.end(), inverse.begin(), inverse.end());
    results.push_back(det[0]);
    return results;
}

// Run by ctest also under `taskset -c 0-3` and with NUMBRIX_THREADS: it prints the count, which
// those runs check.
TEST(SystemCores, ThePoolTakesWhatTheProcessIsGivenWithTheSameBits) {
    SetWorkerCount(0);
    const int workers = WorkerCount();
    EXPECT_EQ(workers, ExpectedWorkers());
    const std::vector<double> shared = MatrixResults();
    SetWorkerCount(1);
    const std::vector<double> alone = MatrixResults();
    SetWorkerCount(0);
    const bool same = std::memcmp(shared.data(), alone.data(), sizeof(double) * alone.size()) == 0;
    EXPECT_TRUE(same);
    std::printf("workers %d, %s\n", workers, same ? "bits identical" : "bits differ");
}

TEST(SystemCores, ANarrowerMaskIsFollowedAtOnce) {
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    // The first two CPUs of the mask.
    cpu_set_t two;
    CPU_ZERO(&two);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
    const int quota = QuotaCores();
    EXPECT_EQ(WorkerCount(), quota > 0 && quota < taken ? quota : taken);
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(WorkerCount(), ExpectedWorkers());
}

}  // namespace
}  // namespace nbx
