// A window of the start whose main window is never exposed (mapped iconic by the window
// manager) still gets the program icon once the event loop has run a while.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include "platform/qt/qt_painter.h"
#include "platform/qt/qt_platform.h"

namespace nbx {
namespace {

TEST(StartIconTest, WindowsOfTheStartGetTheIconWithoutAFirstPaint) {
    QtPlatform platform;
    QWidget splash;
    GiveProgramIconWhenShown(&splash);
    EXPECT_FALSE(splash.testAttribute(Qt::WA_SetWindowIcon));

    QTimer::singleShot(1500, qApp, [&] { platform.Quit(0); });
    EXPECT_EQ(platform.Run(), 0);
    EXPECT_TRUE(splash.testAttribute(Qt::WA_SetWindowIcon));
    EXPECT_EQ(splash.windowIcon().cacheKey(), ProgramIcon().cacheKey());
    EXPECT_EQ(QGuiApplication::windowIcon().cacheKey(), ProgramIcon().cacheKey());
}

}  // namespace
}  // namespace nbx
