// The file dialogs of the File menu and the Data page: load and save the calculation data,
// load and save the properties file, and the settings of each dialog, so that every caller (and
// the tests) sees the same ones.
#pragma once

#include "platform/platform.h"

namespace nbx {

class Engine;
class ValueStack;

// What the open or save dialog of each file shows.
FileDialogOptions LoadDataOptions();
FileDialogOptions SaveDataOptions();
FileDialogOptions LoadPropertiesOptions();
FileDialogOptions SavePropertiesOptions();

// The open/save file dialog and the properties file. False when cancelled or not done.
bool LoadPropertiesFile(Platform& platform, Window* owner);
bool SavePropertiesFile(Platform& platform, Window* owner);

// The "Load calculation data" / "Save calculation data" file dialogs and the file read or
// write of the calculator's stack, with their own failure messages. True when a file was
// read or written.
bool ShowLoadDataDialog(Platform& platform, Window* owner, Engine& engine);
bool ShowSaveDataDialog(Platform& platform, Window* owner, const ValueStack& stack);

}  // namespace nbx
