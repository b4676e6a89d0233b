/*
 * Fills in the splash's texts and lays a separate icon window over one of its items when the
 * dialog starts, then takes that window down when the dialog is destroyed.
 */
#include "about/splash_dialog.h"

#include <string>

#include "about/about_texts.h"
#include "resources/help_art.h"
#include "resources/splash_ids.h"
#include "resources/templates.h"

namespace nbx {

using namespace splash_ids;

SplashDialog::SplashDialog() : DialogBase(&kTemplate105, nullptr), icon_(kProgramIcon) {}

void SplashDialog::OnInitDialog() {
    host()->SetItemText(kVersionLine,
                        std::string(kAboutProductName) + "   Version " + kAboutVersion);
    host()->SetItemText(kNoticeLine, kCopyrightNotice);
    icon_.CreateOverItem(WindowSystem(), kDoubledIconItem, *host());
}

void SplashDialog::OnDestroy() {
    icon_.Destroy();
}

DialogHost* ShowSplash(DialogPlatform& dialogs, SplashDialog& splash) {
    return splash.ShowModeless(dialogs);
}

// A null splash is accepted, so the result of ShowSplash can be passed on unchecked.
void CloseSplash(DialogPlatform& dialogs, DialogHost* splash) {
    if (splash) dialogs.DestroyModeless(splash);
}

}  // namespace nbx
