// Where the process's control groups are, for the CPU quota and the memory limits alike: the
// group of each hierarchy that carries a controller, from /proc/self/cgroup, and where that
// hierarchy is mounted, from /proc/self/mountinfo (whose fields escape blanks and backslashes
// as three octal digits), as the folders from the group up to the top of the mount.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nbx {

// One hierarchy's folders for the process: its own group's first, then each group above it,
// the mount point last.
struct ControlGroup {
    int version = 0;  // 1 or 2
    std::vector<std::string> folders;
};

// The process's groups that carry `controller` ("cpu", "memory"): cgroup v2's (whose files
// say whether a group has the controller) and each v1 hierarchy mounted with it. Read under
// a file-system root: "/" for the system, a folder of fake /proc files for tests. A group
// outside what is mounted here (another namespace's) or whose path climbs out with ".." is
// left out.
std::vector<ControlGroup> ControlGroupsOf(const std::string& root, std::string_view controller);

// The whole of a small system file (at most 1 MB, a regular file); empty when it cannot be
// read as one.
std::string ReadSystemFile(const std::string& path);

// The parts of text between separators, empty ones left out.
std::vector<std::string_view> SplitText(std::string_view text, char separator);

}  // namespace nbx
