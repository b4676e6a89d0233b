// A headless back-end with a main window and a settings folder of its own: enough to build
// keypads and self-drawn windows without a whole calculator.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "keypad/keypad_window.h"
#include "platform/headless/headless_platform.h"
#include "platform/settings_store.h"
#include "unit/platform/temp_folder.h"

namespace nbx::testing {

// Remembers the commands the main window receives.
class CommandLog : public WindowHandler {
public:
    // Returns true to report the command as handled, whatever its id.
    bool OnCommand(int id, intptr_t) override {
        commands.push_back(id);
        return true;
    }
    // In order of arrival, repeats included, so that a test can compare the whole sequence at
    // once.
    std::vector<int> commands;
};

class KeypadEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before a keypad's Create, which reads its record from this folder.
        SetSettingsFolderForTesting(settings.Path());
        mainWindow = static_cast<HeadlessWindow*>(platform.CreateWindow(
            WindowKind::Main, nullptr, 0, Rect{0, 0, 400, 400}, kStyleVisible, "Numbrix"));
        mainWindow->SetHandler(&log);
    }
    // Runs before the members are destroyed, so the setting no longer names this test's folder
    // when settings goes away.
    void TearDown() override { SetSettingsFolderForTesting(""); }

    static HeadlessWindow* Button(const KeypadWindow& keypad, int index) {
        // The index is not checked. A key without a button gives null, which the cast keeps.
        return static_cast<HeadlessWindow*>(keypad.Keys()[index].button);
    }
    // The face a key's button shows: its text.
    static std::string Face(const KeypadWindow& keypad, int index) {
        const HeadlessWindow* b = Button(keypad, index);
        // A missing button gives a text that fails the comparison instead of a crash.
        return b ? b->text : "(no button)";
    }
    static int Id(const KeypadWindow& keypad, int index) {
        const HeadlessWindow* b = Button(keypad, index);
        return b ? b->id : -1;
    }
    static std::string Tip(const KeypadWindow& keypad, int index) {
        const HeadlessWindow* b = Button(keypad, index);
        return b ? b->tooltip : "(no button)";
    }

    std::vector<uint8_t> StoredRecord(const std::string& valueName) const {
        // A file that cannot be opened reads as an empty vector.
        std::ifstream in(settings / valueName, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void StoreRecord(const std::string& valueName, const std::vector<uint8_t>& bytes) {
        // A failed ASSERT leaves only this helper; the calling test runs on, marked as failed.
        ASSERT_TRUE(WriteSettings(valueName.c_str(), bytes.data(), static_cast<int>(bytes.size())));
    }

    // Declared first and so destroyed last, after the log that the main window's handler points
    // to.
    HeadlessPlatform platform;
    TempFolder settings;
    CommandLog log;
    HeadlessWindow* mainWindow = nullptr;
};

}  // namespace nbx::testing
