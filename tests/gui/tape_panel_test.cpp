// The history tape's panel on the real Qt widgets: it shows beside or below the keypads at its
// size, inside the window with every key, paints in the display's colours, takes the mouse and
// the keys (a click selects, Up moves, Enter and a double click recall), and screen readers
// read its name and the selected or newest line.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <string>

#include "app/calculator.h"
#include "display/display_window.h"
#include "display/tape_panel.h"
#include "engine/commands.h"
#include "engine/tape.h"
#include "gui/qt_calculator_fixture.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_window.h"
#include "resources/menu.h"

namespace nbx {
namespace {

class TapePanelQtTest : public StartedQtCalculatorTest {
protected:
    QWidget* Panel() const { return Widget(Calc()->Panel().window()); }
    static std::string Read(QWidget* w, QAccessible::Text which) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        return face ? FromQString(face->text(which)) : std::string("(no interface)");
    }
    void Type(const char* keys) {
        QTest::keyClicks(window->Client(), keys);
        QApplication::processEvents();
    }
    QPoint LinePoint(int index) const {
        const Rect r = Calc()->Panel().LineRect(index);
        return {r.left + 10, (r.top + r.bottom) / 2};
    }
    void ShowTape() {
        Calc()->ShowTape(true);
        QApplication::processEvents();
        ASSERT_NE(Panel(), nullptr);
    }
};

TEST_F(TapePanelQtTest, ShowsBesideOrBelowTheKeypadsInsideTheWindow) {
    struct Case {
        const char* what;
        int32_t orientation;
        bool beside;
    };
    for (const Case& c : {Case{"vertical: beside", 0, true}, Case{"horizontal: below", 1, false}}) {
        SCOPED_TRACE(c.what);
        Calc()->ShowTape(false);
        Calc()->Settings().keypadOrientation = c.orientation;
        Calc()->Layout(kSizeRestored, 0, 0);
        QApplication::processEvents();
        const QSize before = window->Client()->size();
        ShowTape();
        QWidget* panel = Panel();
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->parentWidget(), window->Client());
        const int extent = Calc()->View().tapeSize + 8;
        const QSize after = window->Client()->size();
        if (c.beside) {
            EXPECT_EQ(after.width(), before.width() + extent);
            EXPECT_EQ(panel->width(), Calc()->View().tapeSize);
        } else {
            EXPECT_EQ(after.height(), before.height() + extent);
            EXPECT_EQ(panel->height(), Calc()->View().tapeSize);
        }
        const QRect inside = window->Client()->rect();
        EXPECT_TRUE(inside.contains(panel->geometry()));
        int keys = 0;
        for (QPushButton* b :
             window->Client()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
            if (b->isHidden()) continue;
            ++keys;
            EXPECT_TRUE(inside.contains(b->geometry())) << FromQString(b->text());
            EXPECT_FALSE(panel->geometry().intersects(b->geometry())) << FromQString(b->text());
        }
        EXPECT_GE(keys, 40);
        QWidget* display = Widget(Calc()->Display().window());
        EXPECT_FALSE(panel->geometry().intersects(display->geometry()));
        // Hidden again, the window gives the strip back.
        Calc()->ShowTape(false);
        QApplication::processEvents();
        EXPECT_TRUE(panel->isHidden());
        EXPECT_EQ(window->Client()->size(), before);
    }
}

TEST_F(TapePanelQtTest, PaintsItsLinesInTheDisplaysColours) {
    Type("12+30=");
    ShowTape();
    const QImage image = Panel()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    const Colour bg = Calc()->Display().BackgroundColour();
    const QColor background(RedOf(bg), GreenOf(bg), BlueOf(bg));
    EXPECT_EQ(image.pixelColor(2, 2), background);
    // The newest line's text inks the bottom line, and nothing above it does.
    const Rect line = Calc()->Panel().LineRect(0);
    ASSERT_GT(line.Height(), 0);
    EXPECT_EQ(line.bottom, Panel()->height());
    int inked = 0;
    int inkedAbove = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < line.right; ++x) {
            if (image.pixelColor(x, y) == background) continue;
            (y >= line.top ? inked : inkedAbove) += 1;
        }
    }
    EXPECT_GT(inked, 20);
    EXPECT_EQ(inkedAbove, 0);
}

TEST_F(TapePanelQtTest, ScreenReadersReadItsNameAndTheLine) {
    ShowTape();
    QWidget* panel = Panel();
    EXPECT_EQ(Read(panel, QAccessible::Name), "History tape");
    // An empty tape has no line to read, so the description is empty while the name stays.
    EXPECT_EQ(Read(panel, QAccessible::Description), "");
    Type("2+3=");
    EXPECT_EQ(Read(panel, QAccessible::Description), "2 + 3 = 5");
    Type("7*6=");
    // FromQString gives Windows-1252 text, in which the byte D7 is the multiplication sign; the
    // space after it ends the escape.
    EXPECT_EQ(Read(panel, QAccessible::Description), "7 \xD7 6 = 42");
    EXPECT_EQ(Read(panel, QAccessible::Name), "History tape");
    QTest::mouseClick(panel, Qt::LeftButton, {}, LinePoint(0));
    QApplication::processEvents();
    EXPECT_EQ(Read(panel, QAccessible::Description), "2 + 3 = 5");
}

