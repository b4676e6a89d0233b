#include "files/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <string_view>

namespace nbx {

namespace {

AtomicWriteFaults faults;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a write to path lands in: path itself, or the end of the chain of symbolic links it
// starts (which need not exist yet). A relative link is taken from the link's own folder.
bool ResolveLinks(const std::string& path, std::string& target, int& error) {
    target = path;
    // As many links as the system itself follows before it gives up.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        char link[PATH_MAX];
        const ssize_t n = readlink(target.c_str(), link, sizeof link);
        if (n <= 0 || static_cast<size_t>(n) >= sizeof link) {
            error = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        const std::string next(link, static_cast<size_t>(n));
        target = next[0] == '/' ? next : FolderOf(target) + "/" + next;
    }
    error = ELOOP;
    return false;
}

// The temporary file sits beside the target, so that the rename never crosses file systems.
int CreateTemporary(const std::string& path, std::string& tempPath) {
    if (faults.refuseTemporary) {
        errno = EACCES;
        return -1;
    }
    static std::minstd_rand generator(static_cast<unsigned>(getpid()) ^ std::random_device{}());
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".tmp-%d-%08x", static_cast<int>(getpid()),
                      static_cast<unsigned>(generator()));
        tempPath = path + suffix;
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, const unsigned char* data, size_t size, size_t& total) {
    size_t written = 0;
    while (written < size) {
        size_t chunk = size - written;
        if (faults.failWriteAfterBytes >= 0) {
            const size_t limit = static_cast<size_t>(faults.failWriteAfterBytes);
            if (total >= limit) {
                errno = ENOSPC;
                return false;
            }
            if (chunk > limit - total) chunk = limit - total;
        }
        const ssize_t n = write(fd, data + written, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<size_t>(n);
        total += static_cast<size_t>(n);
    }
    return true;
}

struct Pieces {
    const ByteRange* ranges;
    size_t count;

    size_t Size() const {
        size_t size = 0;
        for (size_t k = 0; k < count; ++k) size += ranges[k].size;
        return size;
    }
    bool WriteTo(int fd) const {
        size_t total = 0;
        for (size_t k = 0; k < count; ++k) {
            if (!WriteAll(fd, static_cast<const unsigned char*>(ranges[k].data), ranges[k].size,
                          total)) {
                return false;
            }
        }
        return true;
    }
};

// Whether the regular file at path holds exactly the pieces' bytes; read a block at a time,
// so that comparing a large file costs no memory.
bool HoldsAlready(const std::string& path, const Pieces& pieces) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    bool same = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                static_cast<unsigned long long>(st.st_size) == pieces.Size();
    static constexpr size_t kBlock = size_t{1} << 20;
    std::unique_ptr<unsigned char[]> block;
    if (same) block.reset(new (std::nothrow) unsigned char[kBlock]);
    same = same && block != nullptr;
    for (size_t k = 0; same && k < pieces.count; ++k) {
        const auto* data = static_cast<const unsigned char*>(pieces.ranges[k].data);
        size_t done = 0;
        while (same && done < pieces.ranges[k].size) {
            const size_t want = std::min(kBlock, pieces.ranges[k].size - done);
            const ssize_t n = read(fd, block.get(), want);
            if (n < 0 && errno == EINTR) continue;
            same = n > 0 && std::memcmp(block.get(), data + done, static_cast<size_t>(n)) == 0;
            if (n > 0) done += static_cast<size_t>(n);
        }
    }
    close(fd);
    return same;
}

bool Sync(int fd) {
    if (faults.failSync) {
        errno = EIO;
        return false;
    }
    return fsync(fd) == 0;
}

void SyncFolder(const std::string& folder) {
    // Makes the rename itself durable; a failure here cannot be undone and changes nothing the
    // caller could act on, so it is not reported.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// For a file whose folder takes no new files: the file is rewritten where it is. The space
// the new contents need is reserved before a byte changes, so a full disk fails early with
// the old file whole; only a crash or an I/O error half-way through can tear it.
bool WriteInPlace(const std::string& target, const Pieces& pieces) {
    const size_t size = pieces.Size();
    const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        errno = EINVAL;
        ok = false;
    }
    if (ok && static_cast<unsigned long long>(st.st_size) < size) {
        const int reserved = posix_fallocate(fd, 0, static_cast<off_t>(size));
        // A file system that cannot reserve space is written all the same.
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) {
            errno = reserved;
            ok = false;
        }
    }
    ok = ok && pieces.WriteTo(fd);
    ok = ok && ftruncate(fd, static_cast<off_t>(size)) == 0;
    ok = ok && Sync(fd);
    const int error = errno;
    if (close(fd) != 0 && ok) return false;
    errno = error;
    return ok;
}

