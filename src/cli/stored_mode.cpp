// The engine's rows of the Mode record, read through the engine's own field table; the record's
// other rows are the window's own and are not read.
#include "cli/stored_mode.h"

#include <cstdlib>

#include "engine/mode_record.h"
#include "files/record.h"
#include "files/user_folders.h"

namespace nbx::cli {

std::string StoredModePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && config[0] == '/') {
        base = config;
    } else {
        const std::string home = HomeFolder();
        if (home.empty()) return {};
        base = home + "/.config";
    }
    return base + "/Ondrel/Numbrix/Mode";
}

bool ApplyStoredMode(const std::string& bytes, Engine& engine) {
    if (bytes.size() != static_cast<size_t>(kModeRecordSize)) return false;
    const RecordReader r(bytes.data(), bytes.size());
    ReadFields(EngineModeRecord::kFields, r, engine);
    return true;
}

}  // namespace nbx::cli
