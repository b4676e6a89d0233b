#include "math/control_groups.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace nbx {

namespace {

// The files read here are a few kilobytes; anything larger is not what it claims to be.
constexpr size_t kMostSystemFileBytes = size_t{1} << 20;

bool HasToken(std::string_view list, std::string_view token) {
    for (std::string_view t : SplitText(list, ',')) {
        if (t == token) return true;
    }
    return false;
}

// Mount fields escape blanks, tabs, new lines and backslashes as three octal digits.
std::string Unescaped(std::string_view field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        const auto octal = [&](size_t at) { return field[at] >= '0' && field[at] <= '7'; };
        if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) &&
            octal(i + 3)) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// A group line of /proc/self/cgroup: "0::/path" for v2, "4:cpu,cpuacct:/path" for v1.
struct GroupLine {
    int version = 0;
    std::string_view path;
};

GroupLine ParseGroupLine(std::string_view line, std::string_view controller) {
    const size_t first = line.find(':');
    const size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos) return {};  // not a group line
    const std::string_view controllers = line.substr(first + 1, second - first - 1);
    const std::string_view path = line.substr(second + 1);
    if (path.empty() || path[0] != '/') return {};  // not a path in the hierarchy
    if (line.substr(0, first) == "0" && controllers.empty()) return {2, path};
    if (HasToken(controllers, controller)) return {1, path};
    return {};
}

// Where a hierarchy is mounted and the part of it shown there (a container's own group).
struct Mount {
    std::string root;
    std::string point;
};

// The first mount of the version's hierarchy (v1: the one with the controller) that shows
// the group's path; false when none does.
bool FindMount(const std::string& mountinfo, int version, std::string_view controller,
               std::string_view path, Mount& mount) {
    for (std::string_view line : SplitText(mountinfo, '\n')) {
        const std::vector<std::string_view> fields = SplitText(line, ' ');
        size_t dash = 0;
        while (dash < fields.size() && fields[dash] != "-") ++dash;
        if (dash < 5 || dash + 3 >= fields.size()) continue;  // not a mount line
        const std::string_view type = fields[dash + 1];
        const bool wanted = version == 2
                                ? type == "cgroup2"
                                : type == "cgroup" && HasToken(fields[dash + 3], controller);
        if (!wanted) continue;
        std::string root = Unescaped(fields[3]);
        // The group must be the mount's root or lie below it.
        if (root != "/" && (path.substr(0, root.size()) != root ||
                            (path.size() > root.size() && path[root.size()] != '/')))
            continue;
        mount = {std::move(root), Unescaped(fields[4])};
        return true;
    }
    return false;
}

}  // namespace

std::vector<std::string_view> SplitText(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            if (i > start) parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

std::string ReadSystemFile(const std::string& path) {
    std::string text;
    // O_NONBLOCK so that a FIFO in a file's place cannot hang the caller.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return text;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char buffer[4096];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            if (static_cast<size_t>(got) > kMostSystemFileBytes - text.size()) {
                text.clear();
                break;
            }
            text.append(buffer, static_cast<size_t>(got));
        }
    }
    close(fd);
    return text;
}

std::vector<ControlGroup> ControlGroupsOf(const std::string& root, std::string_view controller) {
    const std::string base = root == "/" ? std::string() : root;
    const std::string lines = ReadSystemFile(base + "/proc/self/cgroup");
    const std::string mountinfo = ReadSystemFile(base + "/proc/self/mountinfo");
    std::vector<ControlGroup> groups;
    for (std::string_view line : SplitText(lines, '\n')) {
        const GroupLine group = ParseGroupLine(line, controller);
        if (group.version == 0) continue;
        bool climbs = false;
        for (std::string_view part : SplitText(group.path, '/')) climbs |= part == "..";
        Mount mount;
        if (climbs || !FindMount(mountinfo, group.version, controller, group.path, mount)) continue;
        std::string_view below = group.path;
        if (mount.root != "/") below.remove_prefix(mount.root.size());
        ControlGroup found;
        found.version = group.version;
        std::string folder = base + mount.point;
        const size_t top = folder.size();
        if (below != "/") folder.append(below);
        for (;;) {
            found.folders.push_back(folder);
            if (folder.size() <= top) break;
            folder.erase(folder.rfind('/') < top ? top : folder.rfind('/'));
        }
        groups.push_back(std::move(found));
    }
    return groups;
}

}  // namespace nbx