bool Replace(const std::string& path, const Pieces& pieces, const ReplaceRules& rules) {
    if (path.empty() || path.back() == '/') {
        errno = path.empty() ? ENOENT : EISDIR;
        return false;
    }
    std::string target;
    int error = 0;
    if (!ResolveLinks(path, target, error)) {
        errno = error;
        return false;
    }
    struct stat end;
    if (target != path && rules.linkedFileIsOurs && stat(target.c_str(), &end) == 0 &&
        !rules.linkedFileIsOurs(target)) {
        if (!rules.replaceForeignLink) {
            errno = kForeignFile;
            return false;
        }
        target = path;
    }
    if (rules.keepUnchanged && HoldsAlready(target, pieces)) return true;
    std::string tempPath;
    const int fd = CreateTemporary(target, tempPath);
    if (fd < 0) {
        const int refused = errno;
        if ((refused == EACCES || refused == EPERM) && WriteInPlace(target, pieces)) {
            return true;
        }
        // The folder's refusal is the reason to give, whatever opening the file said.
        errno = refused;
        return false;
    }

    bool ok = true;
    struct stat old;
    if (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        ok = fchmod(fd, old.st_mode & 07777) == 0;
    }
    ok = ok && pieces.WriteTo(fd);
    ok = ok && Sync(fd);
    error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && faults.failRename) {
        ok = false;
        error = EIO;
    }
    if (ok && rename(tempPath.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(tempPath.c_str());
        errno = error;
        return false;
    }
    SyncFolder(FolderOf(target));
    return true;
}

// "<name>.tmp-<pid>-<8 hex digits>" as CreateTemporary makes it: the writer's pid, else 0.
pid_t WriterOfTemporary(std::string_view name) {
    const size_t mark = name.rfind(".tmp-");
    if (mark == std::string_view::npos || mark == 0) return 0;
    const std::string_view rest = name.substr(mark + 5);
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || rest.size() - dash - 1 != 8) return 0;
    if (rest[0] == '0') return 0;  // %d never writes a leading zero
    long pid = 0;
    for (char c : rest.substr(0, dash)) {
        if (c < '0' || c > '9' || pid > INT_MAX / 10) return 0;
        pid = pid * 10 + (c - '0');
    }
    for (char c : rest.substr(dash + 1)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return 0;
    }
    if (pid > INT_MAX) return 0;
    return static_cast<pid_t>(pid);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const void* data, size_t size, int* error) {
    const ByteRange whole{data, size};
    return WriteFileAtomically(path, &whole, 1, ReplaceRules{}, error);
}

bool WriteFileAtomically(const std::string& path, const ByteRange* pieces, size_t pieceCount,
                         const ReplaceRules& rules, int* error) {
    errno = 0;
    const bool ok = Replace(path, Pieces{pieces, pieceCount}, rules);
    if (error) *error = ok ? 0 : (errno != 0 ? errno : EIO);
    return ok;
}

bool MakeFolders(const std::string& folder) {
    struct stat st;
    if (stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        errno = ENOTDIR;
        return false;
    }
    for (size_t i = 1; i <= folder.size(); ++i) {
        if (i < folder.size() && folder[i] != '/') continue;
        const std::string part = folder.substr(0, i);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    if (stat(folder.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;
    return false;
}

std::string FileErrorText(int error) {
    if (error == kForeignFile) return "the link there leads to a file of another kind";
    return std::strerror(error);
}

int RemoveStaleTemporaryFiles(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    const int dirFd = dirfd(dir);
    int removed = 0;
    while (const dirent* entry = readdir(dir)) {
        const pid_t writer = WriterOfTemporary(entry->d_name);
        if (writer == 0) continue;
        struct stat st;
        if (fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != geteuid()) continue;
        // A process that runs (ours, or any other with that pid) may still be writing it.
        if (kill(writer, 0) == 0 || errno != ESRCH) continue;
        if (unlinkat(dirFd, entry->d_name, 0) == 0) ++removed;
    }
    closedir(dir);
    return removed;
}

bool ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes) {
    out.clear();
    // O_NONBLOCK so that a FIFO put in the file's place cannot hang the caller.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    // The size is only a hint: the file may change while it is read.
    if (st.st_size > 0 && static_cast<unsigned long long>(st.st_size) <= maxBytes) {
        out.reserve(static_cast<size_t>(st.st_size));
    }
    char buffer[8192];
    bool ok = true;
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        if (static_cast<size_t>(n) > maxBytes - out.size()) {
            ok = false;
            break;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    if (!ok) out.clear();
    return ok;
}

void SetAtomicWriteFaultsForTesting(const AtomicWriteFaults& f) {
    faults = f;
}

}  // namespace nbx
