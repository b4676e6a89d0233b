// Every control a screen reader can reach in a dialog or an options page has a name of its own:
// its text, the label before it, the name its template gives, a lone field its group's title.
// Qt's own guess (the nearest group box's title for every field in it) does not count.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "gui/qt_dialogs_fixture.h"
#include "resources/templates.h"
#include "unit/support/all_templates.h"

namespace nbx {
namespace {

struct Quiet : PageHandler {
    void OnClose(DialogHost& h) override { h.End(2); }
};

// What a control is called by something of its own, or empty.
QString OwnName(QWidget* w) {
    if (!w->accessibleName().isEmpty()) return w->accessibleName();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (!qobject_cast<QToolButton*>(w)) return button->text();
    }
    return {};
}

bool Interactive(QWidget* w) {
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)) return true;
    // A drop-down's own field and list take the drop-down's name.
    if (qobject_cast<QComboBox*>(w->parentWidget())) return false;
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractItemView*>(w);
}

// The unnamed controls of a built dialog, each as "kind id".
std::vector<std::string> Unnamed(QWidget& dialog) {
    std::vector<std::string> found;
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!Interactive(w)) continue;
        if (OwnName(w).trimmed().isEmpty()) {
            QWidget* named = w;
            while (named && named->objectName().isEmpty()) named = named->parentWidget();
            found.push_back(std::string(w->metaObject()->className()) + " in item " +
                            (named ? named->objectName().toStdString() : std::string("?")));
        }
    }
    return found;
}

class DialogNames : public QtDialogsFixture {};

TEST_F(DialogNames, EveryDeclaredTemplateIsWalked) {
    std::set<int> walked;
    for (const DialogTemplate* t : AllTemplates()) walked.insert(t->id);
    EXPECT_EQ(DeclaredTemplateIds(), walked) << "add new templates to AllTemplates()";
}

TEST_F(DialogNames, EveryControlOfEveryTemplateHasANameOfItsOwn) {
    int controls = 0;
    for (const DialogTemplate* t : AllTemplates()) {
        SCOPED_TRACE(testing::Message() << "template " << t->id);
        bool looked = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() != QStringLiteral("dialog-%1").arg(t->id) || !w->isVisible())
                    continue;
                looked = true;
                for (QWidget* c : w->findChildren<QWidget*>()) controls += Interactive(c);
                for (const std::string& u : Unnamed(*w)) ADD_FAILURE() << "unnamed " << u;
                w->close();
            }
        });
        Quiet handler;
        dialogs_->RunDialog(nullptr, *t, handler);
        EXPECT_TRUE(looked);
    }
    EXPECT_GT(controls, 100);
}

// The names that used to be missing or taken from the group: spot checks.
TEST_F(DialogNames, FieldsAreNamedByTheirLabelsNotByTheirGroups) {
    struct Case {
        const DialogTemplate* dialog;
        const char* item;
        const char* name;
    };
    const Case cases[] = {
        {&kTemplate108, "211", "I"},
        {&kTemplate108, "210", "J"},
        {&kTemplate108, "1034", "Base"},
        {&kTemplate108, "1033", "Power off after (s)"},
        {&kTemplate151, "1031", "Rows"},
        {&kTemplate151, "1033", "Cols"},
        {&kTemplate151, "1194", "Width"},
        {&kTemplate151, "1210", "Delay (ms)"},
        {&kTemplate222, "1165", "URL:"},
        {&kTemplate217, "1029", "Bank Interest rate (for term, pmt. etc.)"},
        {&kTemplate218, "1168", "From"},
        {&kTemplate145, "1033", "Memory 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "template " << c.dialog->id << " item " << c.item);
        bool looked = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() != QStringLiteral("dialog-%1").arg(c.dialog->id)) continue;
                looked = true;
                QWidget* field = w->findChild<QWidget*>(QString::fromLatin1(c.item));
                EXPECT_NE(field, nullptr);
                if (field) {
                    EXPECT_EQ(field->accessibleName().toStdString(), c.name);
                }
                w->close();
            }
        });
        Quiet handler;
        dialogs_->RunDialog(nullptr, *c.dialog, handler);
        EXPECT_TRUE(looked);
    }
}

// The spin arrows say what they change.
TEST_F(DialogNames, SpinArrowsAreNamedAfterTheirField) {
    bool looked = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QStringLiteral("dialog-151")) continue;
            looked = true;
            std::set<std::string> names;
            for (QToolButton* b : w->findChildren<QToolButton*>())
                names.insert(b->accessibleName().toStdString());
            EXPECT_TRUE(names.count("Increase Rows"));
            EXPECT_TRUE(names.count("Decrease Delay (ms)"));
            EXPECT_FALSE(names.count(""));
            w->close();
        }
    });
    Quiet handler;
    dialogs_->RunDialog(nullptr, kTemplate151, handler);
    EXPECT_TRUE(looked);
}

}  // namespace
}  // namespace nbx
