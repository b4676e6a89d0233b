// The program on Qt: a display check before anything of Qt starts (Qt aborts when it finds no
// window system), the application object, the calculator's start-up and event loop.
#include <dlfcn.h>
#include <malloc.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/qt/qt_dialog_platform.h"
#include "platform/qt/qt_platform.h"

namespace nbx {

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] != '\0';
}

// A Wayland compositor listens on a socket named by WAYLAND_DISPLAY, relative to
// XDG_RUNTIME_DIR unless absolute.
bool WaylandReachable() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (!name || !name[0]) return false;
    std::string path = name;
    if (path[0] != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime || !runtime[0]) return false;
        path = std::string(runtime) + "/" + path;
    }
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// An X server is asked through the same library Qt would use, so that a refused
// authorisation counts as unreachable too. -1 when the library is not there to ask.
int X11Reachable() {
    void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb) return -1;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connectFn = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    auto hasErrorFn = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    auto disconnectFn = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    int result = -1;
    if (connectFn && hasErrorFn && disconnectFn) {
        void* connection = connectFn(nullptr, nullptr);
        result = connection && hasErrorFn(connection) == 0 ? 1 : 0;
        if (connection) disconnectFn(connection);
    }
    dlclose(xcb);
    return result;
}

// Qt's fatal messages while it looks for a window system end the program with one line and
// an error code, instead of an abort.
QtMessageHandler previousHandler = nullptr;
bool starting = true;

void StartupMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && starting) {
        std::fprintf(stderr, "numbrix: cannot open a window: %s\n",
                     message.section('\n', 0, 0).toLocal8Bit().constData());
        std::fflush(stderr);
        _exit(1);
    }
    if (previousHandler) previousHandler(type, context, message);
}

// Whatever Qt or the standard library throws while an event is delivered stops at this edge:
// the event is dropped and the program goes on.
class Application : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "numbrix: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "numbrix: unexpected failure while handling an event\n");
        }
        return false;
    }
};

// Fonts are first resolved for the splash. fontconfig's configuration (dozens of files) is
// read first, before the application object: left to Qt, it is read at the splash's first text
// and the start took 2 to 6 ms longer. A worker reading it beside Qt's loading of its plugins,
// and Qt's font database beside the splash's set-up, made the start no faster: a worker's
// changes to the address space stall the main thread's. The library is already loaded with
// Qt's; a Qt without it has nothing to read.
void ReadFontConfiguration() {
    using Init = int (*)();
    if (auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"))) init();
}

}  // namespace

bool DisplayAvailable(std::string& why) {
    // An explicit choice of Qt platform (offscreen, a VNC plugin ...) is the user's.
    if (Set("QT_QPA_PLATFORM")) return true;
    const bool wayland = Set("WAYLAND_DISPLAY");
    const bool x11 = Set("DISPLAY");
    if (!wayland && !x11) {
        why =
            "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); start Numbrix "
            "from a desktop session";
        return false;
    }
    if (wayland && WaylandReachable()) return true;
    if (x11) {
        const int reachable = X11Reachable();
        if (reachable != 0) return true;
        why = std::string("cannot connect to the X display \"") + std::getenv("DISPLAY") + "\"";
        return false;
    }
    why = std::string("cannot connect to the Wayland display \"") + std::getenv("WAYLAND_DISPLAY") +
          "\"";
    return false;
}

int RunQtProgram(int argc, char** argv, int (*run)(Platform& platform, DialogPlatform& dialogs)) {
    // One heap for all threads. A thread's own heap (Qt reads X events and talks to D-Bus on
    // threads of its own) grows a few pages at a time, each step a change of the address space
    // that stalls the main thread's page faults while it loads Qt's plugins; those threads do
    // little, so they gain nothing from heaps of their own, and the memory of the extra heaps
    // is saved.
    mallopt(M_ARENA_MAX, 1);
    std::string why;
    if (!DisplayAvailable(why)) {
        std::fprintf(stderr, "numbrix: %s\n", why.c_str());
        return 1;
    }
    previousHandler = qInstallMessageHandler(StartupMessages);
    QApplication::setApplicationName(QStringLiteral("Numbrix"));
    QApplication::setOrganizationName(QStringLiteral("Ondrel"));
    QApplication::setDesktopFileName(QStringLiteral("numbrix"));
    ReadFontConfiguration();
    Application app(argc, argv);
    starting = false;
    app.setQuitOnLastWindowClosed(false);

    int code = 0;
    {
        QtPlatform platform;
        QtDialogPlatform dialogs(platform);
        code = run(platform, dialogs);
        // Widgets whose windows went during shutdown are deleted before the back-end goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return code;
}

}  // namespace nbx
