// What a screen reader finds on the real Qt widgets: every keypad button is named by what it
// does (its tooltip, in one case style), blank keys say they are blank; the display's name is
// the text it shows, after every key, and it reads as a read-only text that tells each change;
// the window is a frame, the status line a status bar, the tape a list of its lines; every scroll
// bar is named after what it scrolls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/calculator.h"
#include "app/main_window.h"
#include "display/display_window.h"
#include "display/status_line.h"
#include "display/tape_panel.h"
#include "engine/commands.h"
#include "engine/tape.h"
#include "gui/qt_calculator_fixture.h"
#include "keypad/keypad_window.h"
#include "keypad/spoken_key_name.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_dialog_platform.h"
#include "platform/settings_store.h"
#include "unit/platform/temp_folder.h"

namespace nbx {
namespace {

// Drives a started calculator by keys and commands, then compares what Qt's accessibility
// interfaces report with the calculator's own state or with fixed text. The helpers fetch a
// widget's interface and read its name or description, and the fixture adds a check of both
// keypads that several tests repeat after changing shift or mode. Events are processed after
// input, so that pending updates are done before anything is read. One test needs no window: it
// checks the wording of spoken key names directly, which the keypad check takes as given.
QAccessibleInterface* FaceOf(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

// A widget without an interface gives a marker text instead of a null dereference, so the
// comparison fails with a readable message.
std::string AccessibleText(QWidget* widget, QAccessible::Text which) {
    QAccessibleInterface* face = FaceOf(widget);
    return face ? FromQString(face->text(which)) : std::string("(no interface)");
}

// Adds the keypad check and shortcuts for the display and for typing to a calculator that the base
// fixture has already started.
class AccessibilityTest : public StartedQtCalculatorTest {
protected:
    // Every button of both keypads against the face its key shows.
    void ExpectButtonsNamedByTheirFaces(const char* when) {
        // Both keypads are cast to their common base so that one list can hold them.
        for (KeypadWindow* keypad : {static_cast<KeypadWindow*>(&Calc()->MainKeys()),
                                     static_cast<KeypadWindow*>(&Calc()->FunctionKeys())}) {
            const int positions = keypad->PositionCount();
            // Without this an empty keypad would pass, as the loop would check nothing. A failed
            // ASSERT leaves only this helper, and the calling test goes on.
            ASSERT_GT(positions, 0);
            for (int i = 0; i < positions; ++i) {
                const KeyDef& key = keypad->Keys()[i];
                QWidget* button = Widget(key.button);
                ASSERT_NE(button, nullptr) << keypad->SectionName() << " key " << i;
                // A shifted key that has no shifted face still shows its plain one, so both
                // conditions are needed to pick the label and tooltip.
                const bool shifted = key.shifted && key.HasShiftedFace();
                const std::string label = shifted ? key.shiftedLabel : key.label;
                const std::string tooltip = shifted ? key.shiftedTooltip : key.tooltip;
                std::string spoken;
                // The expected name goes through the same conversion as the product's, so this
                // tests that the right tooltip reaches the button, not how it is worded.
                SpokenKeyName(tooltip.c_str(), spoken);
                const std::string expected = label.empty() ? "blank key" : spoken;
                // Catches a key that has a label but no tooltip, which would otherwise be expected
                // to have an empty name.
                ASSERT_FALSE(expected.empty())
                    << when << ": " << keypad->SectionName() << " key " << i;
                EXPECT_EQ(AccessibleText(button, QAccessible::Name), expected)
                    << when << ": " << keypad->SectionName() << " key " << i << " \"" << label
                    << "\"";
                EXPECT_EQ(FaceOf(button)->role(), QAccessible::Button);
            }
        }
    }

    QWidget* Display() const { return Widget(Calc()->Display().window()); }
    static QAccessibleInterface* Face(QWidget* widget) { return FaceOf(widget); }
    void Key(char c) {
        // The key goes to the client widget, not to the display, as a user's typing in the window
        // would.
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
    // The mode checks below read each key's own shifted flag, so they follow whatever state this
    // leaves.
    Calc()->ExecuteCommand(kCmdShift, 0);

    struct ModeCase {
        int command;
        const char* name;
    };
    // Ends with Decimal, to show that the names come back after the other modes have changed the
    // keys.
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
    EXPECT_EQ(AccessibleText(display, QAccessible::Description), "");
    // Named by what it shows, described by the calculation typed so far.
    struct Step {
        char key;
        const char* shown;
        const char* calculation;
    };
    // The operator finishes the number, so 12 becomes "12." and the description becomes "12 +". It
    // stays so while 3.5 is typed, and the equals key shows 15.5 and empties it. Backspace then
    // leaves the result alone.
    const Step steps[] = {{'1', "1", ""},     {'2', "12", ""},     {'+', "12.", "12 +"},
                          {'3', "3", "12 +"}, {'.', "3.", "12 +"}, {'5', "3.5", "12 +"},
                          {'=', "15.5", ""},  {'\b', "15.5", ""}};
    for (const Step& s : steps) {
        Key(s.key);
        // Checks the display itself first, so a failure shows whether the calculation or only its
        // accessible name is wrong.
        EXPECT_EQ(Calc()->Display().ShownText(), s.shown) << "after " << s.key;
        EXPECT_EQ(AccessibleText(display, QAccessible::Name), s.shown) << "after " << s.key;
        EXPECT_EQ(AccessibleText(display, QAccessible::Description), s.calculation)
            << "after " << s.key;
    }
    // An error message is what the display shows, so it is what it tells.
    Calc()->ExecuteCommand(kCmdModeStatistics, 0);
    // No data has been entered, so asking for the mean brings up the error message.
    Calc()->ExecuteCommand(kCmdMean, 0);
    QApplication::processEvents();
    EXPECT_EQ(AccessibleText(display, QAccessible::Name), "No Data");
    Calc()->ExecuteCommand(kCmdAllClear, 0);
    QApplication::processEvents();
    EXPECT_EQ(AccessibleText(display, QAccessible::Name), "0.");
}

// Every key name a reader hears is in lower case but for the letters that stand for themselves.
TEST(SpokenKeyNames, AreInOneCaseStyle) {
    struct Case {
        const char* tooltip;
        const char* spoken;
    };
    const Case cases[] = {
        {"Equals", "equals"},
        {"Backspace", "backspace"},
        {"Enter value on stack", "enter value on stack"},
        {"Enter Data", "enter data"},
        {"Start stopwatch", "start stopwatch"},
        {"logical NOT", "logical NOT"},
        {"hex A", "hex A"},
        {"a'th root of x", "a'th root of x"},
        {"x to the power of a", "x to the power of a"},
        {"", ""},
    };
    // Starts with old text to show that the output is replaced, not appended to. The empty tooltip
    // comes last and must clear the name before it.
    std::string spoken = "left from before";
    for (const Case& c : cases) {
        SpokenKeyName(c.tooltip, spoken);
        EXPECT_EQ(spoken, c.spoken) << c.tooltip;
    }
}

TEST_F(AccessibilityTest, NoKeyIsSpokenWithACapitalisedWord) {
    for (int mode : {kCmdModeDecimal, kCmdModeStatistics, kCmdModeTime, kCmdModeHexadecimal}) {
        Calc()->ExecuteCommand(mode, 0);
        // Two passes, each sending the shift command, so that both faces of the keys are read in
        // each mode.
        for (int shift = 0; shift < 2; ++shift) {
            Calc()->ExecuteCommand(kCmdShift, 0);
            QApplication::processEvents();
            for (QPushButton* b : window->Client()->findChildren<QPushButton*>()) {
                const QString name = b->accessibleName();
                for (const QString& word : name.split(QLatin1Char(' '))) {
                    // Capitalised means an upper-case letter followed by lower-case ones. "Data"
                    // counts; "NOT" does not, because its rest is upper case; "A" is too short;
                    // and "X2" has no letter after the first.
                    const bool capitalised = word.size() >= 2 && word[0].isUpper() &&
                                             word.mid(1) == word.mid(1).toLower() &&
                                             word.mid(1) != word.mid(1).toUpper();
                    EXPECT_FALSE(capitalised)
                        << "\"" << FromQString(name) << "\" on " << FromQString(b->text());
                }
            }
        }
    }
}

TEST_F(AccessibilityTest, TheWindowIsAFrameAndTheStatusLineAStatusBar) {
    QAccessibleInterface* frame = Face(window->Widget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(FromQString(frame->text(QAccessible::Name)), "Numbrix [Dec]");
    QAccessibleInterface* status = Face(Widget(Calc()->Status().window()));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->role(), QAccessible::StatusBar);
    // Only the angle-independent part DEC is looked for, so other text in the status line does not
    // matter.
    EXPECT_NE(FromQString(status->text(QAccessible::Name)).find("DEC"), std::string::npos);
}

TEST_F(AccessibilityTest, TheDisplayReadsAsReadOnlyText) {
    QAccessibleInterface* face = Face(Display());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::EditableText);
    // The role says what kind of text it is, while the state says that it cannot be changed, so
    // both are checked.
    EXPECT_TRUE(face->state().readOnly);
    EXPECT_FALSE(face->state().editable);
    QAccessibleTextInterface* text = face->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(FromQString(text->text(0, text->characterCount())), "0.");
    struct Step {
        char key;
        const char* shown;
    };
    const Step steps[] = {{'4', "4"}, {'2', "42"}, {'*', "42."}, {'2', "2"}, {'=', "84."}};
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(FromQString(text->text(0, text->characterCount())), s.shown) << s.key;
        // The cursor must stay behind the last character as the text grows and shrinks, here from
        // "42." to "2" and on to "84.".
        EXPECT_EQ(text->cursorPosition(), text->characterCount()) << s.key;
    }
}

TEST_F(AccessibilityTest, TheTapeIsAListOfItsLinesThatAReaderCanSelect) {
    Calc()->ShowTape(true);
    QApplication::processEvents();
    // Two finished calculations, hence the two tape lines expected below.
    for (char c : std::string("1+1=2*3=")) Key(c);
    QWidget* panel = Widget(Calc()->Panel().window());
    ASSERT_NE(panel, nullptr);
    QAccessibleInterface* list = Face(panel);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    const Tape& tape = Calc()->GetEngine().HistoryTape();
    ASSERT_EQ(tape.Count(), 2);
    std::vector<std::string> lines;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* item = list->child(i);
        ASSERT_NE(item, nullptr);
        // Children with other roles are passed over, but each line must still give the list as its
        // parent and its own position as its index.
        if (item->role() != QAccessible::ListItem) continue;
        EXPECT_EQ(item->parent(), list);
        EXPECT_EQ(list->indexOfChild(item), i);
        EXPECT_TRUE(item->state().selectable);
        lines.push_back(FromQString(item->text(QAccessible::Name)));
    }
    EXPECT_EQ(lines,
              (std::vector<std::string>{std::string(tape.Line(0)), std::string(tape.Line(1))}));
    EXPECT_EQ(lines[0], "1 + 1 = 2");

