// --tape: the window's history tape, read at the start of a run and saved at its end; the
// engine appends each calculation's line to the file as it records it.
#pragma once

#include <optional>
#include <string>

#include "engine/tape.h"

namespace nbx::cli {

// Reads the tape at path. A file that is there but cannot be read as a tape is kept exactly as
// it is: the message saying so, for standard error.
std::optional<std::string> OpenTape(Tape& tape, const std::string& path);

// Writes what the run recorded and could not append yet; on failure the message saying so.
std::optional<std::string> CloseTape(Tape& tape, const std::string& path);

}  // namespace nbx::cli
