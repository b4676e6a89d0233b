#include "engine/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <new>

#include "engine/value_stack.h"
#include "files/atomic_file.h"

namespace nbx {

namespace {

void PutUint32(unsigned char* p, uint32_t v) {
    for (int k = 0; k < 4; ++k) p[k] = static_cast<unsigned char>(v >> (8 * k));
}

void PutUint64(unsigned char* p, uint64_t v) {
    for (int k = 0; k < 8; ++k) p[k] = static_cast<unsigned char>(v >> (8 * k));
}

uint32_t GetUint32(const unsigned char* p) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(p[k]) << (8 * k);
    return v;
}

uint64_t GetUint64(const unsigned char* p) {
    uint64_t v = 0;
    for (int k = 0; k < 8; ++k) v |= static_cast<uint64_t>(p[k]) << (8 * k);
    return v;
}

// Reads up to size bytes; returns how many arrived before the end of the file or an error.
size_t ReadUpTo(int fd, unsigned char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

}  // namespace

bool ValueStack::SaveData(const char* name, int* error) const {
    if (error) *error = 0;
    if (name == nullptr || *name == '\0') {
        if (error) *error = ENOENT;
        return false;
    }
    const size_t cells = static_cast<size_t>(cellCount);
    const size_t size = kDataFileHeaderSize + 8 * cells;
    unsigned char* buffer = new (std::nothrow) unsigned char[size];
    if (buffer == nullptr) {
        if (error) *error = ENOMEM;
        return false;
    }
    for (int k = 0; k < kDimensionCount; ++k) {
        PutUint32(buffer + 4 * k, static_cast<uint32_t>(dims[k]));
    }
    for (size_t c = 0; c < cells; ++c) {
        PutUint64(buffer + kDataFileHeaderSize + 8 * c, std::bit_cast<uint64_t>(levels[0][c]));
    }
    // Level 0 as it stands: operators still pending above it are not part of the file.
    const bool ok = WriteFileAtomically(name, buffer, size, error);
    delete[] buffer;
    return ok;
}

bool ValueStack::LoadData(const char* name) {
    if (name == nullptr || *name == '\0') return false;
    // O_NONBLOCK and the regular-file check keep a FIFO or a device from hanging the start-up.
    const int fd = open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    unsigned char header[kDataFileHeaderSize];
    if (ReadUpTo(fd, header, sizeof header) != sizeof header) {
        close(fd);
        return false;
    }
    int fileDims[kDimensionCount];
    for (int k = 0; k < kDimensionCount; ++k) {
        fileDims[k] = static_cast<int32_t>(GetUint32(header + 4 * k));
    }
    // Dimensions whose cells could not be held are refused with the stack untouched.
    if (!SetDimensions(fileDims, kDimensionCount)) {
        close(fd);
        return false;
    }
    depth = 0;
    // Cells are decoded a block at a time so the read needs no second copy of the level.
    unsigned char block[8 * 1024];
    const size_t cells = static_cast<size_t>(cellCount);
    size_t next = 0;
    while (next < cells) {
        size_t want = cells - next;
        if (want > sizeof block / 8) want = sizeof block / 8;
        const size_t got = ReadUpTo(fd, block, 8 * want) / 8;
        for (size_t c = 0; c < got; ++c) {
            levels[0][next + c] = std::bit_cast<double>(GetUint64(block + 8 * c));
        }
        next += got;
        // A short file fills fewer cells; the rest keep what they held.
        if (got < want) break;
    }
    close(fd);
    return true;
}

bool ValueStack::SaveDataFile(int* error) {
    dataFileSaved_ = true;
    if (error) *error = 0;
    if (fileName.empty()) return true;
    return SaveData(fileName.c_str(), error);
}

bool ValueStack::SetFileName(const char* name) {
    fileName = name == nullptr ? "" : name;
    return LoadData(fileName.c_str());
}

}  // namespace nbx
