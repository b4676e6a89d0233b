// Current versions of the parts the shell calls but does not own (see app_hooks.h).
#include "app/app_hooks.h"

namespace nbx {

// ShowSplash and CloseSplash live with the splash (about/splash_dialog.cpp).

// RunOptionsSheet lives with the option pages (options/options_sheet.cpp).

// RunNetworkUpdate lives with the network update (net/network_update.cpp).

}  // namespace nbx
