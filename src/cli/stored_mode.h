// --settings: the engine's rows of the window's saved "Mode" record, read and never written.
// The window keeps the record in $XDG_CONFIG_HOME/Ondrel/Numbrix/Mode (~/.config/... when that
// is unset or not absolute).
#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/mode_record.h"

namespace nbx::cli {

// Where the window keeps its Mode record; empty when there is no home folder.
std::string StoredModePath();

// Sets the engine's rows from a record of kModeRecordSize bytes: number mode, base and
// precedence (out of range: the window's defaults), the error beep, the memories, statistics,
// rates, the cash-flow period and value, and the angle unit by name (the units database must
// be built). A record of another size, or none, leaves the engine as it is: false.
bool ApplyStoredMode(const std::string& bytes, Engine& engine);

}  // namespace nbx::cli
