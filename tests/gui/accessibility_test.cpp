// What a screen reader finds on the real Qt widgets: every keypad button is named by what it
// does (its tooltip), blank keys say they are blank, and the display's name is the text it
// shows, after every key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <string>

#include "app/calculator.h"
#include "app/main_window.h"
#include "display/display_window.h"
#include "engine/commands.h"
#include "gui/qt_calculator_fixture.h"
#include "keypad/keypad_window.h"
#include "platform/qt/qt_dialog_platform.h"
#include "platform/qt/qt_platform.h"
#include "platform/settings_store.h"
#include "unit/platform/temp_folder.h"

namespace nbx {
namespace {

std::string AccessibleText(QWidget* widget, QAccessible::Text which) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? FromQString(face->text(which)) : std::string("(no interface)");
}

class AccessibilityTest : public StartedQtCalculatorTest {
protected:
    // Every button of both keypads against the face its key shows.
    void ExpectButtonsNamedByTheirFaces(const char* when) {
        for (KeypadWindow* keypad : {static_cast<KeypadWindow*>(Calc()->mainKeypad.get()),
                                     static_cast<KeypadWindow*>(Calc()->functionKeypad.get())}) {
            const int positions = keypad->PositionCount();
            ASSERT_GT(positions, 0);
            for (int i = 0; i < positions; ++i) {
                const KeyDef& key = keypad->keys[i];
                QWidget* button = Widget(key.button);
                ASSERT_NE(button, nullptr) << keypad->sectionName << " key " << i;
                const bool shifted = key.shifted && key.HasShiftedFace();
                const std::string label = shifted ? key.shiftedLabel : key.label;
                const std::string tooltip = shifted ? key.shiftedTooltip : key.tooltip;
                const std::string expected = label.empty() ? "blank key" : tooltip;
                ASSERT_FALSE(expected.empty())
                    << when << ": " << keypad->sectionName << " key " << i;
                EXPECT_EQ(AccessibleText(button, QAccessible::Name), expected)
                    << when << ": " << keypad->sectionName << " key " << i << " \"" << label
                    << "\"";
                EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->role(),
                          QAccessible::Button);
            }
        }
    }

    QWidget* Display() const { return Widget(Calc()->display->window()); }
    void Key(char c) {
        QTest::keyClick(window->Client(), c);
        QApplication::processEvents();
    }
};

TEST_F(AccessibilityTest, KeypadButtonsAreNamedByWhatTheyDo) {
    ExpectButtonsNamedByTheirFaces("Decimal");
    // Spot checks against the labels a sighted user reads.
    QPushButton* sine = nullptr;
    for (QPushButton* b : window->Client()->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("sin")) sine = b;
    ASSERT_NE(sine, nullptr);
    EXPECT_EQ(AccessibleText(sine, QAccessible::Name), "sine");
    EXPECT_EQ(AccessibleText(sine, QAccessible::Description), "sine");
}

TEST_F(AccessibilityTest, NamesFollowTheShiftAndTheMode) {
    Calc()->ExecuteCommand(kCmdShift, 0);
    QApplication::processEvents();
    ExpectButtonsNamedByTheirFaces("shifted");
    Calc()->ExecuteCommand(kCmdShift, 0);

    struct ModeCase {
        int command;
        const char* name;
    };
    for (const ModeCase& m :
         {ModeCase{kCmdModeBinary, "Binary"}, ModeCase{kCmdModeTime, "Time"},
          ModeCase{kCmdModeFinancial, "Financial"}, ModeCase{kCmdModeHexadecimal, "Hexadecimal"},
          ModeCase{kCmdModeDecimal, "Decimal again"}}) {
        Calc()->ExecuteCommand(m.command, 0);
        QApplication::processEvents();
        ExpectButtonsNamedByTheirFaces(m.name);
    }
}

TEST_F(AccessibilityTest, TheDisplayTellsWhatItShowsAfterEveryKey) {
    QWidget* display = Display();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(AccessibleText(display, QAccessible::Name), "0.");
    struct Step {
        char key;
        const char* shown;
    };
    const Step steps[] = {{'1', "1"},  {'2', "12"},  {'+', "12."},  {'3', "3"},
                          {'.', "3."}, {'5', "3.5"}, {'=', "15.5"}, {'\b', "15.5"}};
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(Calc()->display->ShownText(), s.shown) << "after " << s.key;
        EXPECT_EQ(AccessibleText(display, QAccessible::Name), s.shown) << "after " << s.key;
        EXPECT_EQ(AccessibleText(display, QAccessible::Description), s.shown) << "after " << s.key;
    }
    // An error message is what the display shows, so it is what it tells.
    Calc()->ExecuteCommand(kCmdModeStatistics, 0);
    Calc()->ExecuteCommand(kCmdMean, 0);
    QApplication::processEvents();
    EXPECT_EQ(AccessibleText(display, QAccessible::Name), "No Data");
    Calc()->ExecuteCommand(kCmdAllClear, 0);
    QApplication::processEvents();
    EXPECT_EQ(AccessibleText(display, QAccessible::Name), "0.");
}

}  // namespace
}  // namespace nbx
