/*
 * Moves typed values to and from fixed offsets in a caller's buffer, least significant byte first.
 * Each access gets its pointer from Field, which checks the range and on failure clears ok_ and
 * returns null. Nothing sets ok_ again, so one look at Ok() after a run of calls covers them all.
 * The buffer is borrowed and must outlive the reader or writer.
 */
#include "files/record.h"

#include <bit>
#include <cstring>

#include "files/log_font.h"

namespace nbx {

namespace {

void StoreU32(uint8_t* p, uint32_t v) {
    // 0x12345678 is stored as 78 56 34 12.
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t LoadU32(const uint8_t* p) {
    // Widened before shifting, since a plain byte becomes a signed int and 0x80 << 24 would reach
    // its sign bit.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

uint8_t* RecordWriter::Field(size_t offset, size_t count) {
    // Subtracting avoids offset + count, which could wrap round. In 60 bytes, a 4-byte field fits
    // at 56 but not at 57.
    if (offset > size_ || count > size_ - offset) {
        ok_ = false;
        return nullptr;
    }
    return data_ + offset;
}

void RecordWriter::PutInt32(size_t offset, int32_t value) {
    PutUInt32(offset, static_cast<uint32_t>(value));
}

void RecordWriter::PutUInt32(size_t offset, uint32_t value) {
    if (uint8_t* p = Field(offset, 4)) StoreU32(p, value);
}

void RecordWriter::PutDouble(size_t offset, double value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    if (uint8_t* p = Field(offset, 8)) {
        // The low half goes first, so 1.0 ends in the bytes F0 3F.
        StoreU32(p, static_cast<uint32_t>(bits));
        StoreU32(p + 4, static_cast<uint32_t>(bits >> 32));
    }
}

void RecordWriter::PutBytes(size_t offset, const void* bytes, size_t count) {
    if (uint8_t* p = Field(offset, count)) {
        // memcpy must not be given a null pointer even for no bytes, and an empty source may have
        // one.
        if (count > 0) std::memcpy(p, bytes, count);
    }
}

void RecordWriter::PutFixedString(size_t offset, std::string_view text, size_t fieldSize) {
    if (uint8_t* p = Field(offset, fieldSize)) {
        const size_t n = text.size() < fieldSize ? text.size() : fieldSize;
        if (n > 0) std::memcpy(p, text.data(), n);
        std::memset(p + n, 0, fieldSize - n);
    }
}

void RecordWriter::PutLogFont(size_t offset, const LogFont& font) {
    // The full 60 bytes are checked here because Serialize receives a bare pointer.
    if (uint8_t* p = Field(offset, LogFont::kSerializedSize)) font.Serialize(p);
}

void RecordWriter::Fill(size_t offset, size_t count, uint8_t value) {
    if (uint8_t* p = Field(offset, count)) std::memset(p, value, count);
}

const uint8_t* RecordReader::Field(size_t offset, size_t count) const {
    if (offset > size_ || count > size_ - offset) {
        // ok_ is mutable so that the const getters can record a failure.
        ok_ = false;
        return nullptr;
    }
    return data_ + offset;
}

int32_t RecordReader::GetInt32(size_t offset) const {
    return static_cast<int32_t>(GetUInt32(offset));
}

uint32_t RecordReader::GetUInt32(size_t offset) const {
    const uint8_t* p = Field(offset, 4);
    return p ? LoadU32(p) : 0;
}

double RecordReader::GetDouble(size_t offset) const {
    const uint8_t* p = Field(offset, 8);
    if (!p) return 0.0;
    const uint64_t bits = static_cast<uint64_t>(LoadU32(p)) | static_cast<uint64_t>(LoadU32(p + 4))
                                                                  << 32;
    return std::bit_cast<double>(bits);
}

void RecordReader::GetBytes(size_t offset, void* out, size_t count) const {
    const uint8_t* p = Field(offset, count);
    // Comes after Field, so an offset past the end still clears ok_ when count is 0.
    if (count == 0) return;
    if (p) {
        std::memcpy(out, p, count);
    } else {
        std::memset(out, 0, count);
    }
}

std::string RecordReader::GetFixedString(size_t offset, size_t fieldSize) const {
    const uint8_t* p = Field(offset, fieldSize);
    if (!p) return std::string();
    size_t n = 0;
    while (n < fieldSize && p[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

LogFont RecordReader::GetLogFont(size_t offset) const {
    // Stays all zero with an empty name when the record is too short.
    LogFont font;
    if (const uint8_t* p = Field(offset, LogFont::kSerializedSize)) font.Deserialize(p);
    return font;
}

}  // namespace nbx
