// The user's folders the calculator keeps files in, found the same way by the window and the
// command line.
#pragma once

#include <string>

namespace nbx {

// The user's home folder ($HOME, else the password entry); empty when there is none.
std::string HomeFolder();
// The tape file: $XDG_DATA_HOME/Ondrel/Numbrix/tape.txt, $XDG_DATA_HOME taken only when it is
// absolute, else ~/.local/share. Empty when no home folder can be found.
std::string TapePath();

}  // namespace nbx
