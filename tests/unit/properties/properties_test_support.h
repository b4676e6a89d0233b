// Shared helpers of the property tests: a scratch folder, a temporary current directory,
// captured warnings, cursor calls and traces, and files written byte for byte.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "properties/properties_file.h"
#include "properties/property_database.h"

namespace nbx::testing {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "nbx-props-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Makes a folder the current directory for the lifetime of the object.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::string& path) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~CurrentDirectory() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
    }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    std::filesystem::path old_;
};

// Captures what the file code shows, for the lifetime of the object.
struct CapturedUi {
    struct Message {
        std::string text;
        std::string caption;
    };
    std::vector<Message> warnings;
    int waitOn = 0;
    int waitOff = 0;

    CapturedUi() {
        PropertiesFileHooks hooks;
        hooks.showWarning = [this](const std::string& text, const std::string& caption) {
            warnings.push_back({text, caption});
        };
        hooks.setWaitCursor = [this](bool wait) { ++(wait ? waitOn : waitOff); };
        SetPropertiesFileHooks(std::move(hooks));
    }
    ~CapturedUi() { SetPropertiesFileHooks({}); }
    CapturedUi(const CapturedUi&) = delete;
    CapturedUi& operator=(const CapturedUi&) = delete;

    bool WarnedCorrupt() const {
        return warnings.size() == 1 && warnings[0].text == "Corrupt properties database" &&
               warnings[0].caption == "Warning";
    }
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file as the writer lays it out: any 27-byte marker line, then each line scrambled.
inline std::string ScrambledFile(const std::vector<std::string>& lines) {
    std::string out = "o:10abcdefghijklmnopqrstuvw\n";
    LineScrambler scrambler;
    for (std::string line : lines) {
        scrambler.Scramble(line.data(), line.size());
        out += line;
        out += '\n';
    }
    return out;
}

// Lines joined with LF, each ended by one.
inline std::string PlainFile(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

}  // namespace nbx::testing
