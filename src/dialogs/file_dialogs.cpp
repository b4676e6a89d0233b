#include "dialogs/file_dialogs.h"

#include <string>

#include "engine/engine.h"
#include "engine/value_stack.h"
#include "properties/properties_file.h"

namespace nbx {

namespace {

constexpr const char* kDataFilter = "Data (*.dat)|*.dat|All Files (*.*)|*.*";
constexpr const char* kPropertiesFilter = "Properties (*.prp)|*.prp|All Files (*.*)|*.*";
// Saving under this name gives the file the calculator reads at the next start.
constexpr const char* kInitialName = "default";

FileDialogOptions Options(const char* title, const char* filter, const char* extension, bool save) {
    FileDialogOptions o;
    o.title = title;
    o.filter = filter;
    o.defaultExtension = extension;
    o.initialName = kInitialName;
    o.overwritePrompt = save;
    o.mustExist = !save;
    return o;
}

void Sorry(Platform& platform, Window* owner, const char* text) {
    platform.MessageBox(owner, text, "Sorry", kMbOk | kMbIconExclamation);
}

}  // namespace

FileDialogOptions LoadDataOptions() {
    return Options("Load calculation data", kDataFilter, "dat", false);
}

FileDialogOptions SaveDataOptions() {
    return Options("Save calculation data", kDataFilter, "dat", true);
}

FileDialogOptions LoadPropertiesOptions() {
    return Options("Load Properties, Units and Constants", kPropertiesFilter, "prp", false);
}

FileDialogOptions SavePropertiesOptions() {
    return Options("Save Properties, Units and Constants", kPropertiesFilter, "prp", true);
}

// A file that cannot be read leaves the stack as it was: LoadData changes nothing until the
// dimensions have been read and accepted.
bool ShowLoadDataDialog(Platform& platform, Window* owner, Engine& engine) {
    std::string path;
    if (!platform.OpenFileDialog(owner, LoadDataOptions(), path)) return false;
    if (!engine.LoadDataFile(path.c_str())) {
        Sorry(platform, owner, "Couldn't read data");
        return false;
    }
    return true;
}

// The data file is replaced whole or not at all, so a failed save keeps the old file.
bool ShowSaveDataDialog(Platform& platform, Window* owner, const ValueStack& stack) {
    std::string path;
    if (!platform.SaveFileDialog(owner, SaveDataOptions(), path)) return false;
    if (!stack.SaveData(path.c_str())) {
        Sorry(platform, owner, "Couldn't save data");
        return false;
    }
    return true;
}

bool LoadPropertiesFile(Platform& platform, Window* owner) {
    std::string path;
    if (!platform.OpenFileDialog(owner, LoadPropertiesOptions(), path)) return false;
    if (!LoadProperties(path.c_str())) {
        Sorry(platform, owner, "Couldn't read properties");
        return false;
    }
    return true;
}

bool SavePropertiesFile(Platform& platform, Window* owner) {
    std::string path;
    if (!platform.SaveFileDialog(owner, SavePropertiesOptions(), path)) return false;
    if (!SaveProperties(path.c_str())) {
        Sorry(platform, owner, "Couldn't write properties");
        return false;
    }
    return true;
}

}  // namespace nbx
