// The dialogs that commands open, as plain functions. The command side (which fields change,
// what is shown afterwards, the dialog-open flag and the idle timer) is the dispatcher's; each
// function here only runs its dialog and reports what the user chose. Each is defined beside
// its dialog.
#pragma once

#include <cstdint>

namespace nbx {

class Calculator;
class Window;

// Command 1: the About dialog, modal on owner. False when it could not be shown.
bool ShowAboutDialog(Window* owner);

// Command 2: opens the help file. False when nothing was opened.
bool ShowHelpContents(Calculator& calculator);

// Commands 223, 228, 229: the Select Memory dialog titled title, showing the ten memories.
// Returns the chosen memory 0 ... 9, or -1 when cancelled.
int ShowSelectMemoryDialog(Window* owner, const char* title, const double memories[10]);

// Command 259: the Financial Rates dialog, opened with the two rates in percent. On OK it
// stores the dialog's values in both and returns true; on Cancel both are unchanged.
bool ShowRatesDialog(Window* owner, double& bankRate, double& discountRate);

// Command 342: the ASCII converter in numberMode and base. Returns the chosen code 0 ... 255,
// or -1 when cancelled or nothing was selected.
int ShowAsciiDialog(Window* owner, int32_t numberMode, int32_t base);

// Command 298: the Units Convert dialog and the conversion of the shown value through
// DoUnary. Command 118: the Constants dialog and the delivery of the chosen constant. Both
// own their remembered property and unit. False when the dialog was cancelled or not shown.
bool RunUnitsConvert(Calculator& calculator);
bool RunConstants(Calculator& calculator);

// Commands 74 and 75: the open/save file dialog and the properties file. False when
// cancelled or not done.
bool LoadPropertiesFile(Window* owner);
bool SavePropertiesFile(Window* owner);

// Commands 344 and 345: the "Load calculation data" / "Save calculation data" file dialogs
// and the file read or write on the calculator's stack, with their own failure messages.
// True when a file was read or written.
bool ShowLoadDataDialog(Window* owner);
bool ShowSaveDataDialog(Window* owner);

}  // namespace nbx
