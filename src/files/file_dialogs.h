// The file dialogs of the File menu and the Data page: load and save the calculation data,
// load and save the properties file. The hooks they implement are declared in
// engine/dialog_hooks.h; this header gives the dialogs' settings so that every caller (and the
// tests) sees the same ones.
#pragma once

#include "platform/platform.h"

namespace nbx {

// What the open or save dialog of each file shows.
FileDialogOptions LoadDataOptions();
FileDialogOptions SaveDataOptions();
FileDialogOptions LoadPropertiesOptions();
FileDialogOptions SavePropertiesOptions();

}  // namespace nbx
