#include "platform/settings_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "files/atomic_file.h"
#include "files/user_folders.h"

namespace nbx {

namespace {

std::string testFolder;
std::string openFolder;  // empty until opened
bool isOpen = false;

}  // namespace

namespace {

bool Open() {
    if (isOpen) return true;
    const std::string folder = SettingsFolder();
    if (folder.empty()) {
        errno = ENOENT;  // no home folder to keep settings in
        return false;
    }
    if (!MakeFolders(folder)) return false;
    // Stored only once the folder exists, so a failed attempt leaves the store closed and the next
    // call tries again.
    openFolder = folder;
    isOpen = true;
    return true;
}

// Value names are the program's own fixed names, but none may ever leave the folder.
bool ValidName(const char* name) {
    if (!name || name[0] == '\0') return false;
    if (std::strchr(name, '/')) return false;
    return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

}  // namespace

std::string SettingsFolder() {
    if (!testFolder.empty()) return testFolder;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && config[0] == '/') {
        base = config;
    } else {
        const std::string home = HomeFolder();
        if (home.empty()) return std::string();
        base = home + "/.config";
    }
    return base + "/Ondrel/Numbrix";
}

bool ReadSettings(const char* valueName, void* buffer, int size) {
    if (!ValidName(valueName) || !buffer || size < 0 || !Open()) return false;
    std::string bytes;
    if (!ReadWholeFile(openFolder + "/" + valueName, bytes, static_cast<size_t>(size))) {
        return false;
    }
    if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
    // A 40-byte file read for a 60-byte record has its 40 bytes copied, yet the result is false.
    return bytes.size() == static_cast<size_t>(size);
}

bool WriteSettings(const char* valueName, const void* buffer, int size, int* error) {
    int ignored = 0;
    int& reason = error ? *error : ignored;
    reason = 0;
    if (!ValidName(valueName) || (!buffer && size != 0) || size < 0) {
        reason = EINVAL;
        return false;
    }
    if (!Open()) {
        reason = errno != 0 ? errno : EIO;
        return false;
    }
    const std::string path = openFolder + "/" + valueName;
    // A record kept elsewhere through a link is written there only while the file there is a
    // record of this size (or is still to be made); a link to anything else is replaced by
    // the record itself, and the file it led to stays as it was.
    ReplaceRules rules;
    rules.linkedFileIsOurs = [size](const std::string& target) {
        struct stat st;
        return stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == size;
    };
    rules.replaceForeignLink = true;
    rules.keepUnchanged = true;
    const ByteRange whole{buffer, static_cast<size_t>(size)};
    const auto write = [&] { return WriteFileAtomically(path, &whole, 1, rules, &reason); };
    if (write()) return true;
    // The folder may have been removed while the program ran; make it again once.
    struct stat st;
    if (stat(openFolder.c_str(), &st) == 0) return false;
    if (!MakeFolders(openFolder)) {
        reason = errno != 0 ? errno : EIO;
        return false;
    }
    return write();
}

void CloseSettingsKey() {
    isOpen = false;
    openFolder.clear();
}

void SetSettingsFolderForTesting(const std::string& folder) {
    testFolder = folder;
    // Without this, Open would return early and go on using the previous folder.
    CloseSettingsKey();
}

}  // namespace nbx
