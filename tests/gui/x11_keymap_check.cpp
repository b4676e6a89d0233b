// Key scan codes are read against the X server's live keymap, not xkbcommon's default. The
// server (Xvfb) keeps its US map while the environment names German for xkbcommon: the key
// right of the US period (X keycode 61) must then read as the US slash, where the German
// default would make it the minus key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <cstdlib>

#include "platform/qt/qt_keys.h"

namespace nbx {
namespace {

constexpr unsigned kOemMinus = 0xBD;
constexpr unsigned kOem2 = 0xBF;  // /

struct ScanRow {
    quint32 scanCode;
    int key;
    unsigned virtualKey;
};

TEST(LiveX11Keymap, ScanCodesFollowTheServersLayout) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const ScanRow rows[] = {
        {61, Qt::Key_Slash, kOem2},      // German default: minus
        {20, Qt::Key_Minus, kOemMinus},  // German default: sharp s, no virtual key
    };
    for (const ScanRow& row : rows) {
        QKeyEvent event(QEvent::KeyPress, row.key, Qt::NoModifier, row.scanCode, 0, 0, {});
        EXPECT_EQ(KeyStrokeFromEvent(event).virtualKey, row.virtualKey) << row.scanCode;
    }
}

}  // namespace
}  // namespace nbx

int main(int argc, char** argv) {
    setenv("XKB_DEFAULT_LAYOUT", "de", 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
