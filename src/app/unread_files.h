// The files the start found but could not read (the data file, the tape), as the one warning
// at start-up names them: what, where and why; and where a file belongs, for the closing save's
// messages too.
#pragma once

#include <string>
#include <vector>

#include "app/calculator.h"
#include "engine/tape.h"
#include "engine/value_stack.h"

namespace nbx {

// Where a file belongs, for a message: its folder, or the working folder for a bare name
// (which may itself have been removed).
std::string FolderOfFile(const std::string& path);
std::string FileNameOf(const std::string& path);

UnreadFile UnreadDataFile(const std::string& path, const DataFileRead& read);
UnreadFile UnreadTape(const std::string& path, const Tape::ReadResult& read);

}  // namespace nbx
