#include "platform/qt/qt_x11_picture.h"

#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <QTimer>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>

namespace nbx {

namespace {

enum Atom : size_t {
    kWindowType,
    kSplashType,
    kDialogType,
    kNormalType,
    kMotifHints,
    kNetName,
    kUtf8,
    kPid,
    kProtocols,
    kDeleteWindow,
    kAtomCount
};
constexpr std::array<const char*, kAtomCount> kAtomNames = {
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_SPLASH",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_MOTIF_WM_HINTS",
    "_NET_WM_NAME",
    "UTF8_STRING",
    "_NET_WM_PID",
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
};

// The screen Qt shows its windows on: the one DISPLAY names.
xcb_screen_t* DefaultScreen(xcb_connection_t* connection) {
    int number = 0;
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &number)) std::free(host);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem > 0; ++i, xcb_screen_next(&it)) {
        if (i == number) return it.data;
    }
    return nullptr;
}

// The root's visual as 32-bit pixels 0x00RRGGBB in the host's byte order: QImage's RGB32.
bool TakesRgb32(xcb_connection_t* connection, const xcb_screen_t& screen) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (screen.root_depth != 24) return false;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    constexpr int kHostOrder = XCB_IMAGE_ORDER_LSB_FIRST;
#else
    constexpr int kHostOrder = XCB_IMAGE_ORDER_MSB_FIRST;
#endif
    if (setup->image_byte_order != kHostOrder) return false;
    bool packed = false;
    const xcb_format_t* formats = xcb_setup_pixmap_formats(setup);
    for (int i = 0; i < xcb_setup_pixmap_formats_length(setup); ++i) {
        if (formats[i].depth == 24) packed = formats[i].bits_per_pixel == 32;
    }
    if (!packed) return false;
    for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem > 0;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0;
             xcb_visualtype_next(&visuals)) {
            const xcb_visualtype_t& v = *visuals.data;
            if (v.visual_id != screen.root_visual) continue;
            return v._class == XCB_VISUAL_CLASS_TRUE_COLOR && v.red_mask == 0xff0000 &&
                   v.green_mask == 0xff00 && v.blue_mask == 0xff;
        }
    }
    return false;
}

// The instance name of ICCCM's WM_CLASS: RESOURCE_NAME, else the program's file name.
QByteArray InstanceName() {
    QByteArray name = qgetenv("RESOURCE_NAME");
    if (name.isEmpty()) {
        const QStringList arguments = QCoreApplication::arguments();
        if (!arguments.isEmpty()) name = QFileInfo(arguments.first()).fileName().toLocal8Bit();
    }
    return name;
}

// The image into the pixmap through the connection, in requests the server takes.
void Put(xcb_connection_t* c, xcb_pixmap_t pixmap, xcb_gcontext_t gc, const QImage& image) {
    const auto line = static_cast<uint32_t>(image.bytesPerLine());
    const uint32_t room = xcb_get_maximum_request_length(c) * 4 - 64;
    const int rowsPerRequest = std::max(1, static_cast<int>(room / line));
    for (int y = 0; y < image.height(); y += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, image.height() - y);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc,
                      static_cast<uint16_t>(image.width()), static_cast<uint16_t>(rows), 0,
                      static_cast<int16_t>(y), 0, 24, line * static_cast<uint32_t>(rows),
                      image.constScanLine(y));
    }
}

// Memory the server maps itself, populated at once: pages faulted in one by one as they are
// drawn cost several times as much.
struct SharedMemory {
    int fd = -1;
    void* memory = MAP_FAILED;
    size_t bytes = 0;

    bool Make(size_t size) {
        Release();
        fd = memfd_create("numbrix-picture", MFD_CLOEXEC);
        if (fd < 0) return false;
        if (ftruncate(fd, static_cast<off_t>(size)) == 0) {
            memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, 0);
        }
        if (memory == MAP_FAILED) {
            Release();
            return false;
        }
        bytes = size;
        return true;
    }
    void Release() {
        if (memory != MAP_FAILED) munmap(memory, bytes);
        memory = MAP_FAILED;
        bytes = 0;
        if (fd >= 0) close(fd);
        fd = -1;
    }
};

// What is made ready for a picture before its size is known: a panel of 360 × 360 pixels.
constexpr size_t kPreparedBytes = 512 * 1024;

}  // namespace

struct X11PictureWindow::Parts : QAbstractNativeEventFilter {
    xcb_connection_t* connection = nullptr;
    std::array<xcb_intern_atom_cookie_t, kAtomCount> asked{};
    bool answered = false;
    std::array<xcb_atom_t, kAtomCount> atoms{};
    // Shared memory passed as a file descriptor (MIT-SHM 1.2), asked for with the atoms.
    bool askedShm = false;
    xcb_shm_query_version_cookie_t shmAsked{};
    bool sharesMemory = false;
    // The canvas, in the shared memory when there is some.
    QImage canvas;
    SharedMemory shared;
    // Memory made ready on a worker while the caller fills its panel in, before the size of the
    // picture is known: enough for a splash.
    std::thread preparer;
    SharedMemory prepared;
    xcb_window_t window = 0;
    // The screen the canvas was made for; the window shows there.
    xcb_screen_t* screen = nullptr;

