/*
 * Turns a failed read of the data file or the tape into an entry of what, folder and reason, and
 * shows the gathered entries in one warning box. The builders only compose text; unreadFiles_ must
 * be filled before ReportUnreadFiles runs.
 */
#include "app/unread_files.h"

#include <unistd.h>

#include <cstdio>

#include "files/atomic_file.h"
#include "platform/platform.h"

namespace nbx {

std::string FolderOfFile(const std::string& path) {
    const size_t slash = path.rfind('/');
    // For "/tape" the slash is at 0 and substr(0, 0) would be empty, so the root is named
    // outright; "a/b/tape" gives "a/b".
    if (slash != std::string::npos) return slash == 0 ? "/" : path.substr(0, slash);
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) return cwd;
    return "the working folder";
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

UnreadFile UnreadDataFile(const std::string& path, const DataFileRead& read) {
    std::string reason;
    switch (read.outcome) {
        case DataFileRead::NotData:
            reason = "it is not a calculation data file";
            break;
        case DataFileRead::TooLarge: {
            char text[96];
            std::snprintf(text, sizeof text, "not enough memory for an array of %d x %d cells",
                          read.columns, read.rows);
            reason = text;
            break;
        }
        // Other outcomes are explained by the read's error number alone, so a new outcome with its
        // own cause needs its own case.
        default:
            reason = FileErrorText(read.error);
            break;
    }
    return {"the calculation data \"" + FileNameOf(path) + "\"", FolderOfFile(path), reason};
}

UnreadFile UnreadTape(const std::string& path, const Tape::ReadResult& read) {
    return {"the history tape \"" + FileNameOf(path) + "\"", FolderOfFile(path),
            TapeReadText(read)};
}

void Calculator::ReportUnreadFiles() {
    // Showing the list does not empty it: a second call would repeat the box.
    if (unreadFiles_.empty() || !mainWindow) return;
    std::string text = "Numbrix could not read:\n";
    for (const UnreadFile& f : unreadFiles_) {
        text += "\n" + f.what + " in " + f.folder + ": " + f.reason;
    }
    text +=
        "\n\nIt starts without them and leaves each of these files exactly as it is: this "
        "session does not write to them.";
    platform_.MessageBox(mainWindow, text, "Warning", kMbOk | kMbIconExclamation);
}

}  // namespace nbx
