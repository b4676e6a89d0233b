// The closing save is never lost without a word: when a settings record or "default.dat"
// cannot be written, the user is told what, where and why before the window goes, and may
// retry (the save then works once the cause is gone) or close anyway. With no one to ask (a
// signal) it goes to standard error and the exit status. A save that works says nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/signals.h"
#include "engine/commands.h"
#include "files/atomic_file.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

using testing::TempFolder;

const char* const kRecords[] = {"Mode", "Display", "MainKeypad", "FunctionKeypad"};

class ClosingSaveTest : public testing::CalculatorFixture {
public:
    std::string SettingsFolder() const { return config.Path() + "/Ondrel/Numbrix"; }

protected:
    void TearDown() override {
        SetAtomicWriteFaultsForTesting({});
        platform.whileBoxOpen = nullptr;
        CalculatorFixture::TearDown();
    }

    // Leaves 2 + 3 × 4 pending, so that a save that works stores 14.
    void Work() {
        Keys("7");
        Key(kCmdMemoryInput);
        Key(kCmdAllClear);
        Keys("2+3*4");
    }

    // What a clean close leaves: the four records whole and 14 in "default.dat".
    void ExpectEverythingSaved() {
        for (const char* record : kRecords) {
            EXPECT_TRUE(FileExists(SettingsPath(record))) << record;
        }
        const std::vector<uint8_t> data = ReadFile(WorkPath("default.dat"));
        ASSERT_EQ(data.size(), 48u);
        double value = 0;
        std::memcpy(&value, data.data() + 40, 8);
        EXPECT_EQ(value, 14);
    }

    bool HasTemporary(const std::string& folder) const {
        for (const std::string& name : TempFolder::List(folder)) {
            if (name.find(".tmp-") != std::string::npos) return true;
        }
        return false;
    }
};

struct FailingSave {
    const char* name;
    std::function<void(ClosingSaveTest&)> cause;
    std::function<void(ClosingSaveTest&)> mend;  // what the user does while the box is open
    std::vector<std::string> named;              // besides the folder, what the box names
    bool namesData;                              // "default.dat" among them
    int error;
};

// Every way the closing save fails: the box names the files and the folder with the system's
// reason, Retry after the cause has gone writes everything, and only one box was needed.
TEST_F(ClosingSaveTest, EachFailureIsShownWithItsReasonAndRetryWorksOnceMended) {
    const FailingSave cases[] = {
        {"full file system",
         [](ClosingSaveTest&) {
             SetAtomicWriteFaultsForTesting({0, false, false, false});
         },
         [](ClosingSaveTest&) { SetAtomicWriteFaultsForTesting({}); },
         {"the settings \"Mode\"", "the settings \"Display\"", "the settings \"MainKeypad\"",
          "the settings \"FunctionKeypad\""},
         true,
         ENOSPC},
        {"folders that refuse new files",
         [](ClosingSaveTest&) {
             SetAtomicWriteFaultsForTesting({-1, false, false, true});
         },
         [](ClosingSaveTest&) { SetAtomicWriteFaultsForTesting({}); },
         {"the settings \"Mode\"", "the settings \"FunctionKeypad\""},
         true,
         EACCES},
        {"a file where the settings folder should be",
         [](ClosingSaveTest& t) {
             std::filesystem::remove_all(t.SettingsFolder());
             ASSERT_TRUE(WriteFileAtomically(t.SettingsFolder(), "x", 1));
         },
         [](ClosingSaveTest& t) { std::filesystem::remove(t.SettingsFolder()); },
         {"the settings \"Mode\"", "the settings \"Display\""},
         false,
         ENOTDIR},
    };
    for (const FailingSave& c : cases) {
        SCOPED_TRACE(c.name);
        if (!mainWindow) Launch();
        Work();
        platform.boxes.clear();
        c.cause(*this);
        platform.whileBoxOpen = [&](const HeadlessPlatform::BoxRecord&) {
            if (platform.boxes.size() == 1) c.mend(*this);
        };
        // Retry, and should that fail as well, close: a test must not loop for ever.
        platform.boxAnswers = {kIdRetry, kIdCancel};
        Close();
        platform.whileBoxOpen = nullptr;
        SetAtomicWriteFaultsForTesting({});

        ASSERT_EQ(platform.boxes.size(), 1u);
        const HeadlessPlatform::BoxRecord& box = platform.boxes[0];
        EXPECT_EQ(box.caption, "Warning");
        EXPECT_EQ(box.style, static_cast<unsigned>(kMbRetryCancel | kMbIconExclamation));
        EXPECT_NE(box.owner, nullptr) << "the box is owned by the window, still there";
        for (const std::string& what : c.named) {
            EXPECT_NE(
                box.text.find(what + " in " + SettingsFolder() + ": " + std::strerror(c.error)),
                std::string::npos)
                << what << " in:\n"
                << box.text;
        }
        const std::string data = "the calculation data \"default.dat\" in " + work.Path() + ": " +
                                 std::strerror(c.error);
        EXPECT_EQ(box.text.find(data) != std::string::npos, c.namesData) << box.text;
        EXPECT_EQ(platform.quitCode, 0);
        ExpectEverythingSaved();
        EXPECT_FALSE(HasTemporary(SettingsFolder()));
        EXPECT_FALSE(HasTemporary(work.Path()));
        std::filesystem::remove_all(SettingsFolder());
        std::filesystem::remove(WorkPath("default.dat"));
    }
}

