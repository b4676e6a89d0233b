/*
 * Checks how the system information texts are made, from raw system files to finished strings. The
 * parsers get literal file contents, so each processor family and distribution can be tried on one
 * machine. The formatter gets hand-filled facts, which fixes the units and the fallbacks. One test
 * reads the real machine and can therefore only compare bounds and names, and the last one swaps
 * the source of the facts, which is shared state that must be put back.
 */
#include "about/system_info.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>

#include <cstdint>
#include <string>

namespace nbx {
namespace {

TEST(SystemInfoTest, CpuModelFromEachProcessorFamily) {
    struct Case {
        const char* cpuInfo;
        const char* model;
    };
    // With several processors the first "model name" is taken, so "Second CPU" is never returned.
    // Key case matters: capitalised "Processor" holds a model on ARM, while lower-case "processor"
    // holds just an index, so a file with only that key gives an empty string.
    const Case cases[] = {
        {"processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\n"
         "processor\t: 1\nmodel name\t: Second CPU\n",
         "Intel(R) Xeon(R) CPU @ 2.20GHz"},
        {"Processor\t: ARMv7 Processor rev 4 (v7l)\nBogoMIPS\t: 38.40\n",
         "ARMv7 Processor rev 4 (v7l)"},
        {"system type\t\t: MT7621\ncpu model\t\t: MIPS 1004Kc V2.15\n", "MIPS 1004Kc V2.15"},
        {"processor\t: 0\ncpu\t\t: POWER9 (raw), altivec supported\n",
         "POWER9 (raw), altivec supported"},
        {"processor\t: 0\nhart\t\t: 0\nisa\t\t: rv64imafdc\nuarch\t\t: sifive,u74-mc\n",
         "sifive,u74-mc"},
        // "model name" wins over the other keys, wherever it stands.
        {"cpu\t: other\nmodel name\t: the model\n", "the model"},
        {"processor\t: 0\nBogoMIPS\t: 50.00\n", ""},
        {"", ""},
        {"model name\n: no colon on the key line\n", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CpuModelFromCpuInfo(c.cpuInfo), c.model) << c.cpuInfo;
}

TEST(SystemInfoTest, DistributionFromOsRelease) {
    struct Case {
        const char* osRelease;
        const char* name;
    };
    // PRETTY_NAME is used alone when present. Otherwise NAME and VERSION are joined by a space, as
    // in "Fedora" and "39 (Workstation Edition)". Double or single quotes are stripped and
    // backslash escapes undone.
    const Case cases[] = {
        {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"NAME=Fedora\nVERSION=\"39 (Workstation Edition)\"\n", "Fedora 39 (Workstation Edition)"},
        {"NAME='Alpine Linux'\n", "Alpine Linux"},
        {"PRETTY_NAME=\"Say \\\"hi\\\"\"\n", "Say \"hi\""},
        {"# comment\nID=x\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DistributionFromOsRelease(c.osRelease), c.name) << c.osRelease;
    }
}

TEST(SystemInfoTest, AvailableMemoryFromMemInfo) {
    uint64_t bytes = 0;
    EXPECT_TRUE(AvailableMemoryFromMemInfo(
        "MemTotal:       16303412 kB\nMemFree:  1 kB\nMemAvailable:   12345678 kB\n", bytes));
    // The file counts in units of 1024 bytes: 12345678 * 1024 = 12641974272, which no longer fits
    // 32 bits.
    EXPECT_EQ(bytes, 12345678ull * 1024);
    // A missing key, a key without digits, empty text and a figure too large for 64 bits all
    // report failure.
    for (const char* bad : {"MemTotal: 5 kB\n", "MemAvailable: kB\n", "",
                            "MemAvailable: 99999999999999999999999 kB\n"}) {
        EXPECT_FALSE(AvailableMemoryFromMemInfo(bad, bytes)) << bad;
    }
}

TEST(SystemInfoTest, DiskAndMemoryFiguresDoNotOverflow) {
    // 6 GB on 4096-byte blocks and a 2 TB disk: beyond 32 bits in bytes and in blocks.
    EXPECT_EQ(FreeDiskBytes(1572864, 4096), 6442450944ull);
    EXPECT_EQ(FreeDiskBytes(536870912, 4096), 2199023255552ull);
    // A product beyond 64 bits is held at the maximum; wrapping round would report a nearly full
    // disk or a random figure.
    EXPECT_EQ(FreeDiskBytes(UINT64_MAX / 2, 4096), UINT64_MAX);
    EXPECT_EQ(FreeDiskBytes(7, 0), 0u);

    SystemFacts f;
    f.haveDisk = true;
    f.freeDiskBytes = FreeDiskBytes(1572864, 4096);
    f.haveMemory = true;
    f.availableMemoryBytes = 5ull << 40;       // 5 TB
    f.totalMemoryBytes = (5ull << 40) + 1023;  // the remainder is dropped
    const SystemInfoTexts t = FormatSystemInfo(f);
    // 6442450944 / 1024 = 6291456. The 1023 extra bytes in the total make less than one KB, so
    // both memory figures print alike.
    EXPECT_EQ(t.diskSpace, "6291456 KB Free");
    EXPECT_EQ(t.availableMemory, "5368709120 KB Free");
    EXPECT_EQ(t.totalMemory, "5368709120 KB");
}

TEST(SystemInfoTest, OperatingSystemTextFromWhatIsKnown) {
    struct Case {
        const char* distribution;
        const char* name;
        const char* release;
        const char* text;
    };
    // The comma appears only between a distribution and a system name, and the space only before a
    // known release. "Unavailable" needs all three to be empty.
    const Case cases[] = {
        {"Debian GNU/Linux 12 (bookworm)", "Linux", "6.1.0",
         "Debian GNU/Linux 12 (bookworm), Linux 6.1.0"},
        {"", "Linux", "6.1.0", "Linux 6.1.0"},
        {"Alpine", "", "", "Alpine"},
        {"", "Linux", "", "Linux"},
        {"", "", "", "Unavailable"},
    };
    for (const Case& c : cases) {
        SystemFacts f;
        f.distribution = c.distribution;
        f.systemName = c.name;
        f.systemRelease = c.release;
        EXPECT_EQ(FormatSystemInfo(f).operatingSystem, c.text);
    }
}

// The real machine: figures that a running system must have, and its own names.
TEST(SystemInfoTest, RealFactsArePlausible) {
    const SystemFacts f = ReadSystemFacts();
    ASSERT_TRUE(f.haveMemory);
    EXPECT_GT(f.totalMemoryBytes, 16ull * 1024 * 1024);
    EXPECT_GT(f.availableMemoryBytes, 0u);
    EXPECT_LE(f.availableMemoryBytes, f.totalMemoryBytes);
    EXPECT_FALSE(f.processor.empty());

    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    EXPECT_EQ(f.systemName, names.sysname);
    EXPECT_EQ(f.systemRelease, names.release);

    struct statvfs disk {};
    ASSERT_EQ(statvfs(".", &disk), 0);
    ASSERT_TRUE(f.haveDisk);
    // statvfs counts f_blocks in fragments, so f_bsize is just the fallback for a zero fragment
    // size. Free space is compared with the total because it can change between the two readings.
    const uint64_t fragment = disk.f_frsize ? disk.f_frsize : disk.f_bsize;
    const uint64_t total = static_cast<uint64_t>(disk.f_blocks) * fragment;
    EXPECT_LE(f.freeDiskBytes, total);

    const SystemInfoTexts t = FormatSystemInfo(f);
    EXPECT_EQ(t.operatingSystem.find("Windows"), std::string::npos);
    EXPECT_NE(t.operatingSystem.find(names.sysname), std::string::npos);
    // The suffix " KB Free" is 8 characters long.
    EXPECT_EQ(t.availableMemory.substr(t.availableMemory.size() - 8), " KB Free");
    EXPECT_EQ(RunningSystemName(f), names.sysname);
}

TEST(SystemInfoTest, ReplacedSourceIsUsedUntilRestored) {
    SetSystemFactsSource([] {
        SystemFacts f;
        f.processor = "fixed";
        return f;
    });
    EXPECT_EQ(CurrentSystemFacts().processor, "fixed");
    // An empty function brings the real reader back. The replacement never sets haveMemory, so a
    // true value proves the switch, and later tests in this process see real facts again.
    SetSystemFactsSource({});
    EXPECT_TRUE(CurrentSystemFacts().haveMemory);
}

}  // namespace
}  // namespace nbx
