/*
 * Scans the arguments for a help or version request and builds the whole answer as one string,
 * looking up the user's folders only when the help text is wanted.
 */
#include "app/command_line.h"

#include <cstring>

#include "about/show_help.h"
#include "engine/tape.h"
#include "files/user_folders.h"
#include "platform/settings_store.h"
#include "properties/factory_database.h"

namespace nbx {

namespace {

// A path for the help text; a folder that cannot be found (no home) says so.
std::string Shown(const std::string& path) {
    return path.empty() ? std::string("(no home folder)") : path;
}

// Labels are padded with spaces to 15 characters, so that the paths line up in one column; a new
// entry needs the same padding.
std::string HelpText() {
    std::string text =
        "Usage: numbrix [--help | --version]\n"
        "Engineering and scientific calculator: everything is done in its window.\n"
        "\n"
        "  -h, --help     print this help and exit\n"
        "  -V, --version  print the version and exit\n"
        "\n"
        "Settings:      ";
    text += Shown(SettingsFolder()) + "/\n";
    text += "History tape:  " + Shown(TapePath()) + "\n";
    text +=
        "Working value: default.dat in the current directory\n"
        "Properties:    default.prp, else factory.prp, in the current directory\n"
        "Manual:        ";
    text += HelpFilePath() + " (the help key or F1 opens it; man numbrix lists the keys)\n";
    return text;
}

// Matches the whole argument, case included: "-v" or "--help=x" is neither form.
bool Is(const char* argument, const char* shortName, const char* longName) {
    return std::strcmp(argument, shortName) == 0 || std::strcmp(argument, longName) == 0;
}

}  // namespace

std::optional<std::string> CommandLineAnswer(int argc, const char* const* argv) {
    // Starts past the program's name. The first match decides, so "-V -h" gives the version, and
    // unknown arguments are passed over.
    for (int i = 1; i < argc; ++i) {
        // strcmp must not be given a null pointer.
        if (!argv[i]) continue;
        if (Is(argv[i], "-h", "--help")) return HelpText();
        if (Is(argv[i], "-V", "--version"))
            return std::string("numbrix ") + kProductVersionText + "\n";
    }
    return std::nullopt;
}

}  // namespace nbx
