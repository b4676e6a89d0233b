// The self-pipe: the handlers write one byte and return; everything else happens on the
// event loop, where files may be written and windows closed.
#include "app/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

#include "app/main_window.h"

namespace nbx {

namespace {

// Read by the handler, so it is a plain int that is set before any handler is installed.
volatile sig_atomic_t writeEnd = -1;
int readEnd = -1;
struct sigaction previous[std::size(kShutdownSignals)];
bool installed = false;

extern "C" void OnShutdownSignal(int signalNumber) {
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a wake-up; the byte may then be lost without harm.
    if (writeEnd >= 0) (void)!write(writeEnd, &byte, 1);
    errno = savedErrno;
}

}  // namespace

int InstallShutdownSignals() {
    if (installed) return readEnd;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    readEnd = ends[0];
    writeEnd = ends[1];

    struct sigaction action {};
    action.sa_handler = OnShutdownSignal;
    sigemptyset(&action.sa_mask);
    for (int s : kShutdownSignals) sigaddset(&action.sa_mask, s);
    // SA_RESETHAND: a second signal takes the default action, should the close hang.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (size_t i = 0; i < std::size(kShutdownSignals); ++i) {
        sigaction(kShutdownSignals[i], nullptr, &previous[i]);
        // A signal the parent told us to ignore (nohup, a shell's background job) stays ignored.
        if (previous[i].sa_handler == SIG_IGN) continue;
        sigaction(kShutdownSignals[i], &action, nullptr);
    }
    installed = true;
    return readEnd;
}

void RemoveShutdownSignals() {
    if (!installed) return;
    for (size_t i = 0; i < std::size(kShutdownSignals); ++i) {
        sigaction(kShutdownSignals[i], &previous[i], nullptr);
    }
    const int w = writeEnd;
    writeEnd = -1;
    close(w);
    close(readEnd);
    readEnd = -1;
    installed = false;
}

int TakeShutdownSignal() {
    if (readEnd < 0) return 0;
    int last = 0;
    unsigned char bytes[64];
    for (;;) {
        const ssize_t n = read(readEnd, bytes, sizeof bytes);
        if (n > 0) {
            last = bytes[n - 1];
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;  // empty (EAGAIN) or closed
    }
    return last;
}

bool HandleShutdownSignals(Application& application) {
    if (TakeShutdownSignal() == 0) return false;
    RequestOrderlyShutdown(application);
    return true;
}

void RequestOrderlyShutdown(Application& application) {
    application.CloseFromOutside();
}

}  // namespace nbx
