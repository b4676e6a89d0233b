// Current versions of the parts the shell calls but does not own (see app_hooks.h).
#include "app/app_hooks.h"

#include "app/main_window.h"
#include "platform/dialog.h"

namespace nbx {

namespace {

// Dialog template 105: the program's name and version while it starts.
const DialogTemplate& SplashTemplate() {
    static const DialogTemplate splash{105,
                                       kProductName,
                                       {
                                           {ControlKind::Label, -1, kProductName},
                                           {ControlKind::Label, -1, "Version " NUMBRIX_VERSION},
                                       }};
    return splash;
}

class SplashHandler : public DialogHandler {};
SplashHandler splashHandler;

}  // namespace

DialogHost* ShowSplash() {
    return TheDialogPlatform().CreateModeless(SplashTemplate(), splashHandler);
}

void CloseSplash(DialogHost* splash) {
    if (splash) TheDialogPlatform().DestroyModeless(splash);
}

// RunOptionsSheet lives with the option pages (options/options_sheet.cpp).

// The network update is not built yet: the idle timer's check runs, the fetch does not.
void RunNetworkUpdate(Window*, const char*) {}

}  // namespace nbx
