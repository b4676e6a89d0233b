// The calculator on the real Qt back-end for the GUI tests: each test starts from empty
// settings in an empty current directory; StartQt starts the program, and TearDown closes
// whatever is still open before the settings and the directory are put back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/calculator.h"
#include "app/main_window.h"
#include "platform/qt/qt_dialog_platform.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_window.h"
#include "platform/settings_store.h"
#include "unit/platform/temp_folder.h"

namespace nbx {

class QtCalculatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
        CloseSettingsKey();
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) savedCwd_ = cwd;
        ASSERT_EQ(chdir(work.Path().c_str()), 0);
    }
    void TearDown() override {
        CloseQt();
        CloseSettingsKey();
        if (!savedCwd_.empty()) {
            EXPECT_EQ(chdir(savedCwd_.c_str()), 0);
        }
    }

    void StartQt() {
        qt = std::make_unique<QtPlatform>();
        qtDialogs = std::make_unique<QtDialogPlatform>(*qt);
        app = std::make_unique<Application>(*qt, *qtDialogs);
        window = static_cast<QtWindow*>(app->Start());
        ASSERT_NE(window, nullptr);
        QApplication::processEvents();
    }
    void CloseQt() {
        if (window) {
            window->RequestClose();
            window = nullptr;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.reset();
        qtDialogs.reset();
        qt.reset();
    }

    testing::TempFolder config;
    testing::TempFolder data;
    testing::TempFolder work;
    std::unique_ptr<QtPlatform> qt;
    std::unique_ptr<QtDialogPlatform> qtDialogs;
    // The program as main() puts it together, on the Qt back-end.
    std::unique_ptr<Application> app;
    QtWindow* window = nullptr;
    // The started calculator; null before the start and after the close.
    Calculator* Calc() const { return app ? app->TheCalculator() : nullptr; }

private:
    std::string savedCwd_;
};

// A calculator started on Qt before each test.
class StartedQtCalculatorTest : public QtCalculatorTest {
protected:
    void SetUp() override {
        QtCalculatorTest::SetUp();
        if (HasFatalFailure()) return;
        StartQt();
        if (HasFatalFailure()) return;
        ASSERT_NE(Calc(), nullptr);
    }
    static QWidget* Widget(Window* w) { return w ? static_cast<QtWindow*>(w)->Widget() : nullptr; }
};

}  // namespace nbx