TEST_F(ClosingSaveTest, CancelClosesWithoutWritingBehindTheUsersBack) {
    Work();
    SetAtomicWriteFaultsForTesting({0, false, false, false});
    // The disk has room again by the time the user answers; Cancel still means "do not save".
    platform.whileBoxOpen = [](const HeadlessPlatform::BoxRecord&) {
        SetAtomicWriteFaultsForTesting({});
    };
    platform.boxAnswers = {kIdCancel};
    Close();
    EXPECT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(app->MainWindow(), nullptr);
    EXPECT_EQ(platform.quitCode, 0);
    for (const char* record : kRecords) EXPECT_FALSE(FileExists(SettingsPath(record))) << record;
    EXPECT_FALSE(FileExists(WorkPath("default.dat")));
}

TEST_F(ClosingSaveTest, ARemovedWorkingFolderIsNamedAndCancelStillCloses) {
    Work();
    ASSERT_EQ(rmdir(work.Path().c_str()), 0);
    platform.boxAnswers = {kIdRetry, kIdCancel};
    Close();
    // The folder does not come back, so the retry fails the same way and the user closes.
    ASSERT_EQ(platform.boxes.size(), 2u);
    const std::string& text = platform.boxes[1].text;
    EXPECT_NE(text.find("the calculation data \"default.dat\" in the working folder: " +
                        std::string(std::strerror(ENOENT))),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("the settings"), std::string::npos) << "the records were written";
    for (const char* record : kRecords) EXPECT_TRUE(FileExists(SettingsPath(record))) << record;
}

TEST_F(ClosingSaveTest, ASaveThatWorksSaysNothing) {
    Work();
    Close();
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(platform.quitCode, 0);
    ExpectEverythingSaved();
}

// A close from outside the window has no one to ask: standard error and the exit status.
TEST_F(ClosingSaveTest, AFailedSaveOnACloseFromOutsideGoesToStandardErrorAndTheExitCode) {
    Work();
    SetAtomicWriteFaultsForTesting({0, false, false, false});
    ::testing::internal::CaptureStderr();
    app->CloseFromOutside();
    platform.ProcessPosted();
    const std::string err = ::testing::internal::GetCapturedStderr();
    mainWindow = nullptr;
    calc = nullptr;
    EXPECT_EQ(app->MainWindow(), nullptr);
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(platform.quitCode, kExitSaveFailed);
    for (const char* record : kRecords) {
        EXPECT_NE(err.find(std::string("numbrix: could not save the settings \"") + record +
                           "\" in " + SettingsFolder() + ": " + std::strerror(ENOSPC) + "\n"),
                  std::string::npos)
            << err;
    }
    EXPECT_NE(err.find("numbrix: could not save the calculation data \"default.dat\" in " +
                       work.Path() + ": " + std::strerror(ENOSPC) + "\n"),
              std::string::npos)
        << err;

    // The next close from outside that works is silent and ends with 0.
    SetAtomicWriteFaultsForTesting({});
    Launch();
    Work();
    ::testing::internal::CaptureStderr();
    app->CloseFromOutside();
    platform.ProcessPosted();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    mainWindow = nullptr;
    calc = nullptr;
    EXPECT_EQ(platform.quitCode, 0);
    ExpectEverythingSaved();
}

// A signal while the warning is open cancels it (as the window system does with every open
// dialog): nobody chose, so the failure goes to standard error and the exit status.
TEST_F(ClosingSaveTest, ASignalWhileTheWarningIsOpenReportsOnStandardError) {
    ASSERT_GE(InstallShutdownSignals(), 0);
    Work();
    SetAtomicWriteFaultsForTesting({0, false, false, false});
    platform.whileBoxOpen = [](const HeadlessPlatform::BoxRecord&) { raise(SIGTERM); };
    platform.boxAnswers = {kIdCancel};
    ::testing::internal::CaptureStderr();
    Close();
    const std::string err = ::testing::internal::GetCapturedStderr();
    RemoveShutdownSignals();
    EXPECT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.quitCode, kExitSaveFailed);
    EXPECT_NE(err.find("numbrix: could not save the settings \"Mode\" in " + SettingsFolder() +
                       ": " + std::strerror(ENOSPC)),
              std::string::npos)
        << err;
}

// A truly read-only settings folder, for a user the mode bits apply to (root ignores them):
// the warning says so, and making the folder writable while it is open lets Retry save.
class ReadOnlySettingsTest : public testing::CalculatorEnvironment {};

