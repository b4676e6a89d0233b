// Nothing in a dialog is cut off, on the real widgets: every label, button and frame shows its
// whole text, for the templates' own texts and for the longest texts the dialogs fill in
// themselves (System Info's lines). Runs again on a screen scaled two times (CMakeLists.txt).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "about/about_dialog.h"
#include "about/system_info.h"
#include "dialogs/edit_name_dialog.h"
#include "gui/cut_texts.h"
#include "gui/qt_dialogs_fixture.h"
#include "resources/templates.h"
#include "unit/support/all_templates.h"

namespace nbx {
namespace {

struct Quiet : PageHandler {
    // Closing the widget only tells the handler. This call is what ends the modal run, so without
    // it RunDialog would not return after WhenShown closes the dialog.
    void OnClose(DialogHost& h) override { h.End(2); }
};

class DialogTextsFit : public QtDialogsFixture {
protected:
    // The facts source outlives the test that sets it. Clearing it here, and not at the end of
    // that test, keeps the made-up machine out of later tests even when the test stops early.
    void TearDown() override {
        SetSystemFactsSource({});
        QtDialogsFixture::TearDown();
    }
    static QWidget* ShownDialog(int id) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("dialog-%1").arg(id) && w->isVisible()) return w;
        return nullptr;
    }
    // Looks at dialog id once it is on the screen, then closes it; run starts it.
    static void WhenShown(int id, bool& looked, const std::function<void(QWidget&)>& look) {
        // Must be called before the dialog is run: the timer fires from the modal loop that the
        // run starts. The id and look are copied because this function has returned by then;
        // looked is a reference and must live until the run ends.
        QTimer::singleShot(0, [id, &looked, look] {
            QWidget* w = ShownDialog(id);
            EXPECT_NE(w, nullptr) << "dialog " << id << " is not on the screen";
            if (!w) return;
            looked = true;
            // Lets pending layout and resize events through, so that the sizes measured are the
            // final ones.
            QApplication::processEvents();
            look(*w);
            w->close();
        });
    }
};

TEST_F(DialogTextsFit, RunsOnTheScreenItIsGiven) {
    auto* probe = new QWidget();
    probe->show();
    // Checks that the scaled run really is scaled: with QT_SCALE_FACTOR at 2 the ratio must be
    // 2.0, and without the variable 1.0. Otherwise the second run would just repeat the first
    // one's measurements.
    const char* scale = std::getenv("QT_SCALE_FACTOR");
    EXPECT_EQ(probe->devicePixelRatioF(), scale ? std::atof(scale) : 1.0);
    delete probe;
}

TEST_F(DialogTextsFit, EveryDeclaredTemplateIsMeasured) {
    std::set<int> measured;
    for (const DialogTemplate* t : AllTemplates()) measured.insert(t->id);
    EXPECT_EQ(DeclaredTemplateIds(), measured) << "add new templates to AllTemplates()";
}

TEST_F(DialogTextsFit, TheTemplatesTextsFitTheirControls) {
    for (const DialogTemplate* t : AllTemplates()) {
        SCOPED_TRACE(testing::Message() << "template " << t->id);
        bool looked = false;
        WhenShown(t->id, looked, [](QWidget& dialog) {
            for (const std::string& c : CutTexts(dialog)) ADD_FAILURE() << c;
        });
        Quiet handler;
        dialogs_->RunDialog(nullptr, *t, handler);
        EXPECT_TRUE(looked);
    }
}

// The window manager draws a dialog's title in the width the dialog has: the Edit Name dialog,
// whose title its caller sets, is as wide as its longest title in a bold face, with room for
// the title bar's icon and buttons.
TEST_F(DialogTextsFit, TheEditNameDialogIsAsWideAsItsTitle) {
    for (const char* title : {"Enter name of new property....", "Edit name of property ....",
                              "Enter name of new constant...."}) {
        SCOPED_TRACE(title);
        bool looked = false;
        WhenShown(148, looked, [title](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(title));
            QFont bold = dialog.font();
            bold.setBold(true);
            const int bar =
                dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
            EXPECT_GE(dialog.width(),
                      QFontMetrics(bold).horizontalAdvance(QString::fromLatin1(title)) + 3 * bar);
        });
        EditNameDialog dialog(nullptr);
        dialog.title = title;
        dialog.DoModal(*dialogs_);
        EXPECT_TRUE(looked);
    }
}

// System Info fills in what it finds; the longest lines a machine gives still show whole.
TEST_F(DialogTextsFit, SystemInformationShowsItsLongestLines) {
    SystemFacts real = ReadSystemFacts();
    SystemFacts longest;
    longest.haveMemory = true;
    longest.availableMemoryBytes = 123456789012345ull;
    longest.totalMemoryBytes = 987654321098765ull;
    longest.processor = "Intel(R) Xeon(R) Platinum 8480+ CPU @ 2.00GHz with a long name";
    longest.systemName = "Linux";
    longest.systemRelease = "6.12.38+deb13-cloud-amd64-preempt-rt-debug";
    longest.distribution = "Debian GNU/Linux 13 (trixie) Server Edition";
    longest.haveDisk = true;
    longest.freeDiskBytes = 555555555555555ull;
    for (const SystemFacts& facts : {real, longest}) {
        SetSystemFactsSource([facts] { return facts; });
        SCOPED_TRACE(FormatSystemInfo(facts).operatingSystem);
        bool looked = false;
        WhenShown(132, looked, [](QWidget& dialog) {
            for (const std::string& c : CutTexts(dialog)) ADD_FAILURE() << c;
        });
        SystemInfoDialog dialog(nullptr);
        dialog.DoModal(*dialogs_);
        EXPECT_TRUE(looked);
    }
}

TEST_F(DialogTextsFit, TheAboutDialogsShowTheirTextsWhole) {
    bool looked = false;
    WhenShown(100, looked, [](QWidget& dialog) {
        for (const std::string& c : CutTexts(dialog)) ADD_FAILURE() << c;
    });
    AboutDialog about(nullptr);
    about.DoModal(*dialogs_);
    EXPECT_TRUE(looked);
    looked = false;
    WhenShown(112, looked, [](QWidget& dialog) {
        for (const std::string& c : CutTexts(dialog)) ADD_FAILURE() << c;
    });
    AuthorsDialog authors(nullptr);
    authors.DoModal(*dialogs_);
    EXPECT_TRUE(looked);
    looked = false;
    WhenShown(113, looked, [](QWidget& dialog) {
        for (const std::string& c : CutTexts(dialog)) ADD_FAILURE() << c;
    });
    MakerDialog maker(nullptr);
    maker.DoModal(*dialogs_);
    EXPECT_TRUE(looked);
}

}  // namespace
}  // namespace nbx
