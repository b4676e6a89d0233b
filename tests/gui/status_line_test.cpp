// The status line on the real Qt widgets: it shows at the bottom of the display at its own
// height, paints its text in the display's colours, and screen readers read what it says
// after every key.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QWidget>
#include <string>

#include "app/calculator.h"
#include "display/display_window.h"
#include "display/status_line.h"
#include "engine/commands.h"
#include "gui/qt_calculator_fixture.h"
#include "platform/qt/qt_convert.h"

namespace nbx {
namespace {

class StatusLineQtTest : public StartedQtCalculatorTest {
protected:
    void SetUp() override {
        StartedQtCalculatorTest::SetUp();
        if (HasFatalFailure()) return;
        // The tape's key, named until the tape is first shown, is tested on its own.
        Calc()->View().tapeUsed = 1;
        Calc()->UpdateView();
        status = Widget(Calc()->Status().window());
        display = Widget(Calc()->Display().window());
        ASSERT_NE(status, nullptr);
        ASSERT_NE(display, nullptr);
    }
    static std::string Read(QWidget* w, QAccessible::Text which) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        return face ? FromQString(face->text(which)) : std::string("(no interface)");
    }
    QWidget* status = nullptr;
    QWidget* display = nullptr;
};

TEST_F(StatusLineQtTest, ShowsAtTheBottomOfTheDisplayAtItsHeight) {
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->parentWidget(), display);
    EXPECT_EQ(status->height(), Calc()->Status().LineHeight());
    EXPECT_EQ(status->width(), display->width());
    EXPECT_EQ(status->geometry().bottom(), display->height() - 1);
    // The value keeps a line of its own above it.
    EXPECT_GE(display->height() - status->height(), 19);
}

// Dragged as small as the window goes, in both arrangements, the status line still shows whole
// under a line of the value.
TEST_F(StatusLineQtTest, ShowsInTheSmallestWindowInBothArrangements) {
    for (int orientation : {0, 1}) {
        SCOPED_TRACE(orientation == 0 ? "Vertical" : "Horizontal");
        Calc()->Settings().keypadOrientation = orientation;
        Calc()->Layout(kSizeRestored, 0, 0);
        window->Widget()->resize(60, 60);
        QApplication::processEvents();
        EXPECT_TRUE(status->isVisible());
        EXPECT_EQ(status->height(), Calc()->Status().LineHeight());
        EXPECT_EQ(status->geometry().bottom(), display->height() - 1);
        EXPECT_GE(display->height() - status->height(), 19);
    }
}

TEST_F(StatusLineQtTest, PaintsItsTextInTheDisplaysColours) {
    const QImage image = status->grab().toImage();
    ASSERT_FALSE(image.isNull());
    const Colour bg = Calc()->Display().BackgroundColour();
    const QColor background(RedOf(bg), GreenOf(bg), BlueOf(bg));
    EXPECT_EQ(image.pixelColor(image.width() - 1, 0), background);
    // Text pixels differ from the background near the left, where the line starts.
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < std::min(image.width(), 80); ++x) {
            if (image.pixelColor(x, y) != background) ++inked;
        }
    }
    EXPECT_GT(inked, 20);
}

TEST_F(StatusLineQtTest, ScreenReadersReadItAfterEveryKey) {
    EXPECT_EQ(Read(status, QAccessible::Name), "RAD  ALG  DEC");
    struct Step {
        int command;
        const char* said;
    };
    const Step steps[] = {{kCmdShift, "RAD  ALG  DEC  SHIFT"},
                          {'2', "RAD  ALG  DEC"},
                          {227, "RAD  ALG  DEC  (1"},
                          {kCmdMemoryInput, "RAD  ALG  DEC  M  (1"},
                          {kCmdModeAngle, "DEG  ALG  ANGLE  M  (1"}};
    for (const Step& s : steps) {
        Calc()->ExecuteCommand(s.command, 0);
        QApplication::processEvents();
        EXPECT_EQ(Read(status, QAccessible::Name), s.said) << s.command;
        EXPECT_EQ(Read(status, QAccessible::Description), s.said) << s.command;
    }
}

}  // namespace
}  // namespace nbx
