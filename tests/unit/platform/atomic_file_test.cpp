#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "temp_folder.h"

namespace nbx {
namespace {

using testing::TempFolder;

// Clears injected faults even when a check fails half-way.
struct FaultScope {
    explicit FaultScope(const AtomicWriteFaults& f) { SetAtomicWriteFaultsForTesting(f); }
    ~FaultScope() { SetAtomicWriteFaultsForTesting(AtomicWriteFaults{}); }
};

std::string Read(const std::string& path) {
    std::string out;
    EXPECT_TRUE(ReadWholeFile(path, out, 1 << 20)) << path;
    return out;
}

std::string Pattern(size_t size, int seed) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 31 + seed) & 0xFF);
    return s;
}

TEST(AtomicFile, CreatesAndReplacesFilesWhole) {
    TempFolder dir;
    const std::string path = dir / "Mode";
    const std::string first = Pattern(1176, 1);
    ASSERT_TRUE(WriteFileAtomically(path, first.data(), first.size()));
    EXPECT_EQ(Read(path), first);
    const std::string second = Pattern(92, 2);
    ASSERT_TRUE(WriteFileAtomically(path, second.data(), second.size()));
    EXPECT_EQ(Read(path), second);
    ASSERT_TRUE(WriteFileAtomically(path, nullptr, 0));
    EXPECT_EQ(Read(path), "");
    // No temporary file is left behind.
    EXPECT_EQ(TempFolder::List(dir.Path()), std::vector<std::string>{"Mode"});
}

TEST(AtomicFile, KeepsThePermissionsOfTheFileItReplaces) {
    TempFolder dir;
    const std::string path = dir / "default.dat";
    ASSERT_TRUE(WriteFileAtomically(path, "old", 3));
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(path, "new", 3));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(AtomicFile, AFailureAtAnyStepLeavesTheOldFileByteIdentical) {
    struct Case {
        const char* name;
        AtomicWriteFaults faults;
    };
    const size_t newSize = 4096 * 5 + 17;
    const Case cases[] = {
        {"write fails half-way", {static_cast<long>(newSize / 2), false, false}},
        {"write fails at once", {0, false, false}},
        {"write fails one byte short", {static_cast<long>(newSize - 1), false, false}},
        {"flush to disk fails", {-1, true, false}},
        {"rename fails", {-1, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir / "default.prp";
        const std::string old = Pattern(3000, 7);
        ASSERT_TRUE(WriteFileAtomically(path, old.data(), old.size()));
        const std::string replacement = Pattern(newSize, 9);
        {
            FaultScope scope(c.faults);
            EXPECT_FALSE(WriteFileAtomically(path, replacement.data(), replacement.size()));
        }
        EXPECT_EQ(Read(path), old);
        EXPECT_EQ(TempFolder::List(dir.Path()), std::vector<std::string>{"default.prp"});
        // The same write succeeds once the fault is gone.
        ASSERT_TRUE(WriteFileAtomically(path, replacement.data(), replacement.size()));
        EXPECT_EQ(Read(path), replacement);
    }
}

TEST(AtomicFile, AFailedFirstWriteCreatesNothing) {
    TempFolder dir;
    FaultScope scope({10, false, false});
    EXPECT_FALSE(WriteFileAtomically(dir / "new", "0123456789abcdef", 16));
    EXPECT_TRUE(TempFolder::List(dir.Path()).empty());
}

TEST(AtomicFile, UnwritableTargetsReturnFalse) {
    TempFolder dir;
    EXPECT_FALSE(WriteFileAtomically(dir / "missing/file", "x", 1));
    EXPECT_FALSE(WriteFileAtomically("", "x", 1));
    EXPECT_FALSE(WriteFileAtomically(dir.Path() + "/", "x", 1));
    ASSERT_TRUE(WriteFileAtomically(dir / "plain", "x", 1));
    EXPECT_FALSE(WriteFileAtomically(dir / "plain/file", "x", 1));  // a file as folder
}

TEST(AtomicFile, ReadOnlyFolderReturnsFalseAndKeepsTheOldFile) {
    // Run as an ordinary user that owns the folder: root would write into it whatever its
    // mode. The first write shows that only the mode stops the second.
    TempFolder dir;
    const std::string folder = dir / "ro";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_TRUE(testing::GiveToUnprivileged(folder));
    const std::string path = folder + "/Display";
    ASSERT_EQ(testing::RunUnprivileged([&] { return WriteFileAtomically(path, "old bytes", 9); }),
              1);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    EXPECT_EQ(testing::RunUnprivileged([&] {
                  std::string bytes;
                  return ReadWholeFile(path, bytes, 100) && bytes == "old bytes" &&
                         !WriteFileAtomically(path, "new bytes!", 10);
              }),
              1);
    EXPECT_EQ(Read(path), "old bytes");
    EXPECT_EQ(TempFolder::List(folder), std::vector<std::string>{"Display"});
}

TEST(AtomicFile, ReadWholeFileRefusesWhatItShouldNotRead) {
    TempFolder dir;
    const std::string path = dir / "ten";
    ASSERT_TRUE(WriteFileAtomically(path, "0123456789", 10));
    std::string out = "stale";
    EXPECT_TRUE(ReadWholeFile(path, out, 10));
    EXPECT_EQ(out, "0123456789");
    EXPECT_FALSE(ReadWholeFile(path, out, 9));  // too large
    EXPECT_EQ(out, "");
    EXPECT_FALSE(ReadWholeFile(dir / "absent", out, 100));
    EXPECT_FALSE(ReadWholeFile(dir.Path(), out, 100));  // a folder
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(ReadWholeFile(fifo, out, 100));  // returns at once instead of blocking
    // Larger than one read buffer.
    const std::string big = Pattern(100000, 3);
    ASSERT_TRUE(WriteFileAtomically(path, big.data(), big.size()));
    EXPECT_TRUE(ReadWholeFile(path, out, big.size()));
    EXPECT_EQ(out, big);
    EXPECT_FALSE(ReadWholeFile(path, out, big.size() - 1));
}

}  // namespace
}  // namespace nbx
