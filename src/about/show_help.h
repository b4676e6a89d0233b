// The help launcher: shows "numbrix.htm" with the desktop's own opener, else with the
// browser the calculator names, else with a browser the user picks for this one time.
#pragma once

#include <string>

namespace nbx {

class Calculator;

constexpr const char* kHelpFileName = "numbrix.htm";
// What the browser search offers first, and the default of the browser setting.
constexpr const char* kDefaultHelpBrowser = "x-www-browser";

// Opens the help file. True when a viewer or browser started; a failure of the last attempt
// is not reported.
bool ShowHelp(Calculator& calculator);

// The help file: beside the program, else in the installed data folder
// (<prefix>/share/numbrix beside <prefix>/bin); the program's own folder when neither has it.
std::string HelpFilePath();
// The folder of the program file, ending with '/'; empty when it cannot be found.
std::string ProgramDirectory();
// Tests put the program's folder elsewhere; an empty text restores the real one.
void SetProgramDirectoryForTesting(const std::string& directory);

// The help command: opens the help file. False when nothing was opened.
bool ShowHelpContents(Calculator& calculator);

}  // namespace nbx
