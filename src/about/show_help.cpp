#include "about/show_help.h"

#include <limits.h>
#include <unistd.h>

#include <cstring>

#include "platform/platform.h"

namespace nbx {

namespace {

std::string& DirectoryOverride() {
    static std::string directory;
    return directory;
}

bool IsFile(const std::string& path) {
    return access(path.c_str(), R_OK) == 0;
}

}  // namespace

std::string ProgramDirectory() {
    if (!DirectoryOverride().empty()) return DirectoryOverride();
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    const std::string exe(path, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

void SetProgramDirectoryForTesting(const std::string& directory) {
    DirectoryOverride() =
        directory.empty() || directory.back() == '/' ? directory : directory + "/";
}

std::string HelpFilePath() {
    const std::string dir = ProgramDirectory();
    const std::string beside = dir + kHelpFileName;
    if (IsFile(beside)) return beside;
    // An installed program lives in <prefix>/bin; its data in <prefix>/share/numbrix.
    if (dir.size() > 1) {
        const size_t parent = dir.rfind('/', dir.size() - 2);
        if (parent != std::string::npos) {
            const std::string installed =
                dir.substr(0, parent + 1) + "share/numbrix/" + kHelpFileName;
            if (IsFile(installed)) return installed;
        }
    }
    return beside;
}

bool ShowHelp(Platform& platform, Window* owner, std::string_view browserPath) {
    const std::string file = HelpFilePath();

    // The desktop's opener for HTML files stands where the help viewer would.
    if (platform.OpenDocument(file)) return true;

    // Programs get the file as their one argument, never a command line for a shell, so
    // neither the setting nor the path can run anything else.
    const std::string browser(browserPath);
    if (!browser.empty() && platform.Launch(browser, {file})) return true;

    if (platform.MessageBox(owner, "Would you like to locate an HTML browser?",
                            "Can't find HTML browser!", kMbOkCancel | kMbIconQuestion) != kIdOk) {
        return false;
    }
    FileDialogOptions options;
    options.title = "Find HTML Browser";
    // Programs here carry no extension, so the search offers every file.
    options.filter = "Programs (*)|*";
    options.initialName = kDefaultHelpBrowser;
    options.mustExist = true;
    std::string chosen;
    if (!platform.OpenFileDialog(owner, options, chosen) || chosen.empty()) return false;
    // The chosen browser serves this once; the setting stays, so the next failure asks again.
    if (platform.Launch(chosen, {file})) return true;
    // Nothing more can be tried: the user learns where the manual is, to open it another way.
    platform.MessageBox(owner,
                        chosen +
                            " could not be started, so the manual cannot be shown.\n\n"
                            "The manual is the file " +
                            file,
                        "Sorry", kMbOk | kMbIconExclamation);
    return false;
}

}  // namespace nbx
