// Every control a screen reader can reach in a dialog or an options page has a name of its own:
// its text, the label before it, the name its template gives, a lone field its group's title;
// scroll bars are named after what they scroll. Qt's own guess (the nearest group box's title
// for every field in it) does not count. The options sheet as the program opens it: its colour
// swatches are controls of their own, named by their labels, reached by Tab where they stand,
// and opened from the keyboard.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/calculator.h"
#include "display/display_window.h"
#include "gui/qt_calculator_fixture.h"
#include "gui/qt_dialogs_fixture.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_window.h"
#include "resources/display_page_ids.h"
#include "resources/layout_page_ids.h"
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

// A self-drawn window that takes the focus (a colour swatch).
bool OwnControl(QWidget* w) {
    return OwnWidgetKind(w, nullptr) == OwnWidget::Client && (w->focusPolicy() & Qt::TabFocus);
}

bool Interactive(QWidget* w) {
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)) return true;
    if (qobject_cast<QAbstractSlider*>(w) || OwnControl(w)) return true;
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
        SCOPED_TRACE(::testing::Message() << "template " << t->id);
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
        SCOPED_TRACE(::testing::Message() << "template " << c.dialog->id << " item " << c.item);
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

// The options sheet as the calculator opens it, with its own pages.
class OptionsSheetNames : public StartedQtCalculatorTest {
protected:
    static QWidget* Sheet() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("sheet") && w->isVisible()) return w;
        return nullptr;
    }
    // The swatches of the pages shown, by their names.
    static std::map<std::string, QWidget*> Swatches(QWidget& sheet) {
        std::map<std::string, QWidget*> found;
        for (QWidget* w : sheet.findChildren<QWidget*>())
            if (OwnControl(w)) found[w->accessibleName().toStdString()] = w;
        return found;
    }
    // Opens the sheet, shows every page (a page is made when first shown) and hands the sheet
    // to look; closes it (cancelled) if look left it open.
    void WithEveryPage(const std::function<void(QWidget& sheet)>& look) {
        bool looked = false;
        QTimer::singleShot(0, [&] {
            QWidget* sheet = Sheet();
            ASSERT_NE(sheet, nullptr);
            auto* tabs = sheet->findChild<QTabWidget*>(QStringLiteral("sheet-tabs"));
            ASSERT_NE(tabs, nullptr);
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                QApplication::processEvents();
            }
            looked = true;
            look(*sheet);
            if (sheet->isVisible()) sheet->close();
        });
        Calc()->OpenOptions();
        EXPECT_TRUE(looked);
    }
    // Shows the page that holds control; returns the page.
    static QWidget* ShowPageOf(QWidget& sheet, QWidget* control) {
        auto* tabs = sheet.findChild<QTabWidget*>(QStringLiteral("sheet-tabs"));
        for (int i = 0; tabs && i < tabs->count(); ++i) {
            if (!tabs->widget(i)->isAncestorOf(control)) continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            return tabs->widget(i);
        }
        return nullptr;
    }
};

TEST_F(OptionsSheetNames, EveryControlOfEveryPageHasANameOfItsOwnTheSwatchesToo) {
    WithEveryPage([&](QWidget& sheet) {
        for (const std::string& u : Unnamed(sheet)) ADD_FAILURE() << "unnamed " << u;
        const std::map<std::string, QWidget*> swatches = Swatches(sheet);
        std::set<std::string> names;
        for (const auto& [name, w] : swatches) {
            names.insert(name);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(face, nullptr) << name;
            EXPECT_EQ(face->role(), QAccessible::Button) << name;
            EXPECT_TRUE(face->state().focusable) << name;
        }
        EXPECT_EQ(names, (std::set<std::string>{"Background", "Body Colour", "Cells", "Grid"}));
    });
}

TEST_F(OptionsSheetNames, TabReachesEachSwatchWhereItStands) {
    struct Case {
        int before;  // the control before the swatches
        std::vector<std::string> swatches;
        int after;
    };
    const Case cases[] = {
        {display_page_ids::kCentre, {"Cells", "Background", "Grid"}, display_page_ids::kFontButton},
        {layout_page_ids::kCommandBar, {"Body Colour"}, layout_page_ids::kStatusLine},
    };
    WithEveryPage([&](QWidget& sheet) {
        sheet.activateWindow();
        (void)QTest::qWaitForWindowActive(&sheet);
        const std::map<std::string, QWidget*> swatches = Swatches(sheet);
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "after " << c.before);
            std::vector<QWidget*> expected;
            for (const std::string& name : c.swatches) {
                ASSERT_TRUE(swatches.count(name)) << name;
                expected.push_back(swatches.at(name));
            }
            // Ids are the page's own: another page may use the same.
            QWidget* page = ShowPageOf(sheet, expected.front());
            ASSERT_NE(page, nullptr);
            QWidget* before = page->findChild<QWidget*>(QString::number(c.before));
            QWidget* after = page->findChild<QWidget*>(QString::number(c.after));
            ASSERT_NE(before, nullptr);
            ASSERT_NE(after, nullptr);
            expected.push_back(after);
            before->setFocus(Qt::TabFocusReason);
            for (QWidget* next : expected) {
                QTest::keyClick(sheet.focusWidget(), Qt::Key_Tab);
                EXPECT_EQ(sheet.focusWidget(), next);
            }
            // And back.
            QTest::keyClick(sheet.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(sheet.focusWidget(), expected[expected.size() - 2]);
        }
    });
}

// Space and Enter on a focused swatch open the colour picker as a click does, from the
// swatch's colour; what it chose is what OK applies, and Enter there is not the sheet's OK.
TEST_F(OptionsSheetNames, SpaceAndEnterOnASwatchOpenTheColourPicker) {
    const Colour before = Calc()->Display().CellColour();
    std::vector<QColor> offered;
    // Answers the picker once it is up: Space cancels it, Enter takes red.
    auto answer = [&](bool take) {
        QTimer::singleShot(0, [&, take] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* picker = qobject_cast<QColorDialog*>(w);
                if (!picker || !picker->isVisible()) continue;
                offered.push_back(picker->currentColor());
                if (take) {
                    picker->setCurrentColor(QColor(255, 0, 0));
                    picker->accept();
                } else {
                    picker->reject();
                }
            }
        });
    };
    WithEveryPage([&](QWidget& sheet) {
        QWidget* cells = Swatches(sheet)["Cells"];
        ASSERT_NE(cells, nullptr);
        ShowPageOf(sheet, cells);
        cells->setFocus(Qt::TabFocusReason);
        answer(false);
        QTest::keyClick(cells, Qt::Key_Space);
        answer(true);
        QTest::keyClick(cells, Qt::Key_Return);
        EXPECT_TRUE(sheet.isVisible());
        QWidget* ok = sheet.findChild<QWidget*>(QStringLiteral("sheet-ok"));
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(FromQColor(offered[0]), before);
    EXPECT_EQ(FromQColor(offered[1]), before);  // the cancelled choice changed nothing
    EXPECT_EQ(Calc()->Display().CellColour(), Rgb(255, 0, 0));
}

}  // namespace
}  // namespace nbx
