// The help launcher: shows "numbrix.htm" with the desktop's own opener, else with the
// browser the calculator names, else with a browser the user picks for this one time.
#pragma once

#include <string>
#include <string_view>

namespace nbx {

class Platform;
class Window;

constexpr const char* kHelpFileName = "numbrix.htm";
// What the browser search offers first, and the default of the browser setting.
constexpr const char* kDefaultHelpBrowser = "x-www-browser";

// Opens the help file, asking over owner when nothing opens it. browserPath is the browser
// setting (may be empty). True when a viewer or browser started; when the browser the user
// picked does not start either, a box says so and names the help file.
bool ShowHelp(Platform& platform, Window* owner, std::string_view browserPath);

// The help file: beside the program, else in the installed data folder
// (<prefix>/share/numbrix beside <prefix>/bin); the program's own folder when neither has it.
std::string HelpFilePath();
// The folder of the program file, ending with '/'; empty when it cannot be found.
std::string ProgramDirectory();
// Tests put the program's folder elsewhere; an empty text restores the real one.
void SetProgramDirectoryForTesting(const std::string& directory);

}  // namespace nbx
