// What the application shell calls of parts that live with their owners: the splash
// (about/splash_dialog.cpp) and the options sheet (options/options_sheet.cpp).
#pragma once

namespace nbx {

class Calculator;
class DialogHost;

// The splash window shown while the calculator is built; null when none could be shown.
DialogHost* ShowSplash();
void CloseSplash(DialogHost* splash);

// The modal options sheet with the calculator's pages, owned by the main window. True when
// it was closed with OK.
bool RunOptionsSheet(Calculator& calculator);

}  // namespace nbx
