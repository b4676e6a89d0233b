// The window of a running dialog or sheet on Qt.
#pragma once

#include <QDialog>
#include <functional>

class QCloseEvent;
class QKeyEvent;

namespace nbx {

// The window of a running dialog or sheet. Qt never closes it by itself: Escape and the close
// box go to onCloseRequest, and only Finish ends the run.
class QtDialogWindow : public QDialog {
public:
    explicit QtDialogWindow(QWidget* parent);
    std::function<void()> onCloseRequest;
    // Enter where no default button takes it (the classic dialog sends OK then).
    std::function<void()> onEnter;
    void Finish(int result);
    // Ends the dialog without closing it, for a caller that hides and deletes it: QDialog's
    // close takes the window off the window system at once, a millisecond for a top-level
    // window that the start need not wait for.
    void MarkFinished() { finished_ = true; }
    bool Finished() const { return finished_; }
    int Result() const { return result_; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool finished_ = false;
    int result_ = 0;
};

}  // namespace nbx
