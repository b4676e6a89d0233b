// The keyboard in every dialog built from a template, on the real widgets: the first control with
// a tab stop that is not a push button other than the default has the focus when the dialog
// opens, Tab follows the template's order, Enter presses the default push button unless the focus
// is on another push button, and Escape cancels. The options sheet's Tab visits the page before
// its own buttons.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "gui/qt_dialogs_fixture.h"
#include "platform/qt/qt_convert.h"
#include "resources/templates.h"
#include "unit/support/all_templates.h"

namespace nbx {
namespace {

bool TakesFocus(const ControlTemplate& c) {
    if (c.style & (kCsHidden | kCsDisabled)) return false;
    switch (c.kind) {
        case ControlKind::PushButton:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
        case ControlKind::Edit:
        case ControlKind::ComboList:
        case ControlKind::ComboEdit:
        case ControlKind::ListBox:
        case ControlKind::TextBox:
            return true;
        default:
            return false;
    }
}

// The template's controls that take the focus, in its order. The radio buttons of one group
// are one stop, at the first of them while none is checked; the arrow keys move inside it.
std::vector<int> FocusOrder(const DialogTemplate& t) {
    std::vector<int> ids;
    std::set<int> radioGroups;
    for (const ControlTemplate& c : t.controls) {
        if (!TakesFocus(c)) continue;
        if (c.kind == ControlKind::RadioButton && !radioGroups.insert(c.group).second) continue;
        ids.push_back(c.id);
    }
    return ids;
}

// Every control that takes the focus, radio buttons one by one.
std::vector<int> FocusableControls(const DialogTemplate& t) {
    std::vector<int> ids;
    for (const ControlTemplate& c : t.controls)
        if (TakesFocus(c)) ids.push_back(c.id);
    return ids;
}

const ControlTemplate* DefaultButton(const DialogTemplate& t) {
    for (const ControlTemplate& c : t.controls)
        if (c.kind == ControlKind::PushButton && (c.style & kCsDefault)) return &c;
    return nullptr;
}

// The control a focused widget belongs to: the nearest widget up the chain that the builder
// named after its control (a combo's own field belongs to the combo).
int ControlOf(const QWidget* w, const QWidget& top) {
    for (; w && w != &top; w = w->parentWidget()) {
        bool number = false;
        const int id = w->objectName().toInt(&number);
        if (number) return id;
    }
    return 0;
}

// Hears everything and ends nothing, so that one run can try every key.
struct Recorder : PageHandler {
    void OnInit(DialogHost& h) override { host = &h; }
    bool OnCommand(DialogHost&, int id, int code) override {
        if (code == kNotifyClicked) clicked.push_back(id);
        return true;
    }
    void OnClose(DialogHost&) override { ++closes; }
    DialogHost* host = nullptr;
    std::vector<int> clicked;
    int closes = 0;
};

class DialogKeys : public QtDialogsFixture {
protected:
    static QWidget* Shown(const QString& name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) return w;
        return nullptr;
    }

    // Runs the dialog and hands it to look while it is on the screen.
    void WithDialog(const DialogTemplate& dialog, Recorder& handler,
                    const std::function<void(QWidget&)>& look) {
        bool looked = false;
        QTimer::singleShot(0, [&] {
            QWidget* w = Shown(QStringLiteral("dialog-%1").arg(dialog.id));
            EXPECT_NE(w, nullptr) << "dialog " << dialog.id << " is not on the screen";
            if (w) {
                looked = true;
                // Not activated: the focus must be where it belongs without a window manager.
                look(*w);
            }
            if (handler.host) handler.host->End(kIdCancel);
        });
        dialogs_->RunDialog(nullptr, dialog, handler);
        EXPECT_TRUE(looked);
    }

