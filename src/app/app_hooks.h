// What the application shell calls of parts that live with their owners: the splash
// (about/splash_dialog.cpp), the options sheet (options/options_sheet.cpp) and the network
// update (net/network_update.cpp).
#pragma once

namespace nbx {

class Calculator;
class DialogHost;
class Window;

// The splash window shown while the calculator is built; null when none could be shown.
DialogHost* ShowSplash();
void CloseSplash(DialogHost* splash);

// The modal options sheet with the calculator's pages, owned by the main window. True when
// it was closed with OK.
bool RunOptionsSheet(Calculator& calculator);

// The automatic network update: fetch url and show the reply, owned by owner.
void RunNetworkUpdate(Window* owner, const char* url);

}  // namespace nbx