TEST_F(TapePanelQtTest, TakesTheMouseAndTheKeysAndRecalls) {
    Type("1/4=");
    Type("6*7=");
    Type("9");
    ShowTape();
    QWidget* panel = Panel();
    TapePanel& p = Calc()->Panel();

    // A click selects and takes the keys; Up goes to the line above, not to the calculator.
    QTest::mouseClick(panel, Qt::LeftButton, {}, LinePoint(1));
    QApplication::processEvents();
    EXPECT_EQ(p.Selected(), 1);
    EXPECT_TRUE(panel->hasFocus());
    QTest::keyClick(panel, Qt::Key_Up);
    EXPECT_EQ(p.Selected(), 0);
    // Enter recalls it, not equals, and the keys go back to the calculator.
    QTest::keyClick(panel, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Calc()->Display().ShownText(), "0.25");
    EXPECT_FALSE(panel->hasFocus());
    EXPECT_EQ(Calc()->GetEngine().HistoryTape().Count(), 2);

    // A double click recalls its line.
    QTest::mouseDClick(panel, Qt::LeftButton, {}, LinePoint(1));
    QApplication::processEvents();
    EXPECT_EQ(p.Selected(), 1);
    EXPECT_EQ(Calc()->Display().ShownText(), "42.");
    // The calculator's keys work on the recalled value.
    Type("+8=");
    EXPECT_EQ(Calc()->Display().ShownText(), "50.");

    // A calculator key typed on the panel is the calculator's, and takes the keys back.
    QTest::mouseClick(panel, Qt::LeftButton, {}, LinePoint(0));
    ASSERT_TRUE(panel->hasFocus());
    QTest::keyClick(panel, '5');
    QApplication::processEvents();
    EXPECT_FALSE(panel->hasFocus());
    EXPECT_EQ(Calc()->Display().ShownText(), "5");
}

TEST_F(TapePanelQtTest, TheWheelScrollsTheLines) {
    for (int i = 0; i < 40; ++i) Type("1+1=");
    ShowTape();
    TapePanel& p = Calc()->Panel();
    const int last = p.FirstShown();
    ASSERT_GT(last, 0);
    const QPoint at = LinePoint(last + 1);
    QWheelEvent up(at, Panel()->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Panel(), &up);
    EXPECT_EQ(p.FirstShown(), last - 2);
    EXPECT_EQ(static_cast<QtWindow*>(p.ScrollBar())->ScrollPos(), last - 2);
}

TEST_F(TapePanelQtTest, TheMenuBarsItemIsCheckedWhileThePanelShows) {
    // Switched on before the menu bar is first made, and after.
    Calc()->ExecuteCommand(kCmdHistoryTape, 0);
    Calc()->Settings().commandBar = 1;
    Calc()->Layout(kSizeRestored, 0, 0);
    QMenuBar* bar = window->MenuBarWidget();
    ASSERT_NE(bar, nullptr);
    QMenu* view = bar->actions()[2]->menu();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->actions().size(), 3);
    QAction* item = view->actions()[1];
    EXPECT_EQ(item->text(), QStringLiteral("History &Tape\tCtrl+H"));
    EXPECT_TRUE(item->isCheckable());
    EXPECT_TRUE(item->isChecked());
    Calc()->ExecuteCommand(kCmdHistoryTape, 0);
    QApplication::processEvents();
    EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(Panel()->isHidden());
    // Chosen from the menu, it switches the panel.
    item->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_EQ(Calc()->View().tapeShown, 1);
}

TEST_F(TapePanelQtTest, TheWindowMenuItemIsCheckedWhileThePanelShows) {
    auto item = [&]() -> const MenuItem* {
        for (const MenuItem& m : window->SystemMenu())
            if (m.command == kCmdHistoryTape) return &m;
        return nullptr;
    };
    ASSERT_NE(item(), nullptr);
    EXPECT_FALSE(item()->checked);
    Calc()->ExecuteCommand(kCmdHistoryTape, 0);
    QApplication::processEvents();
    EXPECT_TRUE(item()->checked);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Panel()->isVisible());
    Calc()->ExecuteCommand(kCmdHistoryTape, 0);
    QApplication::processEvents();
    EXPECT_FALSE(item()->checked);
    EXPECT_TRUE(Panel()->isHidden());
}

}  // namespace
}  // namespace nbx
