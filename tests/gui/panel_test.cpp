// Modeless dialogs of labels, pictures and placeholders only (the splash) are one window that
// paints its controls itself. They must look exactly like the same template built from widgets
// and keep the host's contract: texts by id, item rectangles, visibility, the end of the run.
// Runs on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/qt_dialogs_fixture.h"
#include "platform/qt/qt_dialog_platform.h"
#include "platform/qt/qt_window.h"
#include "resources/help_art.h"
#include "resources/templates.h"

namespace nbx {
namespace {

using K = ControlKind;

// The application is made on first use and never deleted, so the tests of a run share it.
// QApplication takes argc by reference and needs it and argv to stay valid as long as it lives,
// which is why they are static and not locals.
void EnsureApplication() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_gui_panel";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// Gives the controls their texts when the dialog starts, as the splash does, and remembers what
// reached it.
struct Filler : DialogHandler {
    // Id and text pairs, applied in order before onInit runs, so an onInit that reads item
    // rectangles sees them with these texts in place.
    std::vector<std::pair<int, std::string>> texts;
    std::function<void(DialogHost&)> onInit;
    std::vector<std::pair<int, int>> commands;
    int closes = 0;
    int destroys = 0;
    void OnInit(DialogHost& h) override {
        for (const auto& [id, text] : texts) h.SetItemText(id, text);
        if (onInit) onInit(h);
    }
    // Notes the id and the notification code in order of arrival. Returning true reports the
    // command as handled.
    bool OnCommand(DialogHost&, int id, int code) override {
        commands.emplace_back(id, code);
        return true;
    }
    // Only counts and does not call End, so a close request by itself leaves the dialog on screen.
    // The Escape test depends on that.
    void OnClose(DialogHost&) override { ++closes; }
    void OnDestroy(DialogHost&) override { ++destroys; }
};

// Labels side by side, a wrapping notice, a hidden label that takes no room, a disabled one, a
// picture, a text picture and a placeholder between texts.
const DialogTemplate kMixed{
    9001,
    "Mixed",
    {
        {K::Picture, -1, "", 0, 0, 0, 0, kBannerBitmap, kBannerWidth, kBannerHeight},
        {K::Label, 11, "&Name:", 0, 1},
        {K::Label, 12, "value", 0, 1, 0, 0, 0, 120},
        {K::Label, 13, "A longer caption", 0, 2},
        {K::Label, 14, "second", 0, 2, kCsDisabled},
        {K::Label, 15, "never shown", 0, 3, kCsHidden},
        {K::Placeholder, 16, "", 0, 4, 0, 0, 0, 40, 30},
        {K::Label, 17, "beside the area", 0, 4},
        {K::Picture, 18, "no image", 0, 5},
        {K::Label, 19,
         "A notice long enough to wrap: the quick brown fox jumps over the lazy dog, twice over "
         "and then once more for good measure.",
         0, 6},
    }};

const std::vector<std::pair<int, std::string>> kSplashTexts{
    {157, "Numbrix   Version 4.52"}, {156, "Copyright \xA9 Ondrel Ltd. All rights reserved."}};

class PanelTest : public QtDialogsFixture {
protected:
    // The application has to exist before any widget is made, so it comes ahead of the base
    // fixture's set-up.
    void SetUp() override {
        EnsureApplication();
        QtDialogsFixture::SetUp();
    }

    // Finds a dialog by its object name, so id 105 is looked up as "dialog-105". Only visible
    // top-level windows count: a hidden dialog gives null just as a destroyed one does.
    static QWidget* Shown(int id) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("dialog-%1").arg(id) && w->isVisible()) return w;
        return nullptr;
    }

    // The same template built from widgets, as a modal run shows it: its picture and the
    // rectangles of the given items.
    QImage Built(const DialogTemplate& dialog, Filler& handler, const std::vector<int>& ids,
                 std::vector<Rect>& rects) {
        QImage image;
        // The caller's own onInit is kept, called first inside the replacement, and put back after
        // the run. The replacement must not outlive this call, because it refers to locals and
        // parameters of it.
        auto looking = handler.onInit;
        handler.onInit = [&](DialogHost& h) {
            if (looking) looking(h);
            // Rectangles are appended in the order of ids, so the caller passes an empty vector
            // and then finds the rectangle of ids[i] at rects[i].
            for (int id : ids) rects.push_back(h.ItemRect(id));
            // OnInit runs before the dialog is on screen, so the picture waits for the first turn
            // of the modal loop. RunDialog blocks until End, which keeps the captured references
            // valid. The grab has to precede End, since Shown no longer finds a closed dialog. If
            // it finds none, the image stays null but End still runs, so the test fails instead of
            // hanging.
            QTimer::singleShot(0, [&h, &image, id = dialog.id] {
                if (QWidget* w = Shown(id)) image = w->grab().toImage();
                h.End(kIdCancel);
            });
        };
        dialogs_->RunDialog(nullptr, dialog, handler);
        handler.onInit = looking;
        return image;
    }
};