    ~Parts() override {
        TakePrepared();
        Release();
    }
    void TakePrepared() {
        if (preparer.joinable()) preparer.join();
    }
    void Release() {
        canvas = QImage();
        shared.Release();
        prepared.Release();
    }
    bool MakeSharedCanvas(QSize size) {
        const int line = size.width() * 4;
        const size_t bytes = static_cast<size_t>(line) * static_cast<size_t>(size.height());
        if (prepared.bytes >= bytes) {
            std::swap(shared, prepared);
        } else if (!shared.Make(bytes)) {
            return false;
        }
        prepared.Release();
        canvas = QImage(static_cast<uchar*>(shared.memory), size.width(), size.height(), line,
                        QImage::Format_RGB32);
        return true;
    }
    // The canvas into the pixmap: through the shared memory, which the server keeps mapped
    // until it has detached it after the copy, or else through the connection.
    void Upload(xcb_pixmap_t pixmap, xcb_gcontext_t gc) {
        if (shared.fd < 0) {
            Put(connection, pixmap, gc, canvas);
            return;
        }
        const xcb_shm_seg_t segment = xcb_generate_id(connection);
        xcb_shm_attach_fd(connection, segment, shared.fd, 1);  // closed by the connection once sent
        shared.fd = -1;
        const auto width = static_cast<uint16_t>(canvas.width());
        const auto height = static_cast<uint16_t>(canvas.height());
        xcb_shm_put_image(connection, pixmap, gc, width, height, 0, 0, width, height, 0, 0, 24,
                          XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment, 0);
        xcb_shm_detach(connection, segment);
        Release();
    }
    std::function<void()> onClose;

    void TakeAnswers() {
        if (answered) return;
        answered = true;
        for (size_t i = 0; i < kAtomCount; ++i) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, asked[i], nullptr);
            atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
            std::free(reply);
        }
        if (askedShm) {
            xcb_shm_query_version_reply_t* reply =
                xcb_shm_query_version_reply(connection, shmAsked, nullptr);
            sharesMemory = reply && (reply->major_version > 1 ||
                                     (reply->major_version == 1 && reply->minor_version >= 2));
            std::free(reply);
        }
    }
    void Discard() {
        if (answered) return;
        answered = true;
        for (const xcb_intern_atom_cookie_t& cookie : asked) {
            xcb_discard_reply(connection, cookie.sequence);
        }
        if (askedShm) xcb_discard_reply(connection, shmAsked.sequence);
    }
    void SetProperty(xcb_atom_t property, xcb_atom_t type, int format, uint32_t count,
                     const void* data) const {
        if (property == XCB_ATOM_NONE || type == XCB_ATOM_NONE) return;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type,
                            static_cast<uint8_t>(format), count, data);
    }
    // The window manager's close command for the window (its frame's close box).
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (!window || type != QByteArrayLiteral("xcb_generic_event_t")) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        if (client->window != window || client->type != atoms[kProtocols] || client->format != 32 ||
            client->data.data32[0] != atoms[kDeleteWindow]) {
            return false;
        }
        // From the event loop: what it does may end the dialog and with it this window.
        if (onClose) QTimer::singleShot(0, qApp, onClose);
        return true;
    }
};

X11PictureWindow::X11PictureWindow(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

std::unique_ptr<X11PictureWindow> X11PictureWindow::Prepare(Upload upload) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || xcb_connection_has_error(connection)) return nullptr;
    auto parts = std::make_unique<Parts>();
    parts->connection = connection;
    for (size_t i = 0; i < kAtomCount; ++i) {
        parts->asked[i] = xcb_intern_atom(
            connection, 0, static_cast<uint16_t>(std::strlen(kAtomNames[i])), kAtomNames[i]);
    }
    // The memory is passed over the connection, which only a local socket can do.
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const bool local = getsockname(xcb_get_file_descriptor(connection),
                                   reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
                       address.ss_family == AF_UNIX;
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
    if (upload == Upload::Fastest && local && shm && shm->present) {
        parts->askedShm = true;
        parts->shmAsked = xcb_shm_query_version(connection);
        Parts* ready = parts.get();
        parts->preparer = std::thread([ready] { ready->prepared.Make(kPreparedBytes); });
    }
    xcb_flush(connection);
    return std::unique_ptr<X11PictureWindow>(new X11PictureWindow(std::move(parts)));
}

X11PictureWindow::~X11PictureWindow() {
    xcb_connection_t* c = parts_->connection;
    // Once the application has gone, so has its connection and with it the window.
    if (!qGuiApp) return;
    parts_->Discard();
    if (parts_->window) {
        qGuiApp->removeNativeEventFilter(parts_.get());
        xcb_destroy_window(c, parts_->window);
        xcb_flush(c);
    }
}

uint32_t X11PictureWindow::Id() const {
    return parts_->window;
}

