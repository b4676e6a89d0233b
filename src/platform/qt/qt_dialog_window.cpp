// The window of a running dialog or sheet: only Finish ends it.
#include "platform/qt/qt_dialog_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace nbx {

QtDialogWindow::QtDialogWindow(QWidget* parent) : QDialog(parent) {
    setSizeGripEnabled(false);
}

void QtDialogWindow::Finish(int result) {
    if (finished_) return;
    finished_ = true;
    result_ = result;
    done(result);
}

void QtDialogWindow::reject() {
    if (!finished_ && onCloseRequest) onCloseRequest();
}

void QtDialogWindow::closeEvent(QCloseEvent* event) {
    if (finished_) {
        event->accept();
        return;
    }
    event->ignore();
    if (onCloseRequest) onCloseRequest();
}

void QtDialogWindow::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && onEnter) {
        // A push button with the focus takes Enter itself; anywhere else it means the dialog's
        // default button, whichever button had the focus before.
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        if (!focused || !focused->isEnabled() || !focused->isVisible()) {
            event->accept();
            onEnter();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

}  // namespace nbx