// One template to compare in both forms. The ids name the items whose rectangles must agree; the
// template is only pointed to and must outlive the case.
struct LookCase {
    const char* name;
    const DialogTemplate* dialog;
    std::vector<std::pair<int, std::string>> texts;
    std::vector<int> ids;
};

TEST_F(PanelTest, LooksLikeTheSameTemplateBuiltFromWidgets) {
    const std::vector<LookCase> cases{
        {"splash", &kTemplate105, kSplashTexts, {kDoubledIconItem, 157, 156}},
        {"mixed", &kMixed, {{12, "changed & longer value"}}, {11, 12, 13, 14, 16, 17, 18, 19}},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        Filler built;
        built.texts = c.texts;
        std::vector<Rect> builtRects;
        const QImage expected = Built(*c.dialog, built, c.ids, builtRects);
        // A picture exists only if onInit ran to its end, so passing this check also means
        // builtRects has an entry for each id.
        ASSERT_FALSE(expected.isNull());

        Filler painted;
        painted.texts = c.texts;
        DialogHost* host = dialogs_->CreateModeless(*c.dialog, painted);
        ASSERT_NE(host, nullptr);
        // Both forms carry the same object name. The modal run is over by now, so the visible
        // window found here is the painted one.
        QWidget* window = Shown(c.dialog->id);
        ASSERT_NE(window, nullptr);
        const QImage actual = window->grab().toImage();
        EXPECT_EQ(actual.size(), expected.size());
        // QImage calls images of different formats unequal, so both are brought to RGB32 first,
        // which also leaves alpha out of the comparison.
        EXPECT_TRUE(actual.convertToFormat(QImage::Format_RGB32) ==
                    expected.convertToFormat(QImage::Format_RGB32));
        for (size_t i = 0; i < c.ids.size(); ++i) {
            SCOPED_TRACE(c.ids[i]);
            EXPECT_EQ(host->ItemRect(c.ids[i]), builtRects[i]);
        }
        dialogs_->DestroyModeless(host);
    }
}

TEST_F(PanelTest, IsOneWindowWithOnlyTheChildrenCreatedOverItsPlaceholders) {
    Filler handler;
    handler.texts = kSplashTexts;
    // The child is created while the dialog starts, with the dialog as its parent and the
    // placeholder's rectangle as its place.
    handler.onInit = [this](DialogHost& h) {
        const Rect r = h.ItemRect(kDoubledIconItem);
        platform_->CreateWindow(WindowKind::Generic, h.AsWindow(), kDoubledIconItem, r,
                                kStyleVisible, "");
    };
    DialogHost* host = dialogs_->CreateModeless(kTemplate105, handler);
    ASSERT_NE(host, nullptr);
    QWidget* window = Shown(105);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Numbrix"));
    // No layout and exactly one child show that the labels and pictures did not become widgets:
    // the one found is the window created in onInit.
    EXPECT_EQ(window->layout(), nullptr);
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    ASSERT_EQ(children.size(), 1);
    const Rect r = host->ItemRect(kDoubledIconItem);
    EXPECT_EQ(children[0]->geometry(), QRect(r.left, r.top, r.Width(), r.Height()));
    EXPECT_TRUE(children[0]->isVisible());
    EXPECT_GE(window->width(), window->minimumWidth());
    dialogs_->DestroyModeless(host);
    EXPECT_EQ(handler.destroys, 1);
    EXPECT_EQ(Shown(105), nullptr);
}

