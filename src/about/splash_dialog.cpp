#include "about/splash_dialog.h"

#include <string>

#include "about/about_texts.h"
#include "resources/help_art.h"
#include "resources/splash_ids.h"
#include "resources/templates.h"

namespace nbx {

namespace {

using namespace splash_ids;

// One splash for the process; the start-up sequence shows and closes it once per start.
SplashDialog& TheSplash() {
    static SplashDialog splash;
    return splash;
}

}  // namespace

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

DialogHost* ShowSplash(DialogPlatform& dialogs) {
    return TheSplash().ShowModeless(dialogs);
}

void CloseSplash(DialogPlatform& dialogs, DialogHost* splash) {
    if (splash) dialogs.DestroyModeless(splash);
}

}  // namespace nbx
