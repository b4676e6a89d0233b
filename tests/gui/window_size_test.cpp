// The main window on the real Qt back-end never hides a keypad: it cannot be made smaller than
// both keypads and a line of the display, and switching the orientation or enlarging a keypad
// grows it, within the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <functional>

#include "app/calculator.h"
#include "display/display_window.h"
#include "gui/qt_calculator_fixture.h"
#include "keypad/keypad_window.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_window.h"

namespace nbx {
namespace {

class WindowSizeTest : public QtCalculatorTest {
protected:
    QWidget* Client() const { return window->Client(); }
    QWidget* DisplayWidget() const {
        return static_cast<QtWindow*>(Calc()->Display().window())->Widget();
    }

    // Every shown key lies inside the client area, and the display shows a line of its font.
    void ExpectEverythingShows(const char* what) {
        SCOPED_TRACE(what);
        QApplication::processEvents();
        const QRect inside = Client()->rect();
        int keys = 0;
        for (QPushButton* b : Client()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
            if (b->isHidden()) continue;
            ++keys;
            EXPECT_TRUE(inside.contains(b->geometry()))
                << FromQString(b->text()) << " at " << b->x() << "," << b->y() << " in "
                << inside.width() << "x" << inside.height();
        }
        EXPECT_GE(keys, 40);
        QWidget* display = DisplayWidget();
        ASSERT_NE(display, nullptr);
        EXPECT_TRUE(inside.contains(display->geometry()));
        EXPECT_GE(display->height(), QFontMetrics(display->font()).height());
        // The window is on the screen.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(screen.contains(window->Widget()->geometry()))
            << window->Widget()->x() << "," << window->Widget()->y() << " "
            << window->Widget()->width() << "x" << window->Widget()->height();
    }
    void Relayout(const std::function<void(Calculator&)>& change) {
        change(*Calc());
        Calc()->Layout(kSizeRestored, 0, 0);
        QApplication::processEvents();
    }
};

TEST_F(WindowSizeTest, HorizontalGrowsTheWindowToHoldBothKeypads) {
    StartQt();
    ExpectEverythingShows("at start");
    const int before = window->Widget()->width();
    Relayout([](Calculator& c) { c.Settings().keypadOrientation = 1; });
    EXPECT_GT(window->Widget()->width(), before);
    ExpectEverythingShows("horizontal");
    Relayout([](Calculator& c) { c.Settings().keypadOrientation = 0; });
    ExpectEverythingShows("vertical again");
}

TEST_F(WindowSizeTest, LargerKeypadsGrowTheWindow) {
    StartQt();
    struct Step {
        const char* what;
        std::function<void(Calculator&)> change;
    };
    const Step steps[] = {
        {"more main rows", [](Calculator& c) { c.MainKeys().SetGeometry(6, 5, 40, 30, 2, 2); }},
        {"more function columns",
         [](Calculator& c) { c.FunctionKeys().SetGeometry(4, 8, 33, 23, 2, 2); }},
        {"larger main buttons",
         [](Calculator& c) { c.MainKeys().SetGeometry(6, 5, 60, 40, 2, 2); }},
        {"horizontal with them", [](Calculator& c) { c.Settings().keypadOrientation = 1; }},
    };
    for (const Step& s : steps) {
        Relayout(s.change);
        ExpectEverythingShows(s.what);
    }
}

TEST_F(WindowSizeTest, TheWindowCannotBeMadeSmallerThanItsKeypads) {
    StartQt();
    const Point needed = Calc()->NeededClientSize();
    QWidget* frame = window->Widget();
    EXPECT_GE(frame->minimumWidth(), needed.x);
    EXPECT_GE(frame->minimumHeight(), needed.y);
    // As the user would drag the frame smaller.
    frame->resize(60, 60);
    QApplication::processEvents();
    EXPECT_GE(Client()->width(), needed.x);
    EXPECT_GE(Client()->height(), needed.y);
    ExpectEverythingShows("after shrinking");
    // With the menu bar the minimum leaves room for it too.
    Relayout([](Calculator& c) { c.Settings().commandBar = 1; });
    frame->resize(60, 60);
    QApplication::processEvents();
    EXPECT_GE(Client()->height(), needed.y);
    ExpectEverythingShows("with the menu bar");
}

}  // namespace
}  // namespace nbx
