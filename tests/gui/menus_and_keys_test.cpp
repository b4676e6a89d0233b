// The menus and tooltips tell the truth about the keyboard, on the real Qt back-end: the keys the
// Edit menu shows copy and paste, so do the desktop's Ctrl+Insert and Shift+Insert, and a key's
// tooltip names the keyboard key that does the same.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <string>
#include <vector>

#include "app/calculator.h"
#include "display/display_window.h"
#include "engine/commands.h"
#include "gui/qt_calculator_fixture.h"
#include "keypad/keypad_window.h"
#include "keys/accelerators.h"
#include "platform/qt/qt_convert.h"

namespace nbx {
namespace {

class MenusAndKeysTest : public QtCalculatorTest {
protected:
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window->Client(), key, modifiers);
        QApplication::processEvents();
    }
    void Press(const QKeySequence& sequence) {
        ASSERT_EQ(sequence.count(), 1);
        const QKeyCombination combination = sequence[0];
        Press(combination.key(), combination.keyboardModifiers());
    }
    std::string Clipboard() const {
        std::string text;
        EXPECT_TRUE(qt->GetClipboardText(text));
        return text;
    }
    std::string Shown() const { return Calc()->Display().ShownText(); }

    // The Edit menu's item with the command, split at the tab into its name and its key.
    QAction* EditItem(const QString& name) {
        QMenuBar* bar = window->MenuBarWidget();
        if (!bar) return nullptr;
        for (QAction* popup : bar->actions()) {
            if (popup->text() != QStringLiteral("&Edit") || !popup->menu()) continue;
            for (QAction* item : popup->menu()->actions())
                if (item->text().section(QLatin1Char('\t'), 0, 0) == name) return item;
        }
        return nullptr;
    }

    // The tip the keypad shows for a button once the pointer rests on it.
    static QString TipOf(QPushButton* button) {
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000)) return {};
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(button, &enter);
        if (!QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000)) return {};
        const QString text = QToolTip::text();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        return text;
    }
    QPushButton* Button(const QString& face) const {
        for (QPushButton* b : window->Client()->findChildren<QPushButton*>())
            if (!b->isHidden() && b->text() == face) return b;
        return nullptr;
    }
};

TEST_F(MenusAndKeysTest, TheEditMenuShowsTheKeysThatCopyAndPaste) {
    StartQt();
    QAction* copy = EditItem(QStringLiteral("&Copy"));
    QAction* paste = EditItem(QStringLiteral("&Paste"));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(paste, nullptr);
    const QString copyKey = copy->text().section(QLatin1Char('\t'), 1);
    const QString pasteKey = paste->text().section(QLatin1Char('\t'), 1);
    EXPECT_EQ(copyKey, QStringLiteral("Ctrl+Shift+C"));
    EXPECT_EQ(pasteKey, QStringLiteral("Ctrl+Shift+V"));
    EXPECT_EQ(FromQString(copyKey), ShortcutText(kCmdCopy));
    EXPECT_EQ(FromQString(pasteKey), ShortcutText(kCmdPaste));

    // Pressing what the menu shows does what the menu item does.
    Press(Qt::Key_4);
    Press(Qt::Key_2);
    Press(QKeySequence::fromString(copyKey));
    EXPECT_EQ(Clipboard(), "42");
    EXPECT_EQ(Shown(), "42");  // nothing computed: Ctrl+C alone would be the cosh
    ASSERT_TRUE(qt->SetClipboardText("17"));
    Press(Qt::Key_Delete);
    Press(QKeySequence::fromString(pasteKey));
    EXPECT_EQ(Shown(), "17");
}

// With "Ctrl+C copies" chosen the Copy item names Ctrl+C, and Ctrl+C does copy; chosen off, it
// names Ctrl+Shift+C again.
TEST_F(MenusAndKeysTest, TheCopyItemFollowsTheCtrlCChoice) {
    StartQt();
    QAction* copy = EditItem(QStringLiteral("&Copy"));
    ASSERT_NE(copy, nullptr);
    const auto choose = [&](bool copies) {
        Calc()->View().ctrlCCopies = copies ? 1 : 0;
        Calc()->UseCtrlCChoice();
        return copy->text();
    };
    EXPECT_EQ(choose(true), QStringLiteral("&Copy\tCtrl+C"));
    Press(Qt::Key_4);
    Press(QKeySequence::fromString(copy->text().section(QLatin1Char('\t'), 1)));
    EXPECT_EQ(Clipboard(), "4");
    EXPECT_EQ(Shown(), "4");
    EXPECT_EQ(choose(false), QStringLiteral("&Copy\tCtrl+Shift+C"));
}

