// What reaches a Qt window after it has gone: a queued command or close, and the close a
// handler answers by destroying the window itself. Each must find the window gone and touch
// nothing of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <vector>

#include "gui/qt_dialogs_fixture.h"

namespace nbx {
namespace {

struct Recorder : WindowHandler {
    bool OnCommand(int id, intptr_t) override {
        commands.push_back(id);
        return true;
    }
    void OnClose() override {
        ++closes;
        if (destroyOnClose && self) {
            Window* window = self;
            self = nullptr;
            window->Destroy();
        }
    }
    void OnDestroy() override { ++destroys; }

    std::vector<int> commands;
    int closes = 0;
    int destroys = 0;
    bool destroyOnClose = false;
    Window* self = nullptr;
};

class WindowLiveness : public QtDialogsFixture {
protected:
    Window* MainWindow(Recorder& handler) {
        Window* w =
            platform_->CreateWindow(WindowKind::Main, nullptr, 0, {10, 10, 210, 110}, 0, "live");
        if (w) w->SetHandler(&handler);
        handler.self = w;
        return w;
    }
    static void RunQueued() {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
};

TEST_F(WindowLiveness, PostedCommandsAndClosesReachALiveWindow) {
    Recorder handler;
    Window* w = MainWindow(handler);
    ASSERT_NE(w, nullptr);
    platform_->PostCommand(w, 7);
    RunQueued();
    EXPECT_EQ(handler.commands, std::vector<int>{7});
    platform_->PostClose(w);
    RunQueued();
    EXPECT_EQ(handler.closes, 1);
    EXPECT_EQ(handler.destroys, 1);
}

TEST_F(WindowLiveness, WhatWasPostedToAWindowDestroyedSinceIsDropped) {
    Recorder handler;
    Window* w = MainWindow(handler);
    ASSERT_NE(w, nullptr);
    platform_->PostCommand(w, 7);
    platform_->PostClose(w);
    w->Destroy();
    EXPECT_EQ(handler.destroys, 1);
    // A window made now may take the gone one's address; the posts were not meant for it.
    Recorder other;
    Window* next = MainWindow(other);
    ASSERT_NE(next, nullptr);
    RunQueued();
    EXPECT_TRUE(handler.commands.empty());
    EXPECT_EQ(handler.closes, 0);
    EXPECT_TRUE(other.commands.empty());
    EXPECT_EQ(other.closes, 0);
    next->Destroy();
}

TEST_F(WindowLiveness, AHandlerThatDestroysItsWindowOnCloseDestroysItOnce) {
    Recorder handler;
    handler.destroyOnClose = true;
    Window* w = MainWindow(handler);
    ASSERT_NE(w, nullptr);
    platform_->PostClose(w);
    RunQueued();
    EXPECT_EQ(handler.closes, 1);
    EXPECT_EQ(handler.destroys, 1);
}

}  // namespace
}  // namespace nbx
