// What could not be read is never replaced: a "default.dat" or tape that is there but is
// unreadable, of another kind, too large or refused for memory is named once at the start, the
// session starts without it, and after a session with work in it the file is byte for byte
// what it was. Links are followed only to files of their own kind; records that are no records
// are still replaced, never through a link. Files whose bytes would not change are not
// rewritten, and the tape only when lines were added or cleared.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "engine/commands.h"
#include "engine/tape.h"
#include "unit/support/calculator_fixture.h"
#include "unit/support/memory_cgroup.h"

namespace nbx {
namespace {

using testing::TempFolder;

std::string Header(int32_t columns, int32_t rows) {
    std::string out;
    const int32_t dims[10] = {columns, rows, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int32_t d : dims) {
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<char>(static_cast<uint32_t>(d) >> (8 * k)));
    }
    return out;
}

void Write(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

ino_t Inode(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

class KeptFilesTest : public testing::CalculatorEnvironment {
protected:
    void TearDown() override {
        ValueStack::SetLevelMemoryBudgetForTesting(0);
        CalculatorEnvironment::TearDown();
    }
    std::string TapeFile() const { return data.Path() + "/Ondrel/Numbrix/tape.txt"; }
    // The start's one box, when there is exactly one "Warning" naming each of `named`.
    bool StartBoxNames(const std::vector<std::string>& named) const {
        if (platform.boxes.size() != 1 || platform.boxes[0].caption != "Warning") return false;
        for (const std::string& n : named) {
            if (platform.boxes[0].text.find(n) == std::string::npos) return false;
        }
        return true;
    }
    // Work that would write both files: a calculation on the tape and a new value to keep.
    void Work() { Keys("2+3="); }
};

struct KeptCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    std::string reason;  // what the box says of it
};

// Each kind of unreadable "default.dat": the box names it with its folder and the reason, the
// session has a single 0, and the file (and a link to it) is untouched after work and close.
TEST_F(KeptFilesTest, AnUnreadableDataFileIsNamedAndKeptWhole) {
    const KeptCase cases[] = {
        {"a link to a text file",
         [this](const std::string& path) {
             Write(work / "notes.txt", "Shopping: milk, eggs, and a 40-byte line of text.\n");
             ASSERT_EQ(symlink("notes.txt", path.c_str()), 0);
         },
         "it is not a calculation data file"},
        {"shorter than its dimensions",
         [](const std::string& path) { Write(path, Header(3, 2).substr(0, 39)); },
         "it is not a calculation data file"},
        {"dimensions beyond 32 bits",
         [](const std::string& path) { Write(path, Header(65536, 65536)); },
         "it is not a calculation data file"},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); },
         "it is not a calculation data file"},
        {"more cells than memory allows",
         [](const std::string& path) {
             ValueStack::SetLevelMemoryBudgetForTesting(size_t{64} << 20);
             Write(path, Header(20000, 20000) + std::string(8, '\1'));
         },
         "not enough memory for an array of 20000 x 20000 cells"},
    };
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WorkPath("default.dat");
        c.make(path);
        const std::string target = std::filesystem::is_symlink(path)
                                       ? WorkPath(std::filesystem::read_symlink(path).string())
                                       : path;
        const std::string before =
            std::filesystem::is_directory(path) ? "" : testing::ReadText(target);
        Launch();
        EXPECT_TRUE(StartBoxNames(
            {"the calculation data \"default.dat\" in " + work.Path() + ": " + c.reason}))
            << (platform.boxes.empty() ? "no box" : platform.boxes[0].text);
        EXPECT_EQ(calc->GetEngine().Stack().CellCount(), 1);
        EXPECT_EQ(Shown(), "0.");
        Work();
        Close();
        EXPECT_EQ(platform.boxes.size(), 1u) << "the close said nothing more";
        if (std::filesystem::is_directory(path)) {
            EXPECT_TRUE(std::filesystem::is_empty(path));
        } else {
            EXPECT_EQ(testing::ReadText(target), before);
        }
        EXPECT_EQ(std::filesystem::is_symlink(path), target != path);
        // Once mended, the next start reads nothing amiss.
        std::filesystem::remove_all(path);
        std::filesystem::remove(WorkPath("notes.txt"));
        platform.boxes.clear();
        ValueStack::SetLevelMemoryBudgetForTesting(0);
        Launch();
        EXPECT_TRUE(platform.boxes.empty());
        Close();
        std::filesystem::remove(path);
    }
}

