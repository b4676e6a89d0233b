// Little-endian fixed-layout records (settings values, data file headers), read and written
// byte by byte so that the layout is the same on any host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nbx {

struct LogFont;

// Writes fields into a caller's buffer of fixed size. A field that would not fit is not written
// at all and clears Ok(), so a wrong offset shows up in tests instead of corrupting memory.
class RecordWriter {
public:
    RecordWriter(void* data, size_t size) : data_(static_cast<uint8_t*>(data)), size_(size) {}

    void PutInt32(size_t offset, int32_t value);
    void PutUInt32(size_t offset, uint32_t value);
    void PutDouble(size_t offset, double value);
    void PutBytes(size_t offset, const void* bytes, size_t count);
    // At most fieldSize characters; the rest of the field is zero. When the text fills the field
    // there is no terminating NUL.
    void PutFixedString(size_t offset, std::string_view text, size_t fieldSize);
    void PutLogFont(size_t offset, const LogFont& font);
    void Fill(size_t offset, size_t count, uint8_t value);

    size_t Size() const { return size_; }
    bool Ok() const { return ok_; }

private:
    uint8_t* Field(size_t offset, size_t count);

    uint8_t* data_;
    size_t size_;
    bool ok_ = true;
};

// Reads fields from a buffer of fixed size. A field outside the buffer reads as zero (an empty
// string) and clears Ok().
class RecordReader {
public:
    RecordReader(const void* data, size_t size)
        : data_(static_cast<const uint8_t*>(data)), size_(size) {}

    int32_t GetInt32(size_t offset) const;
    uint32_t GetUInt32(size_t offset) const;
    double GetDouble(size_t offset) const;
    void GetBytes(size_t offset, void* out, size_t count) const;
    // Stops at the first NUL or after fieldSize bytes; never reads past the field.
    std::string GetFixedString(size_t offset, size_t fieldSize) const;
    LogFont GetLogFont(size_t offset) const;

    size_t Size() const { return size_; }
    bool Ok() const { return ok_; }

private:
    const uint8_t* Field(size_t offset, size_t count) const;

    const uint8_t* data_;
    size_t size_;
    mutable bool ok_ = true;
};

}  // namespace nbx
