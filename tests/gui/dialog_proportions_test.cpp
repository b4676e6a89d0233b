// Proportions of the shipped dialogs on the real widgets: they fit a small screen at the
// desktop font, the Tab key visits their groups in reading order, and digit fields keep the
// width their template gives. Runs on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "gui/qt_dialogs_fixture.h"
#include "platform/qt/qt_dialog_platform.h"
#include "resources/templates.h"
#include "unit/support/all_templates.h"

namespace nbx {
namespace {

// The smallest screen the calculator is made for is 1024 x 768; a dialog leaves room beside it
// for the main window and below it for a panel.
constexpr int kMaxWidth = 640;
constexpr int kMaxHeight = 600;

// The builder scales the templates' pixel hints by the font; so do the bounds here.
double FontScale() {
    return std::max(1.0, QFontMetricsF(QApplication::font()).height() / 13.0);
}

struct Quiet : PageHandler {
    void OnClose(DialogHost& h) override { h.End(2); }
};

class DialogProportions : public QtDialogsFixture {
protected:
    static QWidget* Shown(const QString& name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) return w;
        return nullptr;
    }

    // Runs the dialog and hands it to look while it is on the screen.
    void WithDialog(const DialogTemplate& dialog, const std::function<void(QWidget&)>& look) {
        bool looked = false;
        QTimer::singleShot(0, [&] {
            QWidget* w = Shown(QStringLiteral("dialog-%1").arg(dialog.id));
            EXPECT_NE(w, nullptr) << "dialog " << dialog.id << " is not on the screen";
            if (w) {
                looked = true;
                look(*w);
                w->close();
            }
        });
        Quiet handler;
        dialogs_->RunDialog(nullptr, dialog, handler);
        EXPECT_TRUE(looked);
    }
};

TEST_F(DialogProportions, EveryDeclaredTemplateIsMeasured) {
    const std::string path = TemplatesHeaderPath();
    ASSERT_TRUE(std::ifstream(path)) << path;
    const std::set<int> declared = DeclaredTemplateIds();
    std::set<int> measured;
    for (const DialogTemplate* t : AllTemplates()) measured.insert(t->id);
    EXPECT_FALSE(declared.empty());
    EXPECT_EQ(declared, measured) << "add new templates to AllTemplates()";
}

// Tab follows the template's order; rows that went back up inside a group would make the focus
// jump against the reading order.
TEST_F(DialogProportions, RowsFollowTheTabOrder) {
    for (const DialogTemplate* t : AllTemplates()) {
        SCOPED_TRACE(testing::Message() << "template " << t->id);
        std::map<int, std::pair<int, int>> lastRow;  // group -> (row, control id)
        for (const ControlTemplate& c : t->controls) {
            auto [it, fresh] = lastRow.try_emplace(c.group, c.row, c.id);
            if (fresh) continue;
            EXPECT_GE(c.row, it->second.first)
                << "control " << c.id << " comes after " << it->second.second
                << " but sits in an earlier row";
            it->second = {c.row, c.id};
        }
    }
}

TEST_F(DialogProportions, EveryDialogFitsASmallScreen) {
    const double scale = FontScale();
    for (const DialogTemplate* t : AllTemplates()) {
        SCOPED_TRACE(testing::Message() << "template " << t->id);
        WithDialog(*t, [&](QWidget& dialog) {
            EXPECT_LE(dialog.width(), kMaxWidth * scale);
            EXPECT_LE(dialog.height(), kMaxHeight * scale);
        });
    }
}

// The sheet is as large as its largest page.
TEST_F(DialogProportions, TheOptionsSheetFitsASmallScreen) {
    const double scale = FontScale();
    Quiet mode, display, layout, mainKeys, functionKeys, data;
    const std::vector<SheetPage> pages{
        {&kTemplate108, "Mode", &mode},
        {&kTemplate149, "Display", &display},
        {&kTemplate150, "Layout", &layout},
        {&kTemplate151, "Main Keys", &mainKeys},
        {&kTemplate151, "Function Keys", &functionKeys},
        {&kTemplate222, "Data", &data},
    };
    bool looked = false;
    QTimer::singleShot(0, [&] {
        QWidget* sheet = Shown(QStringLiteral("sheet"));
        ASSERT_NE(sheet, nullptr);
        looked = true;
        EXPECT_LE(sheet->width(), kMaxWidth * scale);
        EXPECT_LE(sheet->height(), kMaxHeight * scale);
        sheet->close();
    });
    dialogs_->RunPropertySheet(nullptr, "Options", 2, pages, 0);
    EXPECT_TRUE(looked);
}

// A count or a size needs a few digits, not the width of its row.
TEST_F(DialogProportions, SizedDigitFieldsKeepTheirWidth) {
    const double scale = FontScale();
    int fields = 0;
    for (const DialogTemplate* t : AllTemplates()) {
        SCOPED_TRACE(testing::Message() << "template " << t->id);
        WithDialog(*t, [&](QWidget& dialog) {
            for (const ControlTemplate& c : t->controls) {
                if (c.kind != ControlKind::Edit || !(c.style & kCsNumber) || c.width <= 0) continue;
                SCOPED_TRACE(testing::Message() << "field " << c.id);
                auto* field = dialog.findChild<QLineEdit*>(QString::number(c.id));
                ASSERT_NE(field, nullptr);
                ++fields;
                if (field->isHidden()) continue;
                EXPECT_LE(field->width(), std::lround(c.width * scale));
                EXPECT_GE(field->width(), c.width);
            }
        });
    }
    EXPECT_GT(fields, 0);
}

}  // namespace
}  // namespace nbx
