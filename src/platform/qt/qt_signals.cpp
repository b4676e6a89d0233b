// The Qt end of the orderly shutdown: a QSocketNotifier on the signal pipe, and the session
// manager's signals, each turned into a call on the event loop with no dialog open.
#include "platform/qt/qt_signals.h"

#include <QApplication>
#include <QDialog>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include "platform/platform.h"

namespace nbx {

namespace {

// Cancels what keeps a nested event loop running; true when something was still open. The
// close must not run inside a dialog's loop: the code that opened the dialog would return
// into a calculator that is gone.
bool CancelOpenDialogs(Platform& platform) {
    bool open = false;
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        open = true;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
        open = true;
    }
    return open || platform.ModalActive();
}

// Runs request once no dialog is open, cancelling the open ones and trying again shortly.
void WhenNoDialog(Platform& platform, const std::function<void()>& request,
                  QSocketNotifier* notifier) {
    if (CancelOpenDialogs(platform)) {
        // The pipe stays readable until it is read; without this the notifier would fire
        // again at once and keep the dialogs' loops from ever unwinding.
        if (notifier) notifier->setEnabled(false);
        QTimer::singleShot(50, qApp, [&platform, request, notifier] {
            WhenNoDialog(platform, request, notifier);
        });
        return;
    }
    request();
    if (notifier) notifier->setEnabled(true);
}

}  // namespace

void WatchShutdownRequests(Platform& platform, int fd, std::function<void()> onReadable,
                           std::function<void()> onSessionEnd) {
    if (!qApp) return;
    if (fd >= 0 && onReadable) {
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, qApp);
        QObject::connect(
            notifier, &QSocketNotifier::activated, qApp,
            [&platform, notifier, onReadable] { WhenNoDialog(platform, onReadable, notifier); });
    }
    if (!onSessionEnd) return;
    // Saving inside the signal would block the session manager; the close runs just after.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [&platform, onSessionEnd] {
        QTimer::singleShot(
            0, qApp, [&platform, onSessionEnd] { WhenNoDialog(platform, onSessionEnd, nullptr); });
    });
    // The loop is ending (the session manager's last word, or a quit from elsewhere): no
    // later event will be delivered, so the close that onSessionEnd posts is delivered here.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [onSessionEnd] {
        onSessionEnd();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    });
}

}  // namespace nbx
