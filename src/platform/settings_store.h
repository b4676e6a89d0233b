// The calculator's persistent settings: one file per value name, holding exactly the bytes of
// its owner's record, in $XDG_CONFIG_HOME/Ondrel/Numbrix/ (~/.config/Ondrel/Numbrix/ when
// XDG_CONFIG_HOME is unset or not absolute).
#pragma once

#include <string>

namespace nbx {

// True only when the value exists and holds exactly size bytes, which are then in buffer.
// On false the buffer may hold some of the stored bytes; callers use their defaults.
bool ReadSettings(const char* valueName, void* buffer, int size);
// True when the value was stored (or already held these bytes, and was left alone); the old
// value stays whole on failure, and *error (when given) holds the system's error number. A
// value that is a link is written through it only to a record of this size or to no file yet;
// otherwise the link itself is replaced.
bool WriteSettings(const char* valueName, const void* buffer, int size, int* error = nullptr);
// Forgets the open folder; a later read or write opens it again.
void CloseSettingsKey();

// The folder the store would open now (empty when no home folder can be found).
std::string SettingsFolder();
// Tests and the headless back-end keep their values in a folder of their own; an empty
// folder returns to the standard location. Closes the store.
void SetSettingsFolderForTesting(const std::string& folder);

}  // namespace nbx