// The tape: a link to a file of other lines, an oversized file and one of mixed lines are named
// and kept; the session's lines are not written to them.
TEST_F(KeptFilesTest, AnUnreadableTapeIsNamedAndKeptWhole) {
    std::string oversized;
    while (oversized.size() <= (16u << 20)) oversized += "1 + 1 = 2\t0x1p+1\n";
    const KeptCase cases[] = {
        {"a link to a file of other lines",
         [this](const std::string& path) {
             Write(work / "passwd",
                   "root:x:0:0:root:/root:/bin/bash\nuser:x:1000:1000::/home/u:\n");
             std::filesystem::create_directories(std::filesystem::path(path).parent_path());
             ASSERT_EQ(symlink((work / "passwd").c_str(), path.c_str()), 0);
         },
         "it holds lines that are not history tape lines"},
        {"tape lines among others",
         [](const std::string& path) { Write(path, "1 + 1 = 2\nDear diary,\n2 + 2 = 4\n"); },
         "it holds lines that are not history tape lines"},
        {"larger than a tape can be", [&](const std::string& path) { Write(path, oversized); },
         "it is larger than a history tape can be"},
    };
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = TapeFile();
        c.make(path);
        const std::string target =
            std::filesystem::is_symlink(path) ? std::filesystem::read_symlink(path).string() : path;
        const std::string before = testing::ReadText(target);
        Launch();
        EXPECT_TRUE(StartBoxNames(
            {"the history tape \"tape.txt\" in " + data.Path() + "/Ondrel/Numbrix: " + c.reason}))
            << (platform.boxes.empty() ? "no box" : platform.boxes[0].text);
        EXPECT_EQ(calc->GetEngine().HistoryTape().Count(), 0);
        Work();
        EXPECT_EQ(calc->GetEngine().HistoryTape().Count(), 1);
        Close();
        EXPECT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(testing::ReadText(target), before);
        EXPECT_EQ(std::filesystem::is_symlink(path), target != path);
        std::filesystem::remove(path);
        platform.boxes.clear();
    }
}

