/*
 * Turns the tape's load and save into optional messages: no value means there is nothing to
 * report, otherwise the text names the file and the cause for the caller to print.
 */
#include "cli/history_tape.h"

#include "files/atomic_file.h"

namespace nbx::cli {
namespace {

// The tape as the window's messages name it: its file, in its folder.
std::string TapeNamed(const std::string& path) {
    // Splits at the last slash: "/a/b.txt" becomes "b.txt" in /a, while "/b.txt" keeps "/" as its
    // folder instead of an empty name.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "the history tape \"" + path + "\"";
    return "the history tape \"" + path.substr(slash + 1) + "\" in " +
           (slash == 0 ? std::string("/") : path.substr(0, slash));
}

}  // namespace

std::optional<std::string> OpenTape(Tape& tape, const std::string& path) {
    const Tape::ReadResult read = tape.Load(path);
    if (!tape.Kept()) return std::nullopt;
    return "could not read " + TapeNamed(path) + ": " + TapeReadText(read) +
           "; it is left exactly as it is: this run does not write to it";
}

std::optional<std::string> CloseTape(Tape& tape, const std::string& path) {
    int error = 0;
    if (tape.Save(path, &error)) return std::nullopt;
    // An empty path leaves no file to name.
    if (path.empty())
        return "could not save the history tape: there is no home folder to keep it in";
    return "could not save " + TapeNamed(path) + ": " + FileErrorText(error);
}

}  // namespace nbx::cli