TEST_F(PanelTest, KeepsTheTextsVisibilityAndStateOfEveryItem) {
    Filler handler;
    DialogHost* host = dialogs_->CreateModeless(kMixed, handler);
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->HasItem(11));
    // The banner picture in kMixed has id -1, yet -1 does not count as an item that can be asked
    // for.
    EXPECT_FALSE(host->HasItem(-1));
    EXPECT_FALSE(host->HasItem(4242));
    EXPECT_EQ(host->ItemText(11), "&Name:");
    // The text comes back as it was set, with the doubled ampersand and the mnemonic mark still in
    // it.
    host->SetItemText(11, "Fish && &Chips");
    EXPECT_EQ(host->ItemText(11), "Fish && &Chips");
    EXPECT_EQ(host->ItemText(18), "no image");
    EXPECT_EQ(host->ItemText(4242), "");

    EXPECT_FALSE(host->IsShown(15));
    EXPECT_TRUE(host->IsShown(13));
    EXPECT_FALSE(host->IsEnabled(14));
    host->EnableItem(14, true);
    EXPECT_TRUE(host->IsEnabled(14));

    // A control shown at the start keeps its place when hidden; one hidden by the template
    // takes room only once shown.
    const Rect beside = host->ItemRect(17);
    host->ShowItem(13, false);
    EXPECT_FALSE(host->IsShown(13));
    EXPECT_EQ(host->ItemRect(17), beside);
    // Item 15 is alone in row 3 and item 17 sits in row 4, so showing 15 must push 17 down.
    host->ShowItem(15, true);
    EXPECT_GT(host->ItemRect(17).top, beside.top);

    // Nothing here is a list, a check box or an up-down control.
    EXPECT_EQ(host->AddItem(11, "x", 1), -1);
    EXPECT_EQ(host->ItemCount(11), 0);
    EXPECT_EQ(host->CurrentIndex(11), -1);
    EXPECT_EQ(host->SelectString(11, "x"), -1);
    EXPECT_FALSE(host->IsChecked(11));
    EXPECT_TRUE(host->SelectedIndices(11).empty());
    dialogs_->DestroyModeless(host);
}

TEST_F(PanelTest, WindowsOverAPlaceholderFollowItWhenTheRowsAboveGrow) {
    Filler handler;
    QWidget* child = nullptr;
    handler.onInit = [&](DialogHost& h) {
        const Rect r = h.ItemRect(16);
        Window* w =
            platform_->CreateWindow(WindowKind::Generic, h.AsWindow(), 16, r, kStyleVisible, "");
        // The widget is kept so that its geometry can be checked later. The cast relies on this
        // platform's windows being QtWindow objects.
        child = static_cast<QtWindow*>(w)->Widget();
    };
    DialogHost* host = dialogs_->CreateModeless(kMixed, handler);
    ASSERT_NE(host, nullptr);
    ASSERT_NE(child, nullptr);
    const Rect before = host->ItemRect(16);
    LogFont big;
    big.height = -40;
    // Item 13 is in row 2 and the placeholder in row 4, so a taller font there moves the
    // placeholder down. The child must follow without any call from the handler, and the window
    // must grow enough to hold the placeholder's new bottom edge.
    host->SetItemFont(13, big);
    const Rect after = host->ItemRect(16);
    EXPECT_GT(after.top, before.top);
    EXPECT_EQ(child->geometry(), QRect(after.left, after.top, after.Width(), after.Height()));
    QWidget* window = Shown(kMixed.id);
    ASSERT_NE(window, nullptr);
    EXPECT_GE(window->height(), after.bottom);
    dialogs_->DestroyModeless(host);
}

TEST_F(PanelTest, EscapeAndEnterReachTheHandlerAndEndClosesIt) {
    Filler handler;
    DialogHost* host = dialogs_->CreateModeless(kTemplate105, handler);
    ASSERT_NE(host, nullptr);
    QWidget* window = Shown(105);
    ASSERT_NE(window, nullptr);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the handler's counts can be read on the
    // next line without running the event loop.
    QCoreApplication::sendEvent(window, &escape);
    EXPECT_EQ(handler.closes, 1);
    EXPECT_NE(Shown(105), nullptr);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    // Enter arrives as a click on kIdOk. It is the only command noted, so Escape went to OnClose
    // and not to OnCommand.
    EXPECT_EQ(handler.commands, (std::vector<std::pair<int, int>>{{kIdOk, kNotifyClicked}}));
    // End takes the window off the screen, while the host still has to be given back through
    // DestroyModeless. OnDestroy must have been called once over both steps, not once for each.
    host->End(kIdOk);
    EXPECT_EQ(Shown(105), nullptr);
    dialogs_->DestroyModeless(host);
    EXPECT_EQ(handler.destroys, 1);
    // After the end nothing more reaches the handler.
    EXPECT_EQ(handler.closes, 1);
}

}  // namespace
}  // namespace nbx
