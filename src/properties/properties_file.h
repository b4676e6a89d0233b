// The properties file (".prp"): the whole database as LF-ended "P:", "U:" and "C:" lines after
// a marker line, every line after the marker scrambled byte by byte.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "properties/property_database.h"

namespace nbx {

// What the file code needs of the user interface, so that it stays free of window code. The
// program routes these to the platform's message box and cursor; tests capture them. Without
// a warning hook the warning goes to stderr; without a cursor hook the cursor is left alone.
struct PropertiesFileHooks {
    std::function<void(const std::string& text, const std::string& caption)> showWarning;
    std::function<void(bool wait)> setWaitCursor;
};
void SetPropertiesFileHooks(PropertiesFileHooks hooks);

// Writes every property that has a unit. The file is replaced atomically: on any failure the
// old file stays whole and the result is false. An empty database is a failure too, and then
// the file is not touched.
bool SaveProperties(PropertyDatabase& database, const char* fileName);
bool SaveProperties(const char* fileName);  // the process-wide database

// Merges the file into the database; nothing is ever deleted. False, silently, when the file
// cannot be opened (or is not a regular file); false after the warning "Corrupt properties
// database" on a bad line, with every earlier line kept merged.
bool LoadProperties(PropertyDatabase& database, const char* fileName);
bool LoadProperties(const char* fileName);  // the process-wide database

// The byte-wise line scrambler shared by writer and reader. Exposed for tests and tools.
class LineScrambler {
public:
    LineScrambler() { Reset(); }
    void Reset();
    // The next addend, 0 … 127.
    uint8_t Next();
    // Scrambles or unscrambles in place up to the first NUL, LF or CR, at most 100 bytes;
    // returns how many bytes were changed.
    size_t Scramble(char* line, size_t length);
    size_t Unscramble(char* line, size_t length);

private:
    uint32_t state_;
};

// Line limits of the reader: a line keeps at most this many characters, and a written line
// stays within kMaxWrittenLine so that it is always read back whole.
constexpr size_t kMaxReadLine = 99;
constexpr size_t kMaxWrittenLine = 98;

}  // namespace nbx
