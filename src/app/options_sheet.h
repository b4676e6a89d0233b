// The options sheet: the calculator's option pages in one modal sheet.
#pragma once

namespace nbx {

class Calculator;
class DialogPlatform;

// The modal options sheet with the calculator's pages, owned by the main window. True when
// it was closed with OK.
bool RunOptionsSheet(Calculator& calculator, DialogPlatform& dialogs);

}  // namespace nbx
