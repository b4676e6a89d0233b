// The About dialog (template 100) and its three sub-dialogs: the maker (113), the authors
// (112) and the system information (132), each modal over the one that opens it.
#pragma once

#include "about/draw_doubled_icon.h"
#include "framework/dialog_base.h"

namespace nbx {

class AboutDialog : public DialogBase {
public:
    explicit AboutDialog(Window* owner);
    void OnInitDialog() override;
    // The close box ends the dialog with 1, as OK does.
    bool HandleMessage(DialogMessage message, int id, int notification) override;
    void OnDestroy() override;
    bool OnCommand(int id, int notification) override;

private:
    DoubledIconWindow icon_;
};

class MakerDialog : public DialogBase {
public:
    explicit MakerDialog(Window* owner);
    void OnInitDialog() override;
};

class AuthorsDialog : public DialogBase {
public:
    explicit AuthorsDialog(Window* owner);
    void OnInitDialog() override;
    // The close box ends the dialog with 1.
    bool HandleMessage(DialogMessage message, int id, int notification) override;
};

class SystemInfoDialog : public DialogBase {
public:
    explicit SystemInfoDialog(Window* owner);
    void OnInitDialog() override;
};

// The About dialog, modal on owner. False when it could not be shown.
bool ShowAboutDialog(DialogPlatform& dialogs, Window* owner);

}  // namespace nbx
