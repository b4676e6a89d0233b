/*
 * Exercises a store that keeps each settings record as a file of exactly its own bytes, named
 * after the value, in a folder found from the environment. The fixture points that environment at
 * a temporary folder, and the tests then write, close, damage or delete what is on disk before
 * reading again. The store keeps process-wide state between calls, so CloseSettingsKey stands for
 * the end of a run and the folder override must be cleared. A read succeeds only when the stored
 * size equals the size asked for.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/atomic_file.h"
#include "files/user_folders.h"
#include "temp_folder.h"

namespace nbx {
namespace {

using testing::TempFolder;

// Sets an environment variable for one test and puts the old value back.
class EnvScope {
public:
    // name is kept as a pointer and must outlive the object, which string literals do. The old
    // value is copied because a later setenv may invalidate what getenv returned. A null value
    // means the variable is to be absent, which differs from an empty one.
    EnvScope(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvScope() {
        // An empty optional means the variable did not exist before, so it is removed again and
        // not set to an empty string.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Every test runs against XDG_CONFIG_HOME in a folder of its own, as a user's session would.
class SettingsStore : public ::testing::Test {
protected:
    // xdg_ is built from dir_, so dir_ must be declared first. setenv copies the text, so the
    // temporary path may go away afterwards.
    SettingsStore() : xdg_("XDG_CONFIG_HOME", (dir_ / "config").c_str()) {
        // The override outlives a single test; an empty path switches it off so that the
        // environment decides again.
        SetSettingsFolderForTesting("");
    }
    // Runs before the members are destroyed, so the store is closed while its folder and the
    // environment variable are still in place.
    ~SettingsStore() override { CloseSettingsKey(); }

    std::string Folder() const { return dir_ / "config/Ondrel/Numbrix"; }
    bool FolderExists() const { return std::filesystem::is_directory(Folder()); }

    TempFolder dir_;
    EnvScope xdg_;
};

std::vector<unsigned char> Record(size_t size, unsigned char seed) {
    std::vector<unsigned char> r(size);
    // Bytes rise by 7 and wrap at 256, so seed 3 gives 3, 10, 17. Two seeds that differ as bytes
    // differ at each position, which makes old and new records easy to tell apart.
    for (size_t i = 0; i < size; ++i) r[i] = static_cast<unsigned char>(seed + i * 7);
    return r;
}

TEST_F(SettingsStore, FolderFollowsXdgConfigHomeOrHome) {
    // A separate home keeps the fallback path away from the user's real one and distinct from the
    // fixture's folder.
    TempFolder home;
    EnvScope homeScope("HOME", home.Path().c_str());
    EXPECT_EQ(SettingsFolder(), Folder());
    {
        // Each block ends by restoring the fixture's XDG_CONFIG_HOME, so the cases do not affect
        // each other. Unset, relative and empty values all lead to the fallback under HOME.
        EnvScope unset("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(SettingsFolder(), home.Path() + "/.config/Ondrel/Numbrix");
    }
    {
        EnvScope relative("XDG_CONFIG_HOME", "relative/config");
        EXPECT_EQ(SettingsFolder(), home.Path() + "/.config/Ondrel/Numbrix");
    }
    {
        EnvScope empty("XDG_CONFIG_HOME", "");
        EXPECT_EQ(SettingsFolder(), home.Path() + "/.config/Ondrel/Numbrix");
    }
    // The override wins although XDG_CONFIG_HOME is still set, and the write below shows that
    // storing follows it too, not just the reported path.
    SetSettingsFolderForTesting(dir_ / "own");
    EXPECT_EQ(SettingsFolder(), dir_ / "own");
    const auto mode = Record(1176, 3);
    ASSERT_TRUE(WriteSettings("Mode", mode.data(), 1176));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "own/Mode"));
    SetSettingsFolderForTesting("");
    EXPECT_EQ(SettingsFolder(), Folder());
}

TEST_F(SettingsStore, ValuesHoldExactlyTheRecordBytes) {
    const struct {
        const char* name;
        size_t size;
    } values[] = {{"Mode", 1176}, {"Display", 372}, {"MainKeypad", 92}, {"FunctionKeypad", 92}};
    for (const auto& v : values) {
        // The size also serves as the seed, cut to a byte: 1176 becomes 152 and 372 becomes 116.
        // The check after reopening can therefore rebuild the record without keeping it.
        const auto record = Record(v.size, static_cast<unsigned char>(v.size));
        ASSERT_TRUE(WriteSettings(v.name, record.data(), static_cast<int>(v.size))) << v.name;
    }
    // Closing first makes the reads open the store afresh, as the next run of the program would.
    CloseSettingsKey();
    for (const auto& v : values) {
        SCOPED_TRACE(v.name);
        std::vector<unsigned char> back(v.size);
        ASSERT_TRUE(ReadSettings(v.name, back.data(), static_cast<int>(v.size)));
        EXPECT_EQ(back, Record(v.size, static_cast<unsigned char>(v.size)));
        std::string file;
        ASSERT_TRUE(ReadWholeFile(Folder() + "/" + v.name, file, 4096));
        EXPECT_EQ(file, std::string(back.begin(), back.end()));
    }
    // The exact list also proves that writing leaves no temporary files beside the values.
    EXPECT_EQ(TempFolder::List(Folder()),
              (std::vector<std::string>{"Display", "FunctionKeypad", "MainKeypad", "Mode"}));
}

TEST_F(SettingsStore, AValueOfTheWrongSizeIsRejectedUntilRewritten) {
    // One byte short, one byte long, empty and a single byte: a longer value is refused as well,
    // not cut to fit.
    for (int stored : {1175, 1177, 0, 1}) {
        SCOPED_TRACE(stored);
        const auto wrong = Record(static_cast<size_t>(stored), 1);
        ASSERT_TRUE(WriteSettings("Mode", wrong.data(), stored));
        std::vector<unsigned char> buffer(1176);
        EXPECT_FALSE(ReadSettings("Mode", buffer.data(), 1176));
        // The next shutdown stores the right size, which then reads back.
        const auto right = Record(1176, 2);
        ASSERT_TRUE(WriteSettings("Mode", right.data(), 1176));
        EXPECT_TRUE(ReadSettings("Mode", buffer.data(), 1176));
        EXPECT_EQ(buffer, right);
    }
    std::vector<unsigned char> small(10);
    EXPECT_FALSE(ReadSettings("Missing", small.data(), 10));
    // Mode exists with 1176 bytes by now, so it is the negative size that is refused here.
    EXPECT_FALSE(ReadSettings("Mode", small.data(), -1));
}

TEST_F(SettingsStore, MissingFolderIsCreatedWithItsParentsOnFirstUse) {
    ASSERT_FALSE(std::filesystem::exists(dir_ / "config"));
    const auto record = Record(92, 5);
    ASSERT_TRUE(WriteSettings("MainKeypad", record.data(), 92));
    EXPECT_TRUE(FolderExists());
    // The store has to be closed before the deletion so that the read below must open it again.
    CloseSettingsKey();
    std::filesystem::remove_all(dir_ / "config");
    // A read opens the store too, so the folder comes back even though the value does not.
    std::vector<unsigned char> buffer(92);
    EXPECT_FALSE(ReadSettings("MainKeypad", buffer.data(), 92));
    EXPECT_TRUE(FolderExists());
}

TEST_F(SettingsStore, FolderDeletedBetweenRunsGivesDefaultsThenStoresAgain) {
    const auto record = Record(372, 9);
    ASSERT_TRUE(WriteSettings("Display", record.data(), 372));
    CloseSettingsKey();  // end of the first run
    // Only the innermost folder goes; its parent stays, unlike in the test above where the whole
    // tree is removed.
    std::filesystem::remove_all(Folder());
    std::vector<unsigned char> buffer(372);
    EXPECT_FALSE(ReadSettings("Display", buffer.data(), 372));
    ASSERT_TRUE(WriteSettings("Display", record.data(), 372));
    CloseSettingsKey();
    EXPECT_TRUE(ReadSettings("Display", buffer.data(), 372));
    EXPECT_EQ(buffer, record);
}

TEST_F(SettingsStore, FolderDeletedWhileOpenIsMadeAgainOnWrite) {
    const auto record = Record(92, 4);
    ASSERT_TRUE(WriteSettings("FunctionKeypad", record.data(), 92));
    // There is no CloseSettingsKey here on purpose: the store still counts as open when its folder
    // disappears, and the write has to notice and recover.
    std::filesystem::remove_all(dir_ / "config");
    EXPECT_TRUE(WriteSettings("FunctionKeypad", record.data(), 92));
    std::vector<unsigned char> buffer(92);
    EXPECT_TRUE(ReadSettings("FunctionKeypad", buffer.data(), 92));
    EXPECT_EQ(buffer, record);
}

TEST_F(SettingsStore, FailedOpeningIsTriedAgainOnTheNextCall) {
    // A plain file where the folder should be: nothing can be opened.
    const std::string blocker = dir_ / "config";
    ASSERT_TRUE(WriteFileAtomically(blocker, "x", 1));
    const auto record = Record(92, 6);
    std::vector<unsigned char> buffer(92);
    EXPECT_FALSE(WriteSettings("MainKeypad", record.data(), 92));
    EXPECT_FALSE(ReadSettings("MainKeypad", buffer.data(), 92));
    // The store is not closed after the failures, so the success below shows that a failed opening
    // is not remembered.
    ASSERT_TRUE(std::filesystem::remove(blocker));
    EXPECT_TRUE(WriteSettings("MainKeypad", record.data(), 92));
    EXPECT_TRUE(ReadSettings("MainKeypad", buffer.data(), 92));
}

TEST_F(SettingsStore, NamesThatCouldLeaveTheFolderAreRefused) {
    const auto record = Record(16, 1);
    std::vector<unsigned char> buffer(16);
    const char* bad[] = {nullptr, "", ".", "..", "/", "a/b", "../Mode", "/tmp/Mode", "Mode/"};
    for (const char* name : bad) {
        SCOPED_TRACE(name ? name : "(null)");
        EXPECT_FALSE(WriteSettings(name, record.data(), 16));
        EXPECT_FALSE(ReadSettings(name, buffer.data(), 16));
    }
    // This is where "../Mode" would have landed, one level above the settings folder.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "config/Ondrel/Mode"));
    EXPECT_TRUE(TempFolder::List(Folder()).empty());
    // Dots inside a name are harmless.
    EXPECT_TRUE(WriteSettings("...", record.data(), 16));
    EXPECT_TRUE(WriteSettings(".Mode", record.data(), 16));
}

TEST_F(SettingsStore, AFailedWriteKeepsTheOldValue) {
    const auto old = Record(1176, 1);
    ASSERT_TRUE(WriteSettings("Mode", old.data(), 1176));
    const auto replacement = Record(1176, 2);
    SetAtomicWriteFaultsForTesting({588, false, false});
    // The result is kept in a variable so that the faults can be switched off before any
    // assertion; a failing ASSERT leaves the test at once and would carry them into later tests.
    const bool written = WriteSettings("Mode", replacement.data(), 1176);
    SetAtomicWriteFaultsForTesting({});
    EXPECT_FALSE(written);
    std::vector<unsigned char> buffer(1176);
    ASSERT_TRUE(ReadSettings("Mode", buffer.data(), 1176));
    EXPECT_EQ(buffer, old);
    // One name in the list means the failed write also removed its unfinished file.
    EXPECT_EQ(TempFolder::List(Folder()), std::vector<std::string>{"Mode"});
}

TEST_F(SettingsStore, ReadOnlyFolderRefusesWritesAndKeepsValues) {
    const auto old = Record(92, 1);
    ASSERT_TRUE(WriteSettings("MainKeypad", old.data(), 92));
    // Closed so that the child process has to open the store itself under the changed permissions.
    CloseSettingsKey();
    // An ordinary user owning the folder, as root ignores the mode bits.
    ASSERT_TRUE(testing::GiveToUnprivileged(Folder()));
    // The value stays readable to the other user while the folder loses its write bit, so reading
    // must work and replacing the file must not.
    ASSERT_EQ(chmod((Folder() + "/MainKeypad").c_str(), 0644), 0);
    ASSERT_EQ(chmod(Folder().c_str(), 0555), 0);
    const auto replacement = Record(92, 2);
    // Checks made inside the child would not reach this process, so the step folds them into one
    // bool. 1 means the read matched and the write was refused; 0 and -1 both fail the test.
    EXPECT_EQ(testing::RunUnprivileged([&] {
                  std::vector<unsigned char> buffer(92);
                  return ReadSettings("MainKeypad", buffer.data(), 92) && buffer == old &&
                         !WriteSettings("MainKeypad", replacement.data(), 92);
              }),
              1);
    std::vector<unsigned char> buffer(92);
    ASSERT_TRUE(ReadSettings("MainKeypad", buffer.data(), 92));
    EXPECT_EQ(buffer, old);
}

TEST(TapePath, UnderTheDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before the first setenv, which may invalidate the pointer. Afterwards old only tells
    // whether the variable existed.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(TapePath(), "/data/home/Ondrel/Numbrix/tape.txt");
    setenv("XDG_DATA_HOME", "relative/not/taken", 1);
    const char* home = std::getenv("HOME");
    // The fallback can be predicted only when HOME is an absolute path, so otherwise this check is
    // left out.
    if (home && home[0] == '/') {
        EXPECT_EQ(TapePath(), std::string(home) + "/.local/share/Ondrel/Numbrix/tape.txt");
    }
    if (old) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
}  // namespace nbx