QImage* X11PictureWindow::Canvas(QSize size) {
    xcb_connection_t* c = parts_->connection;
    if (parts_->window || size.isEmpty() || size.width() > 0x7fff || size.height() > 0x7fff) {
        return nullptr;
    }
    xcb_screen_t* screen = DefaultScreen(c);
    if (!screen || !TakesRgb32(c, *screen)) return nullptr;
    parts_->screen = screen;
    parts_->TakeAnswers();
    parts_->TakePrepared();
    parts_->canvas = QImage();
    parts_->shared.Release();
    if (!parts_->sharesMemory || !parts_->MakeSharedCanvas(size)) {
        parts_->prepared.Release();
        parts_->canvas = QImage(size, QImage::Format_RGB32);
    }
    return parts_->canvas.isNull() ? nullptr : &parts_->canvas;
}

bool X11PictureWindow::Show(QPoint at, const QString& title, std::function<void()> onClose) {
    xcb_connection_t* c = parts_->connection;
    if (parts_->window || parts_->canvas.isNull()) return false;
    const xcb_screen_t* screen = parts_->screen;
    const auto width = static_cast<uint16_t>(parts_->canvas.width());
    const auto height = static_cast<uint16_t>(parts_->canvas.height());

    // The picture goes into a pixmap that becomes the window's background; the server keeps it
    // for as long as the window lives.
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, 24, pixmap, screen->root, width, height);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    parts_->Upload(pixmap, gc);
    xcb_free_gc(c, gc);

    const xcb_window_t window = xcb_generate_id(c);
    parts_->window = window;
    // Values in the order of their bits: background, border, override-redirect, events.
    const uint32_t values[] = {pixmap, 0, 0, 0};
    xcb_create_window(
        c, 24, window, screen->root, static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()),
        width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
        XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK,
        values);
    xcb_free_pixmap(c, pixmap);

    // The properties Qt gives a dialog of its own, or a splash screen when it has no caption.
    const auto& atoms = parts_->atoms;
    const bool framed = !title.isEmpty();
    const QByteArray utf8 = title.toUtf8();
    const QByteArray latin1 = title.toLatin1();
    parts_->SetProperty(atoms[kNetName], atoms[kUtf8], 8, static_cast<uint32_t>(utf8.size()),
                        utf8.constData());
    parts_->SetProperty(XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, static_cast<uint32_t>(latin1.size()),
                        latin1.constData());
    // WM_CLASS as Qt gives it: the instance and the class, each ended by a nul.
    const QByteArray wmClass =
        InstanceName() + '\0' + QCoreApplication::applicationName().toLocal8Bit() + '\0';
    parts_->SetProperty(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(wmClass.size()), wmClass.constData());
    const xcb_atom_t dialogTypes[] = {atoms[kDialogType], atoms[kNormalType]};
    const xcb_atom_t splashType = atoms[kSplashType];
    parts_->SetProperty(atoms[kWindowType], XCB_ATOM_ATOM, 32, framed ? 2 : 1,
                        framed ? dialogTypes : &splashType);
    // Motif hints: flags (functions, decorations), functions (move, close), decorations
    // (border, title, window menu), input mode, status; a bare one has no decorations.
    const uint32_t frame[5] = {3, 4 | 32, 2 | 8 | 16, 0, 0};
    const uint32_t bare[5] = {2, 0, 0, 0, 0};
    parts_->SetProperty(atoms[kMotifHints], atoms[kMotifHints], 32, 5, framed ? frame : bare);
    // Placed and sized by the program, never smaller than it is: flags USPosition | USSize |
    // PMinSize | PWinGravity, then x, y, width, height, the least size, ..., north-west gravity.
    uint32_t sizeHints[18] = {0x1 | 0x2 | 0x10 | 0x200};
    sizeHints[1] = static_cast<uint32_t>(at.x());
    sizeHints[2] = static_cast<uint32_t>(at.y());
    sizeHints[3] = sizeHints[5] = width;
    sizeHints[4] = sizeHints[6] = height;
    sizeHints[17] = XCB_GRAVITY_NORTH_WEST;
    parts_->SetProperty(XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, sizeHints);
    // It takes no keyboard focus (nothing of it answers keys): flags InputHint, input false.
    const uint32_t wmHints[9] = {1, 0};
    parts_->SetProperty(XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, wmHints);
    const auto pid = static_cast<uint32_t>(getpid());
    parts_->SetProperty(atoms[kPid], XCB_ATOM_CARDINAL, 32, 1, &pid);
    if (framed) {
        // The frame's close box asks the program, which ends the dialog, rather than having the
        // window manager end the program.
        const xcb_atom_t protocols = atoms[kDeleteWindow];
        parts_->SetProperty(atoms[kProtocols], XCB_ATOM_ATOM, 32, 1, &protocols);
        parts_->onClose = std::move(onClose);
        qGuiApp->installNativeEventFilter(parts_.get());
    }

    xcb_map_window(c, window);
    xcb_flush(c);
    return true;
}

}  // namespace nbx