    static void Press(QWidget& dialog, Qt::Key key) {
        QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
        QTest::keyClick(target, key);
        QApplication::processEvents();
    }
};

TEST_F(DialogKeys, EveryDeclaredTemplateIsTried) {
    std::set<int> tried;
    for (const DialogTemplate* t : AllTemplates()) tried.insert(t->id);
    EXPECT_EQ(DeclaredTemplateIds(), tried) << "add new templates to AllTemplates()";
}

// Where the focus starts: the first tab stop that is not a push button other than the default
// (a focused button would take Enter), else the default button; -1 for none.
int FirstFocus(const DialogTemplate& t) {
    int byDefault = -1;
    for (int id : FocusOrder(t)) {
        const ControlTemplate& c = *t.Find(id);
        if (c.kind != ControlKind::PushButton) return id;
        if ((c.style & kCsDefault) && byDefault < 0) byDefault = id;
    }
    return byDefault;
}

TEST_F(DialogKeys, TheFirstTabStopHasTheFocusAndTabFollowsTheTemplate) {
    for (const DialogTemplate* t : AllTemplates()) {
        SCOPED_TRACE(testing::Message() << "template " << t->id);
        std::vector<int> expected = FocusOrder(*t);
        const int first = FirstFocus(*t);
        if (first < 0) continue;
        // Tab goes round from there.
        std::rotate(expected.begin(), std::find(expected.begin(), expected.end(), first),
                    expected.end());
        Recorder handler;
        WithDialog(*t, handler, [&](QWidget& dialog) {
            EXPECT_EQ(ControlOf(dialog.focusWidget(), dialog), expected.front());
            std::vector<int> visited{ControlOf(dialog.focusWidget(), dialog)};
            for (size_t i = 1; i < expected.size() + 1; ++i) {
                Press(dialog, Qt::Key_Tab);
                visited.push_back(ControlOf(dialog.focusWidget(), dialog));
            }
            // Round once, and back at the start.
            std::vector<int> round = expected;
            round.push_back(expected.front());
            EXPECT_EQ(visited, round);
            // Shift+Tab goes back the same way.
            if (expected.size() > 1) {
                Press(dialog, Qt::Key_Tab);
                QTest::keyClick(dialog.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
                EXPECT_EQ(ControlOf(dialog.focusWidget(), dialog), expected.front());
            }
        });
    }
}

TEST_F(DialogKeys, EnterPressesTheDefaultButtonUnlessTheFocusIsOnAnother) {
    int tried = 0;
    for (const DialogTemplate* t : AllTemplates()) {
        SCOPED_TRACE(testing::Message() << "template " << t->id);
        const ControlTemplate* byDefault = DefaultButton(*t);
        if (!byDefault) continue;
        Recorder handler;
        WithDialog(*t, handler, [&](QWidget& dialog) {
            for (int id : FocusableControls(*t)) {
                SCOPED_TRACE(testing::Message() << "focus on " << id);
                QWidget* control = dialog.findChild<QWidget*>(QString::number(id));
                ASSERT_NE(control, nullptr);
                if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
                    control = combo->lineEdit();
                control->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                handler.clicked.clear();
                Press(dialog, Qt::Key_Return);
                const bool onButton = t->Find(id)->kind == ControlKind::PushButton;
                EXPECT_EQ(handler.clicked, std::vector<int>{onButton ? id : byDefault->id});
                // The number pad's Enter is the same key.
                handler.clicked.clear();
                Press(dialog, Qt::Key_Enter);
                EXPECT_EQ(handler.clicked, std::vector<int>{onButton ? id : byDefault->id});
                ++tried;
            }
        });
    }
    EXPECT_GT(tried, 50);
}

// Enter at once, wherever the dialog put the focus, is the default button (OK without one):
// never another button that happened to come first.
TEST_F(DialogKeys, EnterWithTheFirstFocusPressesTheDefault) {
    for (const DialogTemplate* t : AllTemplates()) {
        SCOPED_TRACE(testing::Message() << "template " << t->id);
        const ControlTemplate* byDefault = DefaultButton(*t);
        Recorder handler;
        WithDialog(*t, handler, [&](QWidget& dialog) {
            QWidget* focused = dialog.focusWidget();
            if (auto* b = qobject_cast<QPushButton*>(focused)) {
                EXPECT_TRUE(b->isDefault()) << "first focus on " << ControlOf(focused, dialog);
            }
            Press(dialog, Qt::Key_Return);
            EXPECT_EQ(handler.clicked, std::vector<int>{byDefault ? byDefault->id : kIdOk});
        });
    }
}

TEST_F(DialogKeys, EscapeCancels) {
    for (const DialogTemplate* t : AllTemplates()) {
        SCOPED_TRACE(testing::Message() << "template " << t->id);
        if (FocusOrder(*t).empty()) continue;
        Recorder handler;
        WithDialog(*t, handler, [&](QWidget& dialog) {
            Press(dialog, Qt::Key_Escape);
            EXPECT_EQ(handler.closes, 1);
            EXPECT_TRUE(handler.clicked.empty());
        });
    }
}

// The sheet: the tabs, the page's controls in the page's order, then OK, Cancel and Apply.
TEST_F(DialogKeys, TheOptionsSheetTabsThroughThePageBeforeItsButtons) {
    Recorder mode, display;
    const std::vector<SheetPage> pages{
        {&kTemplate108, "Mode", &mode},
        {&kTemplate149, "Display", &display},
    };
    bool looked = false;
    QTimer::singleShot(0, [&] {
        QWidget* sheet = Shown(QStringLiteral("sheet"));
        ASSERT_NE(sheet, nullptr);
        looked = true;
        // Active, as on a desktop: Tab then treats each group of radio buttons as one stop.
        sheet->activateWindow();
        (void)QTest::qWaitForWindowActive(sheet);
        QWidget* tabs = sheet->findChild<QWidget*>(QStringLiteral("sheet-tabs"));
        ASSERT_NE(tabs, nullptr);
        const std::vector<int> page = FocusOrder(kTemplate108);
        // It opens with the focus on the page's first control.
        EXPECT_EQ(ControlOf(sheet->focusWidget(), *sheet), page.front());
        // Start from the sheet's own buttons, so that one Tab must reach the tabs again.
        QWidget* apply = sheet->findChild<QWidget*>(QStringLiteral("sheet-apply"));
        ASSERT_NE(apply, nullptr);
        apply->setFocus(Qt::TabFocusReason);
        std::vector<std::string> visited;
        for (size_t i = 0; i < page.size() + 5; ++i) {
            QTest::keyClick(sheet->focusWidget(), Qt::Key_Tab);
            QWidget* w = sheet->focusWidget();
            if (!w) {
                visited.push_back("(none)");
            } else if (tabs->isAncestorOf(w) && ControlOf(w, *sheet) != 0) {
                visited.push_back(std::to_string(ControlOf(w, *sheet)));
            } else if (tabs->isAncestorOf(w)) {
                visited.push_back("tabs");
            } else {
                visited.push_back(FromQString(w->objectName()));
            }
        }
        std::vector<std::string> expected{"tabs"};
        for (int id : page) expected.push_back(std::to_string(id));
        for (const char* b : {"sheet-ok", "sheet-cancel", "sheet-apply", "tabs"})
            expected.push_back(b);
        EXPECT_EQ(visited, expected);
        sheet->close();
    });
    dialogs_->RunPropertySheet(nullptr, "Options", 2, pages, 0);
    EXPECT_TRUE(looked);
}

// Enter on a page's field is the sheet's OK; Escape its Cancel.
TEST_F(DialogKeys, EnterInTheOptionsSheetIsOkAndEscapeCancel) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        Recorder mode;
        const std::vector<SheetPage> pages{{&kTemplate108, "Mode", &mode}};
        bool looked = false;
        QTimer::singleShot(0, [&] {
            QWidget* sheet = Shown(QStringLiteral("sheet"));
            ASSERT_NE(sheet, nullptr);
            looked = true;
            QWidget* field = sheet->findChild<QWidget*>(QStringLiteral("1033"));
            ASSERT_NE(field, nullptr);
            field->setFocus(Qt::TabFocusReason);
            QTest::keyClick(field, key);
            // Still open: the test's own way out.
            if (sheet->isVisible()) sheet->close();
        });
        const int result = dialogs_->RunPropertySheet(nullptr, "Options", 2, pages, 0);
        EXPECT_TRUE(looked);
        EXPECT_EQ(result, key == Qt::Key_Return ? 1 : 0);
        EXPECT_TRUE(mode.clicked.empty());
    }
}

}  // namespace
}  // namespace nbx
