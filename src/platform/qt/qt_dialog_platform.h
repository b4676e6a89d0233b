// Dialogs on Qt: templates run as modal dialogs or shown modeless, and the property sheet.
// A modeless dialog of labels, pictures and placeholders only (the splash) is one window that
// paints them itself.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog.h"

namespace nbx {

class QtDialogWindow;
class QtPlatform;
class X11PictureWindow;

class QtDialogPlatform : public DialogPlatform {
public:
    explicit QtDialogPlatform(QtPlatform& platform) : platform_(platform) {}
    ~QtDialogPlatform() override;
    int RunDialog(Window* owner, const DialogTemplate& dialog, DialogHandler& handler) override;
    DialogHost* CreateModeless(const DialogTemplate& dialog, DialogHandler& handler) override;
    void DestroyModeless(DialogHost* host) override;
    int RunPropertySheet(Window* owner, const std::string& caption, int iconId,
                         const std::vector<SheetPage>& pages, int startPage) override;
    Platform& WindowSystem() override;

private:
    struct Modeless {
        DialogHost* host;
        DialogHandler* handler;
        QtDialogWindow* window;
        std::function<void()> silence;              // no event reaches the handler from then on
        std::shared_ptr<X11PictureWindow> picture;  // what shows of it, when not its window
    };
    QtPlatform& platform_;
    std::vector<Modeless> modeless_;
};

}  // namespace nbx
