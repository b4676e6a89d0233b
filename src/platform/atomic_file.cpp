/*
 * Replaces a file in one step and reads whole files up to a size limit. New contents go to a
 * temporary file, which is synced, closed and only then renamed over the target; a failure up to
 * and including the rename removes the temporary file and leaves the target as it was. One shared
 * fault record can make the write, the sync or the rename fail on purpose.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace nbx {

namespace {

AtomicWriteFaults faults;

// "a.dat" gives ".", "/a.dat" gives "/" and "/x/a.dat" gives "/x".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The temporary file sits beside the target, so that the rename never crosses file systems.
int CreateTemporary(const std::string& path, std::string& tempPath) {
    static std::minstd_rand generator(static_cast<unsigned>(getpid()) ^ std::random_device{}());
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".tmp-%d-%08x", static_cast<int>(getpid()),
                      static_cast<unsigned>(generator()));
        tempPath = path + suffix;
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL refuses a name that already exists, and only that error is worth another random
        // suffix; any other failure is returned at once.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, const unsigned char* data, size_t size) {
    size_t written = 0;
    while (written < size) {
        size_t chunk = size - written;
        // A negative limit injects no fault. With a limit of 5000 and 8000 bytes to write, the
        // chunk is cut to 5000; once those are written, the next pass fails like a full disk.
        if (faults.failWriteAfterBytes >= 0) {
            const size_t limit = static_cast<size_t>(faults.failWriteAfterBytes);
            if (written >= limit) {
                errno = ENOSPC;
                return false;
            }
            if (chunk > limit - written) chunk = limit - written;
        }
        const ssize_t n = write(fd, data + written, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may accept fewer bytes than asked, so the loop goes on from the count it reports.
        written += static_cast<size_t>(n);
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    // Makes the rename itself durable; a failure here cannot be undone and changes nothing the
    // caller could act on, so it is not reported.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const void* data, size_t size) {
    if (path.empty() || path.back() == '/') return false;
    std::string tempPath;
    const int fd = CreateTemporary(path, tempPath);
    if (fd < 0) return false;

    bool ok = true;
    struct stat old;
    // The rename puts a new file in the old one's place, so the old permission bits are copied
    // first, or they would be lost.
    if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        ok = fchmod(fd, old.st_mode & 07777) == 0;
    }
    ok = ok && WriteAll(fd, static_cast<const unsigned char*>(data), size);
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete contents.
    ok = ok && !faults.failSync && fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is released even after an earlier
    // step failed.
    ok = close(fd) == 0 && ok;
    ok = ok && !faults.failRename && rename(tempPath.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(tempPath.c_str());
        return false;
    }
    SyncFolder(FolderOf(path));
    return true;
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
        // out never grows past maxBytes, so the subtraction cannot wrap. A file of exactly
        // maxBytes is accepted; one byte more fails.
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
