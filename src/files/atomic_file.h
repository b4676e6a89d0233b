// Whole-file reads and crash-safe whole-file replacement, for every file the calculator keeps
// (settings values, the data file, the properties file).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace nbx {

// Writes the bytes to a new file in the target's folder, flushes it to the disk and renames
// it over the target, so that a reader sees either the old file whole or the new one whole.
// On any failure the temporary file is removed, the old file is left as it was and the result
// is false, with the system's error number in *error when error is given. An existing target
// keeps its permission bits.
// A target that is a symbolic link is written through it: the file at the end of the link is
// replaced in its own folder and the link stays. When that folder refuses new files but the
// file itself may be written, it is rewritten in place and flushed instead (not atomic then,
// but space is reserved first, so a full disk still leaves the old file whole).
bool WriteFileAtomically(const std::string& path, const void* data, size_t size,
                         int* error = nullptr);

// Bytes that lie together in memory; a file is written from several of them in order, so
// that a large one needs no second copy gathered first.
struct ByteRange {
    const void* data = nullptr;
    size_t size = 0;
};

// What a replacing write checks before it replaces anything.
struct ReplaceRules {
    // A symbolic link is followed only to a file that does not exist yet, or to one this says
    // is of the kind being written (given the path of the file at the end of the link).
    std::function<bool(const std::string& target)> linkedFileIsOurs;
    // For a link to another kind of file: false refuses the write (kForeignFile); true
    // replaces the link itself, and the file it led to stays as it was.
    bool replaceForeignLink = false;
    // A file that already holds exactly these bytes is left alone (nothing is written).
    bool keepUnchanged = false;
};

// Creates the folder and every missing parent, like mkdir -p; on failure errno says why.
bool MakeFolders(const std::string& folder);

// The error a write refused by ReplaceRules gives: the link leads to a file of another kind.
constexpr int kForeignFile = 0x10000;
// strerror, and a sentence for kForeignFile.
std::string FileErrorText(int error);

// The file is the pieces one after another; the rest as the plain WriteFileAtomically.
bool WriteFileAtomically(const std::string& path, const ByteRange* pieces, size_t pieceCount,
                         const ReplaceRules& rules, int* error = nullptr);

// Reads a regular file whole. False when it cannot be opened or read, is not a regular file,
// or holds more than maxBytes bytes (out is then empty).
bool ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes);

// Faults a test can inject into WriteFileAtomically, to check that nothing is lost when the
// disk fills up or the system fails half-way.
struct AtomicWriteFaults {
    long failWriteAfterBytes = -1;  // >= 0: the write fails once this many bytes are written
    bool failSync = false;
    bool failRename = false;
    bool refuseTemporary = false;  // the folder refuses new files (as a read-only one does)
};
void SetAtomicWriteFaultsForTesting(const AtomicWriteFaults& faults);

// The temporary files WriteFileAtomically makes are named "<target>.tmp-<pid>-<8 hex digits>".
// Removes, in folder, those of this user whose writing process no longer runs (left by a
// write that was killed); nothing else is touched. Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::string& folder);

}  // namespace nbx
