// numbrix-cli: the calculator's engine alone, on the command line. It links nothing of a window
// system and starts with no display.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/history_tape.h"
#include "cli/options.h"
#include "cli/session.h"
#include "cli/stored_mode.h"
#include "files/atomic_file.h"
#include "files/user_folders.h"
#include "properties/factory_database.h"
#include "properties/property_database.h"

namespace {

// Results are written by length, so a line goes out whole whatever bytes it holds. Messages go to
// standard error, so a pipe on standard output does not receive them.
void PrintOutcome(const nbx::cli::Outcome& outcome) {
    for (const std::string& line : outcome.output)
        std::fwrite(line.data(), 1, line.size(), stdout), std::fputc('\n', stdout);
    for (const std::string& line : outcome.errors)
        std::fprintf(stderr, "numbrix-cli: %s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace nbx;
    using namespace nbx::cli;
    const ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "numbrix-cli: %s\n", parsed.error.c_str());
        return 2;
    }
    const RunOptions& options = parsed.options;
    if (options.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("numbrix-cli %s\n", kProductVersionText);
        return 0;
    }

    // The units and constants: the built-in ones, and with --settings the user's file merged
    // as the window merges it.
    std::string storedMode;
    bool haveStoredMode = false;
    if (options.settings) {
        BuildFactoryDatabase();
        const std::string path = StoredModePath();
        // One byte more than a record is allowed for, and the length must then match exactly, so a
        // shorter or longer file is ignored and the session starts without a stored mode.
        haveStoredMode = !path.empty() && ReadWholeFile(path, storedMode, kModeRecordSize + 1) &&
                         storedMode.size() == static_cast<size_t>(kModeRecordSize);
    } else {
        AddFactoryContents(Database());
    }
    Session session(options, haveStoredMode ? &storedMode : nullptr);
    const std::string tapePath = options.tape ? TapePath() : std::string();
    Tape& tape = session.MutableEngine().HistoryTape();
    // The tape is loaded before the first calculation can add to it. Trouble here is printed but
    // leaves the exit status alone.
    if (options.tape) {
        if (const std::optional<std::string> kept = OpenTape(tape, tapePath)) {
            std::fprintf(stderr, "numbrix-cli: %s\n", kept->c_str());
        }
    }

    int status = 0;
    // Keeps the worst status of the run: calculations ending 0, 2, 1 make it 2.
    const auto run = [&](const std::string& input, const std::string& where) {
        const Outcome outcome = session.Calculate(input, where);
        PrintOutcome(outcome);
        if (outcome.status > status) status = outcome.status;
    };
    if (!options.inputs.empty()) {
        for (size_t i = 0; i < options.inputs.size(); ++i) {
            run(options.inputs[i], "argument " + std::to_string(i + 1));
        }
    } else {
        std::string line;
        size_t number = 0;
        // A terminal gets each result as its line is typed.
        const bool interactive = isatty(STDIN_FILENO) != 0;
        while (std::getline(std::cin, line)) {
            ++number;
            // getline leaves the carriage return of a CRLF line ending in place, and it would be
            // read as part of the calculation.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.find_first_not_of(" \t") == std::string::npos) continue;
            run(line, "line " + std::to_string(number));
            // Standard output may be fully buffered, for instance when it goes to a pipe, so each
            // result is pushed out before the next line is awaited.
            if (interactive) std::fflush(stdout);
        }
    }
    if (options.tape) {
        if (const std::optional<std::string> failed = CloseTape(tape, tapePath)) {
            std::fprintf(stderr, "numbrix-cli: %s\n", failed->c_str());
            // Raises 0 to 1 but leaves a 2 from an earlier input standing.
            status = std::max(status, 1);
        }
    }
    return status;
}
