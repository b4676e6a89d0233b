// A whole calculator on the headless back-end, started exactly as the program starts it: its
// own settings folder (XDG_CONFIG_HOME) and current directory, the main window, the Calculator
// constructed and Started. Tests drive it with key sequences and read back what it shows.
//
//   class MyTest : public nbx::testing::CalculatorFixture {};
//   TEST_F(MyTest, Adds) { Keys("2+3="); EXPECT_EQ(Shown(), "5."); }
//
// Derive from CalculatorEnvironment instead to prepare settings or files before Launch().
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/calculator.h"
#include "app/main_window.h"
#include "display/display_window.h"
#include "engine/value_stack.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/headless/headless_platform.h"
#include "platform/settings_store.h"
#include "unit/platform/temp_folder.h"

namespace nbx::testing {

// The folders and the back-end, without a calculator yet.
class CalculatorEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) savedConfig_ = old;
        hadConfig_ = std::getenv("XDG_CONFIG_HOME") != nullptr;
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        // The history tape too stays out of the user's own folders.
        setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
        SetSettingsFolderForTesting("");
        CloseSettingsKey();
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) savedCwd_ = cwd;
        ASSERT_EQ(chdir(work.Path().c_str()), 0);
    }

    void TearDown() override {
        Close();
        CloseSettingsKey();
        if (hadConfig_) {
            setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        if (!savedCwd_.empty()) {
            EXPECT_EQ(chdir(savedCwd_.c_str()), 0);
        }
    }

    // Runs the program's start-up sequence on a new application; the calculator is then calc.
    void Launch() {
        ASSERT_TRUE(!app || !app->TheCalculator()) << "already launched";
        app = std::make_unique<Application>(platform, dialogs);
        mainWindow = static_cast<HeadlessWindow*>(app->Start());
        ASSERT_NE(mainWindow, nullptr);
        ASSERT_NE(app->TheCalculator(), nullptr);
        calc = app->TheCalculator();
    }

    // Closes the main window as its Close item does: settings and data file are written.
    void Close() {
        if (!mainWindow) return;
        platform.CloseWindow(mainWindow);
        mainWindow = nullptr;
        calc = nullptr;
    }

    void Restart() {
        Close();
        Launch();
    }

    // --- settings and files ---
    std::string SettingsPath(const std::string& valueName) const {
        return config.Path() + "/Ondrel/Numbrix/" + valueName;
    }
    std::vector<uint8_t> ReadFile(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool FileExists(const std::string& path) const { return access(path.c_str(), F_OK) == 0; }
    // A settings record as the store would hold it, written before Launch.
    void StoreSettings(const std::string& valueName, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(WriteSettings(valueName.c_str(), bytes.data(), static_cast<int>(bytes.size())));
        CloseSettingsKey();
    }
    // A file in the calculator's current directory ("default.dat").
    std::string WorkPath(const std::string& name) const { return work / name; }

    // --- driving it ---
    // Every character becomes the command of the key that types it: digits, . + - * / = %,
    // ( and ), hexadecimal A..F; '×' (0xD7) and '÷' (0xF7) are the operators; spaces are
    // skipped.
    static int CommandOf(char c) {
        switch (static_cast<unsigned char>(c)) {
            case '(':
                return 227;
            case ')':
                return 226;
            case 0xD7:
                return '*';
            case 0xF7:
                return '/';
            default:
                break;
        }
        if (c >= 'A' && c <= 'F') return 241 + (c - 'A');
        return static_cast<unsigned char>(c);
    }
    void Keys(const std::string& sequence) {
        ASSERT_NE(calc, nullptr);
        for (char c : sequence) {
            if (c == ' ') continue;
            calc->ExecuteCommand(CommandOf(c), 0);
        }
    }
    void Key(int command) {
        ASSERT_NE(calc, nullptr);
        calc->ExecuteCommand(command, 0);
    }
    void Commands(std::initializer_list<int> commands) {
        for (int c : commands) Key(c);
    }

    // The display's top cell as the display shows it: its message, the entry line while one
    // is being typed, else the value in the display's own number format.
    std::string Shown() const {
        if (!calc) return "(no display)";
        return calc->Display().CellText(0, 0);
    }
    double Top() const {
        return calc->GetEngine().Stack().Level(calc->GetEngine().Stack().Depth())[0];
    }

    // Paints the window (the display when none is named) and returns the texts it drew, in
    // order.
    std::vector<std::string> PaintedTexts(HeadlessWindow* window = nullptr) {
        std::vector<std::string> texts;
        for (const DrawCall& c : platform.Paint(window ? window : DisplayHandle())) {
            if (c.kind == DrawCall::Text) texts.push_back(c.text);
        }
        return texts;
    }
    // A key by its code, with Ctrl held when control.
    static KeyStroke Stroke(unsigned virtualKey, bool control = false) {
        KeyStroke k;
        k.virtualKey = virtualKey;
        k.control = control;
        return k;
    }
    HeadlessWindow* DisplayHandle() const { return platform.FindChild(mainWindow, 262); }
    // The buttons on the main window (the keypads' keys), in creation order.
    std::vector<HeadlessWindow*> Buttons() const {
        std::vector<HeadlessWindow*> out;
        for (HeadlessWindow* w : platform.WindowsOfKind(WindowKind::Button)) {
            if (w->parent == mainWindow) out.push_back(w);
        }
        return out;
    }
    // The visible button showing this face, or null.
    HeadlessWindow* ButtonWithText(const std::string& face) const {
        for (HeadlessWindow* w : Buttons()) {
            if (w->visible && w->text == face) return w;
        }
        return nullptr;
    }

    TempFolder config;
    TempFolder data;
    TempFolder work;
    HeadlessPlatform platform;
    HeadlessDialogPlatform dialogs{platform};
    // The program as main() puts it together, on the headless back-end.
    std::unique_ptr<Application> app;
    HeadlessWindow* mainWindow = nullptr;
    Calculator* calc = nullptr;

private:
    std::string savedConfig_;
    bool hadConfig_ = false;
    std::string savedCwd_;
};

// A calculator launched with empty settings and an empty current directory.
class CalculatorFixture : public CalculatorEnvironment {
protected:
    void SetUp() override {
        CalculatorEnvironment::SetUp();
        if (HasFatalFailure()) return;
        Launch();
    }
};

}  // namespace nbx::testing
