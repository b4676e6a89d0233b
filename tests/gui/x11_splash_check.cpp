// The splash on a real X server (Xvfb): it shows as a window the server draws by itself, with
// no Qt window behind it, pixel for pixel what its Qt window shows; the frame's close command
// reaches its handler; ended or destroyed, it leaves the screen.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPointer>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "about/splash_dialog.h"
#include "gui/qt_dialogs_fixture.h"
#include "platform/dialog.h"
#include "platform/qt/qt_dialog_platform.h"
#include "platform/qt/qt_dialog_window.h"
#include "platform/qt/qt_x11_picture.h"
#include "resources/templates.h"

namespace nbx {
namespace {

// The connection belongs to Qt and is only borrowed. nativeInterface gives null on a platform
// other than xcb, so X11Splash::SetUp checks the platform before a test gets this far.
xcb_connection_t* Connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t Root() {
    return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
}

// An xcb reply is malloc'ed and owned by the caller, so it goes back through free, not delete. A
// failed request gives a null reply, which the callers test for.
template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> Own(Reply* reply) {
    return {reply, &std::free};
}

// The top-level windows the server shows.
std::vector<xcb_window_t> Viewable() {
    xcb_connection_t* c = Connection();
    std::vector<xcb_window_t> shown;
    auto tree = Own(xcb_query_tree_reply(c, xcb_query_tree(c, Root()), nullptr));
    if (!tree) return shown;
    // The server lists children from the bottom of the stack to the top and this order is kept, so
    // shown.back() in the tests is the topmost window.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        auto attributes = Own(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
            shown.push_back(children[i]);
        }
    }
    return shown;
}

