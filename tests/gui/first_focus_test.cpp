// Where the focus is when a dialog of the running calculator opens, and what Enter does there:
// never a push button other than the default, so Enter with the first focus is the default (OK)
// and never opens a file dialog or an editor. The options sheet opens on its start page, on
// every page of it in turn, with OK as its default.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "app/calculator.h"
#include "engine/commands.h"
#include "gui/qt_calculator_fixture.h"
#include "platform/qt/qt_convert.h"
#include "resources/templates.h"

namespace nbx {
namespace {

class FirstFocus : public QtCalculatorTest {
protected:
    // The visible top-level windows other than the main window and the one given.
    std::vector<QWidget*> Others(const QWidget* except) const {
        std::vector<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != window->Widget() && w != except) out.push_back(w);
        return out;
    }
    // The dialog or sheet on the screen (not a tooltip or a window a test before left).
    QWidget* Opened() const {
        for (QWidget* w : Others(nullptr))
            if (qobject_cast<QDialog*>(w) && w->isModal()) return w;
        return nullptr;
    }

    // The object name of the dialog's or sheet's own default button.
    static std::string DefaultOf(const QWidget& dialog) {
        if (dialog.objectName() == QStringLiteral("sheet")) return "sheet-ok";
        for (const DialogTemplate* t : {&kTemplate100, &kTemplate101, &kTemplate131, &kTemplate145,
                                        &kTemplate217, &kTemplate218}) {
            if (dialog.objectName() != QStringLiteral("dialog-%1").arg(t->id)) continue;
            for (const ControlTemplate& c : t->controls)
                if (c.kind == ControlKind::PushButton && (c.style & kCsDefault))
                    return std::to_string(c.id);
        }
        return "(no default)";
    }

    struct Seen {
        std::string window;      // the dialog's or sheet's object name
        std::string firstFocus;  // the object name of the control with the first focus
        std::string tab;         // the sheet's page shown
        bool okIsDefault = false;
        bool closedByEnter = false;
        std::vector<std::string> openedByEnter;
    };

    // Runs the command, activates what it shows, presses keys first (turning the sheet's pages),
    // then Enter on the focus and notes what happened; whatever Enter opened instead is closed
    // so that the run goes on.
    Seen EnterOnFirstFocus(int command, const std::vector<QKeyCombination>& before = {}) {
        seen_ = Seen{};
        Seen& seen = seen_;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = Opened();
            if (!dialog) return;
            seen.window = FromQString(dialog->objectName());
            dialog->activateWindow();
            (void)QTest::qWaitForWindowActive(dialog);
            QApplication::processEvents();
            for (const QKeyCombination& k : before) {
                QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, k.key(),
                                k.keyboardModifiers());
                QApplication::processEvents();
            }
            QWidget* focused = dialog->focusWidget();
            if (!focused) return;
            seen.firstFocus = FromQString(focused->objectName());
            // A focused button always says it is the default; the one that must be is named.
            if (qobject_cast<QPushButton*>(focused) && seen.firstFocus != DefaultOf(*dialog))
                seen.firstFocus += " (a push button not the default)";
            if (auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("sheet-tabs")))
                seen.tab = FromQString(tabs->tabText(tabs->currentIndex()));
            if (auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("sheet-ok")))
                seen.okIsDefault = ok->isDefault();
            QTimer::singleShot(100, [this, dialog] {
                for (QWidget* w : Others(dialog)) {
                    seen_.openedByEnter.push_back(
                        FromQString(w->objectName() + " " + w->windowTitle()));
                    w->close();
                }
            });
            QTest::keyClick(focused, Qt::Key_Return);
            seen.closedByEnter = !dialog->isVisible();
            if (dialog->isVisible()) dialog->close();
        });
        Calc()->ExecuteCommand(command, 0);
        // The look for what Enter opened runs even when nothing did.
        QTest::qWait(150);
        return seen;
    }
    Seen seen_;
};

TEST_F(FirstFocus, EveryDialogTheKeysOpenTakesEnterAsItsDefault) {
    StartQt();
    for (int command :
         {kCmdUnits, kCmdConstants, kCmdMemoryNRecall, kCmdRates, kCmdAscii, kCmdAbout}) {
        SCOPED_TRACE(command);
        const Seen seen = EnterOnFirstFocus(command);
        EXPECT_FALSE(seen.window.empty()) << "nothing was shown";
        EXPECT_EQ(seen.firstFocus.find("push button"), std::string::npos) << seen.firstFocus;
        EXPECT_TRUE(seen.closedByEnter);
        EXPECT_TRUE(seen.openedByEnter.empty()) << seen.openedByEnter.front();
    }
}

TEST_F(FirstFocus, TheOptionsSheetOpensOnItsStartPageWithOkTheDefaultOnEveryPage) {
    StartQt();
    const std::vector<std::string> titles{"Mode",      "Display",       "Layout",
                                          "Main Keys", "Function Keys", "Data"};
    for (const std::string& title : titles) {
        SCOPED_TRACE(title);
        Calc()->SetStartPage(title);
        const Seen seen = EnterOnFirstFocus(kCmdOptions);
        EXPECT_EQ(seen.window, "sheet");
        EXPECT_EQ(seen.tab, title);
        EXPECT_TRUE(seen.okIsDefault);
        EXPECT_EQ(seen.firstFocus.find("push button"), std::string::npos) << seen.firstFocus;
        EXPECT_TRUE(seen.closedByEnter);
        EXPECT_TRUE(seen.openedByEnter.empty()) << seen.openedByEnter.front();
    }
    // A page shown last is the next start page; a fresh start is Mode.
    EXPECT_EQ(Calc()->StartPage(), "Data");
}

// Turning the pages with Ctrl+Tab onto the Data page, whose controls are all buttons, leaves
// Enter to OK as well.
TEST_F(FirstFocus, EnterAfterTurningToTheDataPageIsOk) {
    StartQt();
    Calc()->SetStartPage("Mode");
    const QKeyCombination next(Qt::ControlModifier, Qt::Key_Tab);
    const Seen seen = EnterOnFirstFocus(kCmdOptions, {next, next, next, next, next});
    EXPECT_EQ(seen.tab, "Data");
    EXPECT_EQ(seen.firstFocus.find("push button"), std::string::npos) << seen.firstFocus;
    EXPECT_TRUE(seen.closedByEnter);
    EXPECT_TRUE(seen.openedByEnter.empty()) << seen.openedByEnter.front();
}

}  // namespace
}  // namespace nbx