TEST_F(MenusAndKeysTest, CtrlInsertCopiesAndShiftInsertPastes) {
    StartQt();
    Press(Qt::Key_7);
    Press(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "7");
    EXPECT_EQ(Shown(), "7");
    ASSERT_TRUE(qt->SetClipboardText("365"));
    Press(Qt::Key_Delete);
    Press(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Shown(), "365");
    // The pasted value computes as a number.
    Press(Qt::Key_Plus);
    Press(Qt::Key_1);
    Press(Qt::Key_Return);
    EXPECT_EQ(Shown(), "366.");
    // Insert alone and with both modifiers stays unbound.
    EXPECT_EQ(TranslateKey({kVkInsert, 0, false, false, false}), 0);
    EXPECT_EQ(TranslateKey({kVkInsert, 0, true, true, false}), 0);
}

TEST_F(MenusAndKeysTest, TooltipsNameTheKeyThatDoesTheSame) {
    StartQt();
    Calc()->MainKeys().SetTooltipDelay(1);
    Calc()->FunctionKeys().SetTooltipDelay(1);
    struct Case {
        const char* face;
        const char* tip;
    } cases[] = {
        {"sin", "sine (S)"},
        {"7", "seven (7)"},
        {"AC", "clear all (Shift+Delete)"},
        {"C", "clear entry (Delete)"},
        {"EXP", "exponent (E)"},
        {"M+", "add to memory (P)"},
        {"=", "Equals (=)"},
        // No keyboard key: the tip says only what the key does.
        {"hyp", "hyperbolic function"},
    };
    for (const Case& c : cases) {
        QPushButton* b = Button(QString::fromLatin1(c.face));
        ASSERT_NE(b, nullptr) << c.face;
        EXPECT_EQ(FromQString(TipOf(b)), c.tip) << c.face;
    }
}

// In Units Convert and Constants, Enter delivers the value even after the focus has passed an
// Edit button on its way: it never opens an editor instead.
TEST_F(MenusAndKeysTest, EnterInUnitsConvertAndConstantsDeliversTheValue) {
    StartQt();
    struct Case {
        int command;
        int dialog;
    } cases[] = {{kCmdUnits, 218}, {kCmdConstants, 131}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        bool sawDialog = false;
        bool closedByEnter = false;
        std::vector<std::string> others;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == QStringLiteral("dialog-%1").arg(c.dialog))
                    dialog = w;
            if (!dialog) return;
            sawDialog = true;
            // Anything Enter opens instead is noted and closed, so that the run goes on.
            QTimer::singleShot(50, [&] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (!w->isVisible() || !w->objectName().startsWith(QStringLiteral("dialog-")))
                        continue;
                    others.push_back(FromQString(w->objectName()));
                    w->close();
                }
            });
            QWidget* first = dialog->focusWidget();
            ASSERT_NE(first, nullptr);
            QTest::keyClick(first, Qt::Key_Tab);
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
            closedByEnter = !dialog->isVisible();
        });
        Calc()->ExecuteCommand(c.command, 0);
        QApplication::processEvents();
        EXPECT_TRUE(sawDialog);
        EXPECT_TRUE(closedByEnter);
        EXPECT_TRUE(others.empty()) << others.front();
    }
}

// With the command bar shown, Alt and a menu's letter opens that menu: Alt+H is the Help menu,
// not the manual.
TEST_F(MenusAndKeysTest, AltAndAMenusLetterOpensTheMenu) {
    StartQt();
    Calc()->Settings().commandBar = 1;
    Calc()->Layout(kSizeRestored, 0, 0);
    window->Widget()->activateWindow();
    (void)QTest::qWaitForWindowActive(window->Widget());
    QMenuBar* bar = window->MenuBarWidget();
    ASSERT_NE(bar, nullptr);
    for (const char* title : {"&File", "&Edit", "&View", "&Help"}) {
        SCOPED_TRACE(title);
        const QString text = QString::fromLatin1(title);
        QString opened;
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                opened = menu->title();
                menu->close();
            }
        });
        Press(static_cast<Qt::Key>(QKeySequence::mnemonic(text)[0].key()), Qt::AltModifier);
        QTest::qWait(50);
        EXPECT_EQ(opened, text);
        // Back to the calculator for the next letter.
        QTest::keyClick(bar, Qt::Key_Escape);
        window->Widget()->activateWindow();
        window->Client()->setFocus();
        QApplication::processEvents();
    }
}

}  // namespace
}  // namespace nbx