// Unreadable for the user (mode 000): both files are named in the one box and keep their bytes
// and their mode. As root the files could be read, so the session runs as another user.
TEST_F(KeptFilesTest, FilesTheUserMayNotReadAreNamedInOneBoxAndKept) {
    const std::string tape = TapeFile();
    Write(tape, "1 + 1 = 2\n");
    const std::string dataFile = WorkPath("default.dat");
    Write(dataFile, Header(1, 1) + std::string(8, '\0'));
    for (const std::string& p : {config.Path(), data.Path(), data.Path() + "/Ondrel",
                                 data.Path() + "/Ondrel/Numbrix", work.Path(), tape, dataFile}) {
        ASSERT_TRUE(testing::GiveToUnprivileged(p)) << p;
    }
    ASSERT_EQ(chmod(tape.c_str(), 0), 0);
    ASSERT_EQ(chmod(dataFile.c_str(), 0), 0);
    const std::string denied = std::strerror(EACCES);
    const int result = testing::RunUnprivileged([&] {
        Launch();
        const bool named = StartBoxNames(
            {"the history tape \"tape.txt\" in " + data.Path() + "/Ondrel/Numbrix: " + denied,
             "the calculation data \"default.dat\" in " + work.Path() + ": " + denied});
        Work();
        Close();
        return named && platform.boxes.size() == 1;
    });
    ASSERT_NE(result, -1) << "the unprivileged session did not run";
    EXPECT_EQ(result, 1);
    for (const std::string& p : {tape, dataFile}) {
        struct stat st;
        ASSERT_EQ(stat(p.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0u) << p;
        chmod(p.c_str(), 0644);
    }
    EXPECT_EQ(testing::ReadText(tape), "1 + 1 = 2\n");
    EXPECT_EQ(testing::ReadText(dataFile), Header(1, 1) + std::string(8, '\0'));
}

// A record linked to a file of another kind: the record is replaced by the program's own in
// its folder, the file the link led to is left alone. A damaged record file of our own is
// replaced by the defaults, as it always was.
TEST_F(KeptFilesTest, ARecordLinkedToAnotherKindOfFileIsNotWrittenThrough) {
    const std::string folder = config.Path() + "/Ondrel/Numbrix";
    std::filesystem::create_directories(folder);
    Write(work / "notes.txt", "not a record\n");
    ASSERT_EQ(symlink((work / "notes.txt").c_str(), (folder + "/Mode").c_str()), 0);
    Write(folder + "/Display", std::string(371, 'x'));  // one byte short: damaged
    Launch();
    EXPECT_TRUE(platform.boxes.empty());
    Close();
    EXPECT_EQ(testing::ReadText(work / "notes.txt"), "not a record\n");
    EXPECT_FALSE(std::filesystem::is_symlink(folder + "/Mode"));
    EXPECT_EQ(std::filesystem::file_size(folder + "/Mode"), 1176u);
    EXPECT_EQ(std::filesystem::file_size(folder + "/Display"), 372u);
}

// "default.dat" linked to a data file elsewhere, or to none yet, is written through the link.
TEST_F(KeptFilesTest, ADataFileLinkIsFollowedToADataFileOrToNone) {
    TempFolder elsewhere;
    ASSERT_EQ(symlink((elsewhere / "kept.dat").c_str(), WorkPath("default.dat").c_str()), 0);
    Launch();
    EXPECT_TRUE(platform.boxes.empty());
    Work();
    Close();
    ASSERT_EQ(std::filesystem::file_size(elsewhere / "kept.dat"), 48u);
    Launch();
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(Shown(), "5.");
    Keys("*2=");
    Close();
    const std::string bytes = testing::ReadText(elsewhere / "kept.dat");
    double value = 0;
    std::memcpy(&value, bytes.data() + 40, 8);
    EXPECT_EQ(value, 10);
    EXPECT_TRUE(std::filesystem::is_symlink(WorkPath("default.dat")));
}

// A session that changes nothing rewrites nothing: every file keeps its inode (a replacement
// would give a new one); the tape is written again only once lines were added or cleared.
TEST_F(KeptFilesTest, OnlyWhatChangedIsWritten) {
    Launch();
    Work();
    Close();
    const std::string folder = config.Path() + "/Ondrel/Numbrix/";
    const std::vector<std::string> files = {folder + "Mode",
                                            folder + "Display",
                                            folder + "MainKeypad",
                                            folder + "FunctionKeypad",
                                            folder + "View",
                                            WorkPath("default.dat"),
                                            TapeFile()};
    std::vector<ino_t> inodes;
    for (const std::string& f : files) {
        inodes.push_back(Inode(f));
        ASSERT_NE(inodes.back(), 0u) << f;
    }
    Launch();
    Close();
    for (size_t k = 0; k < files.size(); ++k) EXPECT_EQ(Inode(files[k]), inodes[k]) << files[k];

    // A calculation that ends where it began: the tape has a new line, the data file the same 5.
    Launch();
    Keys("5=");
    Keys("+0=");
    Close();
    EXPECT_EQ(Inode(WorkPath("default.dat")), inodes[5]);
    EXPECT_NE(Inode(TapeFile()), inodes[6]);
    EXPECT_EQ(testing::ReadText(TapeFile()).find("5 + 0 = 5"),
              std::string("2 + 3 = 5\t0x1.4p+2\n").size());

    // Cleared, the tape is written empty.
    Launch();
    calc->GetEngine().HistoryTape().Clear();
    Close();
    EXPECT_EQ(testing::ReadText(TapeFile()), "");
}

// A tape line's exact value is recalled only when it is what the line shows; otherwise what the
// line shows is read.
TEST_F(KeptFilesTest, RecallTakesTheExactValueOnlyWhenItIsWhatTheLineShows) {
    Write(TapeFile(),
          "2 + 2 = 4\t0x1.1ccf385ebc8ap+1023\n"  // 1e308 behind a 4
          "7 + 1 = 8\tjunk\n");
    Launch();
    EXPECT_TRUE(platform.boxes.empty());
    Keys("1/3=");  // a line of this session: its value is what it shows, rounded
    ASSERT_EQ(calc->GetEngine().HistoryTape().Count(), 3);
    ASSERT_TRUE(calc->RecallTapeLine(0));
    EXPECT_EQ(Top(), 4);
    ASSERT_TRUE(calc->RecallTapeLine(1));
    EXPECT_EQ(Top(), 8);
    ASSERT_TRUE(calc->RecallTapeLine(2));
    EXPECT_EQ(Top(), 1.0 / 3.0);
    // In another format the exact value no longer shows as the line does: the line is read.
    calc->Display().SetDecimalFormat(calc->Display().Format().decimalFormat, 4);
    ASSERT_TRUE(calc->RecallTapeLine(2));
    EXPECT_NE(Top(), 1.0 / 3.0);
    EXPECT_NEAR(Top(), 1.0 / 3.0, 1e-9);
}

// In a memory cgroup of 1 GB: a "default.dat" of 40 bytes asking for 20000 x 20000 cells starts
// the calculator with a single 0 and the message, and the file stays; one of 10000 x 10000
// loads, and "+ 1 =" on it is refused with "Not enough memory" rather than the process being
// killed; the settings are saved at the close either way.
TEST_F(KeptFilesTest, InASmallCgroupHugeArraysAreRefusedNotKilled) {
    testing::MemoryCgroup cgroup(size_t{1} << 30);
    if (!cgroup.Made()) GTEST_SKIP() << "no memory cgroup can be made here: " << cgroup.Reason();
    const std::string path = WorkPath("default.dat");
    cgroup.ExpectInChild([&] {
        int code = 0;
        Write(path, Header(20000, 20000));
        Launch();
        if (!StartBoxNames({"not enough memory for an array of 20000 x 20000 cells"})) code |= 4;
        if (calc->GetEngine().Stack().CellCount() != 1) code |= 8;
        Close();
        if (testing::ReadText(path) != Header(20000, 20000)) code |= 16;
        if (!FileExists(SettingsPath("Mode"))) code |= 32;

        // 800 MB of zeros, sparse on the disk.
        Write(path, Header(10000, 10000));
        if (truncate(path.c_str(), 40 + off_t{800000000}) != 0) _exit(3);
        platform.boxes.clear();
        std::filesystem::remove(SettingsPath("Mode"));
        Launch();
        if (!platform.boxes.empty() || calc->GetEngine().Stack().CellCount() != 100000000)
            code |= 64;
        Keys("+1=");
        if (platform.boxes.size() != 1 ||
            platform.boxes[0].text.find("Not enough memory for an array of 10000 x 10000") ==
                std::string::npos) {
            code |= 128;
        }
        Close();
        if (!FileExists(SettingsPath("Mode"))) code |= 32;
        return code;
    });
}

}  // namespace
}  // namespace nbx