    // A reader's choice selects the line.
    QAccessibleInterface* first = list->child(0);
    ASSERT_NE(first->actionInterface(), nullptr);
    // Giving the item focus through its action interface must select the line in the panel too,
    // and leave the second line unselected.
    first->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(Calc()->Panel().Selected(), 0);
    EXPECT_TRUE(first->state().selected);
    EXPECT_FALSE(list->child(1)->state().selected);

    // A new line is a new item; a cleared tape has none.
    for (char c : std::string("5-4=")) Key(c);
    EXPECT_EQ(FromQString(list->child(2)->text(QAccessible::Name)), "5 - 4 = 1");
    Calc()->GetEngine().HistoryTape().Clear();
    // The tape is cleared directly in the engine, so the panel is brought up to date before its
    // children are read.
    Calc()->Panel().Sync();
    for (int i = 0; i < list->childCount(); ++i)
        EXPECT_NE(list->child(i)->role(), QAccessible::ListItem) << i;
}

TEST_F(AccessibilityTest, EveryScrollBarIsNamedAfterWhatItScrolls) {
    // The tape is shown first because the name of its scroll bar is among those expected.
    Calc()->ShowTape(true);
    QApplication::processEvents();
    std::set<std::string> names;
    const QList<QScrollBar*> bars = window->Widget()->findChildren<QScrollBar*>();
    for (QScrollBar* bar : bars) {
        const std::string name = AccessibleText(bar, QAccessible::Name);
        EXPECT_FALSE(name.empty()) << (bar->orientation() == Qt::Vertical ? "vertical" : "across");
        names.insert(name);
    }
    // Comparing whole sets fails on a missing name as well as on an unexpected one, though two
    // bars with the same name count once.
    EXPECT_EQ(names,
              (std::set<std::string>{"Display columns", "Display rows", "History tape lines"}));
}

}  // namespace
}  // namespace nbx
