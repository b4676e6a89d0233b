// A folder laid out as a file-system root with the files a test names: fake /proc and cgroup
// files for the readers of the system's limits.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "unit/platform/temp_folder.h"

namespace nbx::testing {

class FakeRoot {
public:
    // files: path under the root -> contents.
    explicit FakeRoot(const std::map<std::string, std::string>& files) {
        for (const auto& [path, contents] : files) {
            const std::filesystem::path file = std::filesystem::path(folder_.Path()) / path;
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << contents;
        }
    }
    std::string Path() const { return folder_.Path(); }

private:
    TempFolder folder_;
};

}  // namespace nbx::testing
