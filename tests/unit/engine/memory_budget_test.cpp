// The room the system gives: read from a folder of fake /proc and cgroup files for each kind of
// system (cgroup v1 and v2, nested limits, containers, junk), and in a real memory cgroup made
// for the test, where a huge array is refused instead of the process being killed.
#include "engine/memory_budget.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>

#include "engine/value_stack.h"
#include "unit/support/fake_root.h"
#include "unit/support/memory_cgroup.h"

namespace nbx {
namespace {

using testing::FakeRoot;

// Checks how much memory the process may still take, and that the value stack keeps within it. The
// table test lays out a FakeRoot for each case, hands its path and the case's resource limits to
// ReadMemoryRoom and compares the four figures it gets back. The other two tests ask
// SystemMemoryRoom about the running system; the last does so in a child under a 1 GiB cgroup,
// where a ValueStack is asked for arrays that do and do not fit.
constexpr size_t kMiB = size_t{1} << 20;
// Expected where a source sets no limit; 0 is different and means a limit with nothing left under
// it.
constexpr size_t kNone = MemoryRoom::kNoLimit;

// The fourth field is the part of the hierarchy that is mounted, the fifth where it is mounted,
// and the type follows the lone dash. With "/" mounted, the group /user.slice/app is found at
// /sys/fs/cgroup/user.slice/app.
const char* const kV2Mount = "30 25 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw\n";
// Only the last line carries the memory controller; the tmpfs and cpu lines must be passed over.
const char* const kV1Mounts =
    "36 27 0:32 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
    "37 36 0:33 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n"
    "40 36 0:36 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,memory\n";

struct RoomCase {
    const char* name;
    // Paths have no leading slash. A file left out is part of the case: with no usage file the
    // whole limit counts as room, as where limits of 900 and 800 MiB give 800.
    std::map<std::string, std::string> files;  // path under the root -> contents
    // Address space first, then data. Limits of 1024 and 64 MiB with 100 and 50 MiB mapped leave
    // 924 and 14.
    ResourceLimits limits;
    // In the order machine, cgroup, address space, data.
    MemoryRoom expected;
};

// Takes MiB and gives the decimal byte count with a newline, so 64 becomes "67108864\n".
std::string Bytes(size_t mib) {
    return std::to_string(mib * kMiB) + "\n";
}

TEST(MemoryRoom, ReadFromEachKindOfSystem) {
    // The idle file pages of 44040192 bytes are 42 MiB and count as room again: 1024 - 300 + 42 =
    // 766 MiB. In the junk case the path that climbs out leads to a valid 1 MiB limit, so
    // following it would show up as 1 MiB instead of no limit.
    const RoomCase cases[] = {
        {"nothing readable: no limit anywhere", {}, {}, {kNone, kNone, kNone, kNone}},
        {"the machine's available memory, not its total",
         {{"proc/meminfo", "MemTotal:       24678060 kB\nMemAvailable:    1048576 kB\n"}},
         {},
         {1024 * kMiB, kNone, kNone, kNone}},
        {"v2: the limit less what is in use, less idle file pages",
         {{"proc/self/mountinfo", kV2Mount},
          {"proc/self/cgroup", "0::/user.slice/app\n"},
          {"sys/fs/cgroup/user.slice/app/memory.max", Bytes(1024)},
          {"sys/fs/cgroup/user.slice/app/memory.current", Bytes(300)},
          {"sys/fs/cgroup/user.slice/app/memory.stat", "anon 1\ninactive_file 44040192\n"},
          {"sys/fs/cgroup/user.slice/memory.max", "max\n"}},
         {},
         {kNone, (1024 - 300 + 42) * kMiB, kNone, kNone}},
        {"v2 mounted at a path with a blank, which mountinfo escapes",
         {{"proc/self/mountinfo", "30 25 0:26 / /run/my\\040groups rw - cgroup2 cgroup2 rw\n"},
          {"proc/self/cgroup", "0::/app\n"},
          {"run/my groups/app/memory.max", Bytes(64)},
          {"run/my groups/app/memory.current", Bytes(16)}},
         {},
         {kNone, 48 * kMiB, kNone, kNone}},
        {"v2: a tighter parent wins",
         {{"proc/self/mountinfo", kV2Mount},
          {"proc/self/cgroup", "0::/user.slice/app\n"},
          {"sys/fs/cgroup/user.slice/app/memory.max", "max\n"},
          {"sys/fs/cgroup/user.slice/memory.max", Bytes(512)},
          {"sys/fs/cgroup/user.slice/memory.current", Bytes(500)}},
         {},
         {kNone, 12 * kMiB, kNone, kNone}},
        {"v2: use beyond the limit leaves nothing",
         {{"proc/self/mountinfo", kV2Mount},
          {"proc/self/cgroup", "0::/a\n"},
          {"sys/fs/cgroup/a/memory.max", Bytes(100)},
          {"sys/fs/cgroup/a/memory.current", Bytes(101)}},
         {},
         {kNone, 0, kNone, kNone}},
        {"v1: the memory controller's mount, its huge 'unlimited' above",
         {{"proc/self/mountinfo", kV1Mounts},
          {"proc/self/cgroup", "5:devices:/\n4:memory:/process_api/abc\n3:cpuset:/\n"},
          {"sys/fs/cgroup/memory/process_api/abc/memory.limit_in_bytes", Bytes(1024)},
          {"sys/fs/cgroup/memory/process_api/abc/memory.usage_in_bytes", Bytes(100)},
          {"sys/fs/cgroup/memory/process_api/abc/memory.stat", "total_inactive_file 0\n"},
          {"sys/fs/cgroup/memory/process_api/memory.limit_in_bytes", "9223372036854771712\n"},
          {"sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n"}},
         {},
         {kNone, 924 * kMiB, kNone, kNone}},
        {"v1 in a container: the mount shows the container's own cgroup",
         {{"proc/self/mountinfo",
           "40 36 0:36 /docker/xyz /sys/fs/cgroup/memory ro - cgroup cgroup rw,memory\n"},
          {"proc/self/cgroup", "4:memory:/docker/xyz\n"},
          {"sys/fs/cgroup/memory/memory.limit_in_bytes", Bytes(256)},
          {"sys/fs/cgroup/memory/memory.usage_in_bytes", Bytes(56)}},
         {},
         {kNone, 200 * kMiB, kNone, kNone}},
        {"v1 and v2 both: the tighter",
         {{"proc/self/mountinfo", std::string(kV1Mounts) +
                                      "46 36 0:42 / /sys/fs/cgroup/unified rw - cgroup2 "
                                      "cgroup2 rw\n"},
          {"proc/self/cgroup", "4:memory:/m\n0::/u\n"},
          {"sys/fs/cgroup/memory/m/memory.limit_in_bytes", Bytes(900)},
          {"sys/fs/cgroup/unified/u/memory.max", Bytes(800)}},
         {},
         {kNone, 800 * kMiB, kNone, kNone}},
        {"junk in a limit file is no limit; a path that climbs out is not followed",
         {{"proc/self/mountinfo", kV2Mount},
          {"proc/self/cgroup", "0::/a\n0::/../../etc\n"},
          {"sys/fs/cgroup/a/memory.max", "12x\n"},
          {"sys/fs/cgroup/../../etc/memory.max", Bytes(1)}},
         {},
         {kNone, kNone, kNone, kNone}},
        {"the address-space and data limits less what is mapped",
         {{"proc/self/status", "Name:\tnumbrix\nVmSize:\t  102400 kB\nVmData:\t   51200 kB\n"}},
         {1024 * kMiB, 64 * kMiB},
         {kNone, kNone, 924 * kMiB, 14 * kMiB}},
    };
    for (const RoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FakeRoot root(c.files);
        // The limits come from the case and not from the running process, so the result does not
        // depend on the shell that starts the test.
        const MemoryRoom room = ReadMemoryRoom(root.Path(), c.limits);
        // Compared one by one, so that a failure names the source that was misread.
        EXPECT_EQ(room.machine, c.expected.machine);
        EXPECT_EQ(room.cgroup, c.expected.cgroup);
        EXPECT_EQ(room.addressSpace, c.expected.addressSpace);
        EXPECT_EQ(room.data, c.expected.data);
    }
}

TEST(MemoryRoom, TheSystemsRoomIsBelowItsPhysicalMemory) {
    const size_t physical =
        static_cast<size_t>(sysconf(_SC_PHYS_PAGES)) * static_cast<size_t>(sysconf(_SC_PAGE_SIZE));
    const size_t room = SystemMemoryRoom();
    EXPECT_GT(room, 0u);
    // Strictly less, as the running system itself already occupies part of the physical memory.
    EXPECT_LT(room, physical);
}

// In a cgroup of 1 GB: the room is under the limit, an array of 3.2 GB is refused with the
// stack as it was, and one of 800 MB loads but a second level of it is refused, all without
// the kernel killing the process.
TEST(MemoryRoom, InARealCgroupTheRefusalComesBeforeTheKill) {
    constexpr size_t kLimit = size_t{1} << 30;
    testing::MemoryCgroup cgroup(kLimit);
    // Where no cgroup can be made the test is skipped with the reason, not failed.
    if (!cgroup.Made()) GTEST_SKIP() << "no memory cgroup can be made here: " << cgroup.Reason();
    cgroup.ExpectInChild([&] {
        // Each check that fails sets its own bit, so one number tells them all: 24 means that both
        // SetDimensions checks failed. 0 means that all held.
        int code = 0;
        if (SystemMemoryRoom() >= kLimit) code |= 4;
        ValueStack s;
        // 400,000,000 cells of 8 bytes are 3.2 GB, about three times the limit.
        const int huge[2] = {20000, 20000};
        // The refusal must also leave the single cell the stack starts with.
        if (s.SetDimensions(huge, 2) || s.CellCount() != 1) code |= 8;
        // 800,000,000 bytes fit under the limit of 1,073,741,824, but twice that does not.
        const int large[2] = {10000, 10000};
        if (!s.SetDimensions(large, 2)) code |= 16;
        // Linux charges a page to the cgroup when it is first touched, so without this the array
        // might not yet count as used when Push asks for room.
        s.Fill(1);  // every page written: it is all in use now
        // A refused Push returns 0, stays at depth 0 and leaves no level 1 behind.
        if (s.Push() != 0 || s.Depth() != 0 || s.Level(1) != nullptr) code |= 32;
        // The last of the 100,000,000 cells: the refused Push must not have disturbed the level in
        // use.
        if (s.Level(0)[99999999] != 1) code |= 64;
        return code;
    });
}

}  // namespace
}  // namespace nbx