// A window the server no longer knows gives an error and no reply. One that is merely unmapped
// still counts as existing, so the tests that expect false demand that it was destroyed, not
// hidden.
bool Exists(xcb_window_t window) {
    xcb_connection_t* c = Connection();
    auto attributes =
        Own(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return attributes != nullptr;
}

xcb_atom_t AtomOf(const char* name) {
    xcb_connection_t* c = Connection();
    auto reply = Own(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The length is passed on so that zero bytes inside the value survive: WM_CLASS holds two strings,
// each ended by a zero. The limit of 1024 counts 32-bit units, so up to 4096 bytes are read. A
// property that is not set gives an empty string.
std::string StringProperty(xcb_window_t window, xcb_atom_t property) {
    xcb_connection_t* c = Connection();
    auto reply = Own(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
    if (!reply) return {};
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string(data, static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}

// A property of a type other than ATOM gives an empty list, as a missing one does. The value
// length is in bytes and an atom takes four, so 8 bytes make two atoms.
std::vector<xcb_atom_t> AtomsProperty(xcb_window_t window, xcb_atom_t property) {
    xcb_connection_t* c = Connection();
    auto reply = Own(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_ATOM_ATOM, 0, 64), nullptr));
    if (!reply) return {};
    const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

QRect Geometry(xcb_window_t window) {
    xcb_connection_t* c = Connection();
    auto reply = Own(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!reply) return {};
    return {reply->x, reply->y, reply->width, reply->height};
}

// What the server shows in the window, as 0xRRGGBB pixels.
QImage Pixels(xcb_window_t window, QSize size) {
    xcb_connection_t* c = Connection();
    auto reply = Own(xcb_get_image_reply(c,
                                         xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                                       static_cast<uint16_t>(size.width()),
                                                       static_cast<uint16_t>(size.height()), ~0u),
                                         nullptr));
    if (!reply) return {};
    // This image only wraps the reply's memory, which is freed on return, hence the deep copy
    // below. Given no bytes per line, QImage takes rows of width * 4 bytes, which fits a server
    // that sends 32 bits per pixel.
    QImage image(xcb_get_image_data(reply.get()), size.width(), size.height(),
                 QImage::Format_RGB32);
    return image.copy();
}

void Settle(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// The newest window of the dialog (those of dialogs that went are deleted only once a main
// window is on the screen).
QWidget* DialogWidget(int id) {
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // A dialog that has ended can still be in the list under the same object name, such as
        // "dialog-105", so Finished() rules it out.
        auto* dialog = dynamic_cast<QtDialogWindow*>(w);
        if (dialog && !dialog->Finished() &&
            w->objectName() == QStringLiteral("dialog-%1").arg(id)) {
            found = w;
        }
    }
    return found;
}

// Counts the closes and ends the dialog itself. Without the End call a close message would be
// counted but would not take the window away.
struct CloseCounter : DialogHandler {
    int closes = 0;
    void OnInit(DialogHost& host) override { host.SetItemText(157, "Numbrix   Version 4.52"); }
    bool OnCommand(DialogHost&, int, int) override { return true; }
    void OnClose(DialogHost& host) override {
        ++closes;
        host.End(kIdCancel);
    }
    void OnDestroy(DialogHost&) override {}
};

class X11Splash : public QtDialogsFixture {
protected:
    void SetUp() override {
        // Checked before the base sets anything up, since the X helpers need an xcb connection. A
        // fatal failure here makes gtest skip the test body.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QtDialogsFixture::SetUp();
    }
};

TEST_F(X11Splash, ShowsAsAPictureOfTheServerThatItsQtWindowWouldShow) {
    const std::vector<xcb_window_t> before = Viewable();
    SplashDialog splashDialog;
    DialogHost* splash = ShowSplash(*dialogs_, splashDialog);
    ASSERT_NE(splash, nullptr);
    QPointer<QWidget> dialog = DialogWidget(105);
    ASSERT_FALSE(dialog.isNull());
    // No Qt window was made for it.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->testAttribute(Qt::WA_WState_Created));

    // No events were run since ShowSplash, so the picture must be on the server by the time that
    // call returns.
    std::vector<xcb_window_t> shown = Viewable();
    ASSERT_EQ(shown.size(), before.size() + 1);
    const xcb_window_t picture = shown.back();
    const QRect placed(dialog->pos(), dialog->size());
    EXPECT_EQ(Geometry(picture), placed);
    EXPECT_EQ(StringProperty(picture, XCB_ATOM_WM_NAME), "Numbrix");
    // The explicit length keeps the zeros in the expected value: 19 characters and a zero, then 7
    // and a zero, make 28. Without it the string would stop at the first zero.
    EXPECT_EQ(StringProperty(picture, XCB_ATOM_WM_CLASS),
              std::string("test_gui_x11_splash\0Numbrix\0", 28));
    const std::vector<xcb_atom_t> types = AtomsProperty(picture, AtomOf("_NET_WM_WINDOW_TYPE"));
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.front(), AtomOf("_NET_WM_WINDOW_TYPE_DIALOG"));
    EXPECT_EQ(AtomsProperty(picture, AtomOf("WM_PROTOCOLS")),
              std::vector<xcb_atom_t>{AtomOf("WM_DELETE_WINDOW")});

    // Settled, so that nothing of the start is still on its way.
    Settle(100);
    const QImage server = Pixels(picture, placed.size());
    ASSERT_FALSE(server.isNull());

    // The same dialog in a Qt window, beside the picture rather than over it.
    dialog->move(0, 0);
    dialog->show();
    Settle(300);
    ASSERT_TRUE(dialog->isVisible());
    // winId is asked for only after show: asked earlier, it would itself create the native window
    // whose absence was checked above.
    const QImage qt = Pixels(static_cast<xcb_window_t>(dialog->winId()), placed.size());
    ASSERT_EQ(qt.size(), server.size());
    int differing = 0;
    for (int y = 0; y < qt.height(); ++y) {
        for (int x = 0; x < qt.width(); ++x) {
            if ((qt.pixel(x, y) & 0xffffff) != (server.pixel(x, y) & 0xffffff)) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
    // Not all of one colour: the banner, the icon and the texts are there.
    EXPECT_NE(server.pixel(20, 20), server.pixel(placed.width() / 2, placed.height() - 10));

    CloseSplash(*dialogs_, splash);
    Settle(50);
    EXPECT_FALSE(Exists(picture));
}

TEST_F(X11Splash, TheFramesCloseCommandReachesTheHandlerAndTheEndTakesItAway) {
    CloseCounter handler;
    DialogHost* host = dialogs_->CreateModeless(kTemplate105, handler);
    ASSERT_NE(host, nullptr);
    std::vector<xcb_window_t> shown = Viewable();
    ASSERT_FALSE(shown.empty());
    // Takes the topmost window to be the picture; the name check that follows catches the case
    // where it is another one.
    const xcb_window_t picture = shown.back();
    ASSERT_EQ(StringProperty(picture, XCB_ATOM_WM_NAME), "Numbrix");

    // What a window manager sends when the close box is clicked.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = picture;
    message.type = AtomOf("WM_PROTOCOLS");
    message.data.data32[0] = AtomOf("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window. The request may wait in xcb's buffer until the flush.
    xcb_send_event(Connection(), 0, picture, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(Connection());
    Settle(200);
    EXPECT_EQ(handler.closes, 1);
    EXPECT_FALSE(Exists(picture));
    dialogs_->DestroyModeless(host);
}

// Both ways to the server give it the picture as drawn, every pixel in its place; a bare one
// (no caption) is a splash screen, and it goes with its object.
TEST_F(X11Splash, APictureReachesTheServerThroughSharedMemoryAndThroughTheConnection) {
    for (const auto upload :
         {X11PictureWindow::Upload::Fastest, X11PictureWindow::Upload::ThroughConnection}) {
        SCOPED_TRACE(upload == X11PictureWindow::Upload::Fastest ? "fastest" : "connection");
        auto picture = X11PictureWindow::Prepare(upload);
        ASSERT_NE(picture, nullptr);
        const QSize size(301, 207);
        QImage* canvas = picture->Canvas(size);
        ASSERT_NE(canvas, nullptr);
        ASSERT_EQ(canvas->size(), size);
        QImage drawn(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                // Red follows the column and green the row, so a shifted row, a wrong row length
                // or swapped channels change the pixels. At (10, 20) red is 10, green 20 and blue
                // 70 + 260 = 330, which masks to 74.
                drawn.setPixel(x, y, qRgb(x & 0xff, y & 0xff, (x * 7 + y * 13) & 0xff));
            }
        }
        {
            // The block ends the painter before Show, so that no painting is still active on the
            // canvas when its pixels go to the server.
            QPainter painter(canvas);
            painter.drawImage(0, 0, drawn);
        }
        // The server hands out pixels only for an area that lies on the screen, so the screen must
        // be at least 700 + 301 = 1001 wide and 30 + 207 = 237 high.
        ASSERT_TRUE(picture->Show(QPoint(700, 30), QString(), {}));
        const xcb_window_t window = picture->Id();
        ASSERT_NE(window, 0u);
        Settle(50);
        EXPECT_EQ(Geometry(window), QRect(QPoint(700, 30), size));
        const std::vector<xcb_atom_t> types = AtomsProperty(window, AtomOf("_NET_WM_WINDOW_TYPE"));
        EXPECT_EQ(types, std::vector<xcb_atom_t>{AtomOf("_NET_WM_WINDOW_TYPE_SPLASH")});
        const QImage server = Pixels(window, size);
        ASSERT_FALSE(server.isNull());
        int differing = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                if ((server.pixel(x, y) & 0xffffff) != (drawn.pixel(x, y) & 0xffffff)) ++differing;
            }
        }
        EXPECT_EQ(differing, 0);
        // The id was copied out beforehand, as the object that knew it is gone after this.
        picture.reset();
        Settle(20);
        EXPECT_FALSE(Exists(window));
    }
}

// Shown while another window is up, the panel is an ordinary Qt window.
TEST_F(X11Splash, APanelShownBesideAnotherWindowIsAQtWindow) {
    QWidget other;
    other.show();
    // Lets the other window come up before the dialog is created; the dialog must then be visible
    // as a widget, where the first test wants it hidden.
    Settle(100);
    CloseCounter handler;
    DialogHost* host = dialogs_->CreateModeless(kTemplate105, handler);
    ASSERT_NE(host, nullptr);
    QWidget* dialog = DialogWidget(105);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    dialogs_->DestroyModeless(host);
}

}  // namespace
}  // namespace nbx

int main(int argc, char** argv) {
    // Must exist before the tests run, as they reach the server through qGuiApp. The platform is
    // not chosen here, so it has to come from outside, for instance from QT_QPA_PLATFORM.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Numbrix"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
