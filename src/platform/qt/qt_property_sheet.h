// The property sheet on Qt: one tab per page, OK, Cancel and Apply.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/qt/qt_dialog_host.h"
#include "platform/qt/qt_dialog_window.h"

class QPushButton;
class QTabWidget;
class QWidget;

namespace nbx {

class QtPlatform;

// The options sheet: one tab per page, each page's window made the first time it is shown.
class QtPropertySheet {
public:
    QtPropertySheet(QtPlatform& platform, QWidget* owner, const std::string& caption, int iconId,
                    const std::vector<SheetPage>& pages);

    ~QtPropertySheet();
    QtPropertySheet(const QtPropertySheet&) = delete;
    QtPropertySheet& operator=(const QtPropertySheet&) = delete;

    // Shows page index; false when the page shown now refuses to be left.
    bool ShowPage(int index);
    // Runs the sheet from a page; 1 for OK, 0 for Cancel.
    int Run(int startPage);

    QtDialogWindow* window;

private:
    bool Leave();
    void Select(int index);
    void Enter(int index);

    // Every created page in order; the first to refuse is shown and the sheet stays.
    bool Apply();

    void Close(int result) { window->Finish(result); }

    std::vector<SheetPage> pages_;
    std::vector<std::unique_ptr<QtDialogHost>> hosts_;
    std::vector<bool> created_;
    QTabWidget* tabs_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* apply_;
    int current_ = -1;
    bool switching_ = false;
};

}  // namespace nbx
