// The Qt back-end and its dialogs, installed for a test and taken down after it: what the
// dialog tests start from. The application object must exist by SetUp.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <memory>

#include "platform/qt/qt_dialog_platform.h"
#include "platform/qt/qt_platform.h"

namespace nbx {

class QtDialogsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform_ = std::make_unique<QtPlatform>();
        dialogs_ = std::make_unique<QtDialogPlatform>(*platform_);
    }
    void TearDown() override {
        dialogs_.reset();
        // Widgets whose windows went are deleted before the back-end goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform_.reset();
    }

    std::unique_ptr<QtPlatform> platform_;
    std::unique_ptr<QtDialogPlatform> dialogs_;
};

}  // namespace nbx
