// The splash (template 105): the banner, the doubled program icon, the name and version and a
// notice, shown without an owner while the calculator starts.
#pragma once

#include "about/draw_doubled_icon.h"
#include "framework/dialog_base.h"

namespace nbx {

class SplashDialog : public DialogBase {
public:
    SplashDialog();
    void OnInitDialog() override;
    void OnDestroy() override;

private:
    DoubledIconWindow icon_;
};

// The splash window shown while the calculator is built; null when none could be shown. The
// splash object stays until CloseSplash.
DialogHost* ShowSplash(DialogPlatform& dialogs, SplashDialog& splash);
void CloseSplash(DialogPlatform& dialogs, DialogHost* splash);

}  // namespace nbx