TEST_F(ReadOnlySettingsTest, TheWarningSaysPermissionDeniedAndRetryWorksOnceWritable) {
    const std::string folder = config.Path() + "/Ondrel/Numbrix";
    std::filesystem::create_directories(folder);
    for (const std::string& path :
         {config.Path(), config.Path() + "/Ondrel", folder, work.Path(), data.Path()}) {
        ASSERT_TRUE(testing::GiveToUnprivileged(path)) << path;
    }
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    const int result = testing::RunUnprivileged([&] {
        Launch();
        Keys("2+3*4");
        platform.whileBoxOpen = [&](const HeadlessPlatform::BoxRecord&) {
            chmod(folder.c_str(), 0755);
        };
        platform.boxAnswers = {kIdRetry, kIdCancel};
        Close();
        if (platform.boxes.size() != 1) return false;
        const std::string& text = platform.boxes[0].text;
        const std::string expected =
            "the settings \"Mode\" in " + folder + ": " + std::strerror(EACCES);
        return text.find(expected) != std::string::npos &&
               text.find("default.dat") == std::string::npos &&
               access((folder + "/Mode").c_str(), F_OK) == 0;
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(FileExists(folder + "/Mode"));
    EXPECT_TRUE(FileExists(WorkPath("default.dat")));
}

// Records and "default.dat" kept elsewhere through symbolic links (a dotfile repository) are
// saved through the links, which stay; and a folder that takes no new files still gets its
// existing files rewritten, without a word.
class LinkedFilesTest : public testing::CalculatorEnvironment {};

TEST_F(LinkedFilesTest, SavesGoThroughLinksAndIntoFoldersThatRefuseNewFiles) {
    TempFolder dotfiles;
    const std::string settings = config.Path() + "/Ondrel/Numbrix";
    std::filesystem::create_directories(settings);
    std::vector<std::pair<std::string, std::string>> links;  // link, target
    for (const char* record : kRecords) {
        links.push_back({settings + "/" + record, dotfiles / record});
    }
    links.push_back({WorkPath("default.dat"), dotfiles / "default.dat"});
    for (const auto& [link, target] : links) {
        ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0) << link;
    }
    auto expectLinksKept = [&] {
        for (const auto& [link, target] : links) {
            struct stat st;
            ASSERT_EQ(lstat(link.c_str(), &st), 0) << link;
            EXPECT_TRUE(S_ISLNK(st.st_mode)) << link << " was replaced by a file";
        }
    };

    Launch();
    // "=" puts a line on the tape, so that the tape file too is there for the next session
    // (it is written only when it has something new).
    Keys("2+3*4=");
    Close();
    EXPECT_TRUE(platform.boxes.empty());
    expectLinksKept();
    for (const auto& [link, target] : links) EXPECT_TRUE(FileExists(target)) << target;
    std::vector<uint8_t> data = ReadFile(dotfiles / "default.dat");
    ASSERT_EQ(data.size(), 48u);
    double value = 0;
    std::memcpy(&value, data.data() + 40, 8);
    EXPECT_EQ(value, 14);

    // The next session, with folders that refuse new files: the files are rewritten in place.
    Launch();
    EXPECT_EQ(Shown(), "14.");
    Keys("*2=");
    SetAtomicWriteFaultsForTesting({-1, false, false, true});
    Close();
    SetAtomicWriteFaultsForTesting({});
    EXPECT_TRUE(platform.boxes.empty());
    expectLinksKept();
    data = ReadFile(dotfiles / "default.dat");
    ASSERT_EQ(data.size(), 48u);
    std::memcpy(&value, data.data() + 40, 8);
    EXPECT_EQ(value, 28);
    EXPECT_EQ(TempFolder::List(dotfiles.Path()).size(), links.size()) << "nothing else made";
}

// Writes killed half-way leave their temporary files; the next start removes those of ended
// writers from the settings folder and the working folder, and nothing else.
class LeftoverTest : public testing::CalculatorEnvironment {};

TEST_F(LeftoverTest, TheStartRemovesTemporaryFilesOfEndedWritersOnly) {
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    ASSERT_GT(ended, 0);
    waitpid(ended, nullptr, 0);
    const std::string dead = std::to_string(ended);
    const std::string live = std::to_string(getpid());
    const std::string settings = config.Path() + "/Ondrel/Numbrix";
    std::filesystem::create_directories(settings);
    const std::vector<std::string> stale = {settings + "/Mode.tmp-" + dead + "-0123abcd",
                                            WorkPath("default.dat.tmp-" + dead + "-deadbeef")};
    const std::vector<std::string> kept = {
        settings + "/Display.tmp-" + live + "-0123abcd", settings + "/Mode.tmp-" + dead + "-0123",
        WorkPath("default.dat.tmp-" + live + "-deadbeef"), WorkPath("notes.tmp-" + dead + "-x"),
        WorkPath("notes.txt")};
    for (const std::string& path : stale) ASSERT_TRUE(WriteFileAtomically(path, "s", 1));
    for (const std::string& path : kept) ASSERT_TRUE(WriteFileAtomically(path, "k", 1));
    Launch();
    for (const std::string& path : stale) EXPECT_FALSE(FileExists(path)) << path;
    for (const std::string& path : kept) EXPECT_TRUE(FileExists(path)) << path;
}

}  // namespace
}  // namespace nbx
