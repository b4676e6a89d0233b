// What the fuzz targets share: a private folder per process, files written from fuzz bytes,
// and a whole calculator started on the headless back-end the way the program starts it.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/calculator.h"
#include "app/main_window.h"
#include "files/atomic_file.h"
#include "fuzz_check.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/headless/headless_platform.h"
#include "platform/settings_store.h"

namespace nbx::fuzz {

// A folder of this process's own under the temporary folder, made on first use. The settings
// store and the current directory live in it, so parallel fuzzers never share files.
inline const std::string& ScratchFolder() {
    // Never freed, so that it outlives the exit handler that removes the folder.
    static const std::string* folder = [] {
        // In memory where the machine has it: every file is replaced with an fsync, which on a
        // disk would make the fuzzers wait on it rather than run.
        // NBX_FUZZ_SCRATCH names the folder to make it in (the smoke script's own, removed
        // when it ends: libFuzzer does not always run exit handlers).
        std::error_code ec;
        const char* chosen = std::getenv("NBX_FUZZ_SCRATCH");
        const std::filesystem::path base = chosen && *chosen ? std::filesystem::path(chosen)
                                           : access("/dev/shm", W_OK) == 0
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path(ec);
        std::string pattern = (base / "nbx-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::filesystem::create_directories(pattern + "/config");
        std::filesystem::create_directories(pattern + "/work");
        setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
        // The history tape takes each line as it comes: not into the user's own.
        setenv("XDG_DATA_HOME", (pattern + "/config").c_str(), 1);
        SetSettingsFolderForTesting("");
        if (chdir((pattern + "/work").c_str()) != 0) std::abort();
        // Left behind only when the process is killed.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchFolder(), ec);
        });
        return new std::string(pattern);
    }();
    return *folder;
}

inline std::string WorkFile(const char* name) {
    return ScratchFolder() + "/work/" + name;
}

// Empties the settings store and the current directory between inputs.
inline void ForgetFiles() {
    std::error_code ec;
    for (const char* sub : {"/config", "/work"}) {
        for (const auto& e : std::filesystem::directory_iterator(ScratchFolder() + sub, ec)) {
            std::filesystem::remove_all(e.path(), ec);
        }
    }
    CloseSettingsKey();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    if (!WriteFileAtomically(path, bytes.data(), bytes.size())) std::abort();
}

// One calculator on a fresh headless back-end, started by the program's own start-up and
// closed by its own close path. Unscripted dialogs close at once; message boxes take their
// default answer; file dialogs are cancelled.
class HeadlessSession {
public:
    HeadlessSession() : dialogs_(platform_), application_(platform_, dialogs_) { ScratchFolder(); }
    ~HeadlessSession() {
        Close();
        CloseSettingsKey();
    }
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    bool Launch() {
        mainWindow_ = application_.Start();
        return mainWindow_ != nullptr && TheCalculator() != nullptr;
    }
    // Delivers posted commands and closes; false once the main window has gone.
    bool Pump() {
        platform_.ProcessPosted();
        if (!application_.MainWindow()) mainWindow_ = nullptr;
        return mainWindow_ != nullptr && TheCalculator() != nullptr;
    }
    void Close() {
        if (mainWindow_ && application_.MainWindow()) platform_.CloseWindow(mainWindow_);
        mainWindow_ = nullptr;
    }
    HeadlessPlatform& Platform() { return platform_; }
    Window* MainWindow() const { return mainWindow_; }
    Calculator* TheCalculator() const { return application_.TheCalculator(); }

private:
    HeadlessPlatform platform_;
    HeadlessDialogPlatform dialogs_;
    Application application_;
    Window* mainWindow_ = nullptr;
};

}  // namespace nbx::fuzz
