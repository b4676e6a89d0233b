/*
 * Finds folders through the environment and the password entry, accepting absolute paths only, and
 * builds the tape file's path without creating or checking it.
 */
#include "files/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace nbx {

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // A relative HOME would make the result depend on the current directory.
    if (home && home[0] == '/') return home;
    if (const passwd* pw = getpwuid(getuid())) {
        if (pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
    }
    return std::string();
}

std::string TapePath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string folder;
    if (data && data[0] == '/') {
        folder = data;
    } else {
        const std::string home = HomeFolder();
        if (home.empty()) return {};
        folder = home + "/.local/share";
    }
    return folder + "/Ondrel/Numbrix/tape.txt";
}

}  // namespace nbx
