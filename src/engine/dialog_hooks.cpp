// Defaults for the dialogs not built yet: each shows nothing and reports that nothing was
// chosen, so its command leaves the calculator as it was. Delete a default here when its
// dialog is implemented elsewhere.
#include "engine/dialog_hooks.h"

namespace nbx {

int ShowSelectMemoryDialog(Window*, const char*, const double*) {
    return -1;
}

bool ShowRatesDialog(Window*, double&, double&) {
    return false;
}

int ShowAsciiDialog(Window*, int32_t, int32_t) {
    return -1;
}

bool LoadPropertiesFile(Window*) {
    return false;
}

bool SavePropertiesFile(Window*) {
    return false;
}

bool ShowLoadDataDialog(Window*) {
    return false;
}

bool ShowSaveDataDialog(Window*) {
    return false;
}

}  // namespace nbx
