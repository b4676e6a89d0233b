#include "engine/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "engine/value_stack.h"
#include "files/atomic_file.h"

namespace nbx {

namespace {

// Cells are stored as the host holds them on a little-endian machine, so the file is written
// from and read into the level itself; elsewhere they are turned round a block at a time.
constexpr bool kCellsAsStored = std::endian::native == std::endian::little;
// Big enough that a system call costs nothing beside it, small enough to stay in the cache.
constexpr size_t kBlockCells = 8 * 1024;

void PutUint32(unsigned char* p, uint32_t v) {
    for (int k = 0; k < 4; ++k) p[k] = static_cast<unsigned char>(v >> (8 * k));
}

// Only a host that holds its doubles the other way round turns the cells.
[[maybe_unused]] void PutUint64(unsigned char* p, uint64_t v) {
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
size_t ReadUpTo(int fd, void* data, size_t size) {
    auto* bytes = static_cast<unsigned char*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd, bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

// The file's dimensions as the stack takes them (each raised to 1) and their product; false
// when the product leaves 32 bits.
bool HeaderShape(const unsigned char* header, int32_t* dims_, int64_t& cells) {
    cells = 1;
    for (int k = 0; k < kDimensionCount; ++k) {
        const auto d = static_cast<int32_t>(GetUint32(header + 4 * k));
        dims_[k] = d;
        cells *= d < 1 ? 1 : d;
        if (cells > INT32_MAX) return false;
    }
    return true;
}

// A file the closing save may replace through a link: a data file, as far as its header and
// size show, and never longer than its cells.
bool IsDataFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    unsigned char header[kDataFileHeaderSize];
    int32_t dims_[kDimensionCount];
    int64_t cells = 0;
    const bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                    ReadUpTo(fd, header, sizeof header) == sizeof header &&
                    HeaderShape(header, dims_, cells) &&
                    st.st_size <= static_cast<off_t>(kDataFileHeaderSize) + 8 * cells;
    close(fd);
    return ok;
}

}  // namespace

bool ValueStack::SaveData(const char* name, int* error) const {
    if (error) *error = 0;
    if (name == nullptr || *name == '\0') {
        if (error) *error = ENOENT;
        return false;
    }
    const size_t cells = static_cast<size_t>(cellCount_);
    unsigned char header[kDataFileHeaderSize];
    for (int k = 0; k < kDimensionCount; ++k) {
        PutUint32(header + 4 * k, static_cast<uint32_t>(dims_[k]));
    }
    ReplaceRules rules;
    rules.linkedFileIsOurs = IsDataFile;
    rules.keepUnchanged = true;
    // Level 0 as it stands: operators still pending above it are not part of the file.
    if constexpr (kCellsAsStored) {
        const ByteRange pieces[] = {{header, sizeof header}, {levels_[0], 8 * cells}};
        return WriteFileAtomically(name, pieces, 2, rules, error);
    } else {
        std::unique_ptr<unsigned char[]> turned(new (std::nothrow) unsigned char[8 * cells]);
        if (!turned) {
            if (error) *error = ENOMEM;
            return false;
        }
        for (size_t c = 0; c < cells; ++c) {
            PutUint64(turned.get() + 8 * c, std::bit_cast<uint64_t>(levels_[0][c]));
        }
        const ByteRange pieces[] = {{header, sizeof header}, {turned.get(), 8 * cells}};
        return WriteFileAtomically(name, pieces, 2, rules, error);
    }
}

bool ValueStack::LoadData(const char* name, DataFileRead* why) {
    DataFileRead ignored;
    DataFileRead& result = why ? *why : ignored;
    result = DataFileRead{};
    const auto fail = [&](DataFileRead::Outcome outcome, int error, int fd) {
        result.outcome = outcome;
        result.error = error;
        if (fd >= 0) close(fd);
        return false;
    };
    if (name == nullptr || *name == '\0') return fail(DataFileRead::Missing, ENOENT, -1);
    // O_NONBLOCK and the regular-file check keep a FIFO or a device from hanging the start-up.
    const int fd = open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        // A link to nothing yet is as good as no file: the save makes its target.
        return fail(error == ENOENT ? DataFileRead::Missing : DataFileRead::Unreadable, error, -1);
    }
    struct stat st;
    if (fstat(fd, &st) != 0) return fail(DataFileRead::Unreadable, errno, fd);
    if (!S_ISREG(st.st_mode)) return fail(DataFileRead::NotData, 0, fd);
    unsigned char header[kDataFileHeaderSize];
    errno = 0;
    if (ReadUpTo(fd, header, sizeof header) != sizeof header) {
        // A read error (EIO, EISDIR) is not the same as a file too short to be data.
        return errno != 0 ? fail(DataFileRead::Unreadable, errno, fd)
                          : fail(DataFileRead::NotData, 0, fd);
    }
    int32_t fileDims[kDimensionCount];
    int64_t fileCells = 0;
    if (!HeaderShape(header, fileDims, fileCells)) return fail(DataFileRead::NotData, 0, fd);
    // Dimensions whose cells could not be held are refused with the stack untouched.
    if (!SetDimensions(fileDims, kDimensionCount)) {
        result.columns = fileDims[0] < 1 ? 1 : fileDims[0];
        result.rows = fileDims[1] < 1 ? 1 : fileDims[1];
        return fail(DataFileRead::TooLarge, ENOMEM, fd);
    }
    Touch(0);
    depth_ = 0;
    const size_t cells = static_cast<size_t>(cellCount_);
    size_t next = 0;
    if constexpr (kCellsAsStored) {
        // The whole cells the file holds go straight into the level. Only a file that shrinks
        // while it is read can end inside one of them; the block below takes the rest.
        const off_t body = st.st_size - static_cast<off_t>(kDataFileHeaderSize);
        const size_t whole = std::min(cells, body > 0 ? static_cast<size_t>(body) / 8 : 0);
        next = ReadUpTo(fd, levels_[0], 8 * whole) / 8;
        if (next < whole) {
            close(fd);
            return true;
        }
    }
    // Cells are decoded a block at a time so the read needs no second copy of the level.
    unsigned char block[8 * kBlockCells];
    while (next < cells) {
        const size_t want = std::min(cells - next, kBlockCells);
        const size_t got = ReadUpTo(fd, block, 8 * want) / 8;
        for (size_t c = 0; c < got; ++c) {
            levels_[0][next + c] = std::bit_cast<double>(GetUint64(block + 8 * c));
        }
        next += got;
        // A short file fills fewer cells; the rest keep what they held.
        if (got < want) break;
    }
    close(fd);
    return true;
}

bool ValueStack::SaveDataFile(int* error) {
    if (error) *error = 0;
    if (fileName_.empty() || dataFileKept_) return true;
    return SaveData(fileName_.c_str(), error);
}

bool ValueStack::SetFileName(const char* name) {
    fileName_ = name == nullptr ? "" : name;
    const bool loaded = LoadData(fileName_.c_str(), &startLoad_);
    // What is there but could not be read stays exactly as it is.
    dataFileKept_ = !loaded && startLoad_.outcome != DataFileRead::Missing;
    return loaded;
}

}  // namespace nbx
