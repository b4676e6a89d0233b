/*
 * Converts a font description to and from its 60-byte record and brings damaged values back into
 * range. Serialize and Deserialize share the offset constants and must change together.
 * Deserialize takes the numbers as stored, so a caller that wants them checked runs Sanitize
 * afterwards, as FontField::Read does.
 */
#include "files/log_font.h"

#include <cstring>

#include "files/record.h"

namespace nbx {

namespace {

// Five 32-bit integers fill bytes 0 to 19, eight single bytes 20 to 27 and the face name 28 to 59.
constexpr size_t kHeightOffset = 0;
constexpr size_t kWidthOffset = 4;
constexpr size_t kEscapementOffset = 8;
constexpr size_t kOrientationOffset = 12;
constexpr size_t kWeightOffset = 16;
constexpr size_t kItalicOffset = 20;
constexpr size_t kFaceOffset = 28;

bool Absurd(int32_t value, int32_t limit) {
    // Compare in 64 bits so that INT32_MIN has a magnitude too.
    const int64_t v = value;
    // With a limit of 500, both -500 and 500 pass, while -501 and 501 are absurd.
    return v > limit || v < -static_cast<int64_t>(limit);
}

}  // namespace

LogFont LogFont::Make(int32_t height, int32_t weight, std::string_view face) {
    LogFont font;
    font.height = height;
    font.weight = weight;
    font.SetFaceName(face);
    return font;
}

void LogFont::Serialize(uint8_t* out) const {
    RecordWriter w(out, kSerializedSize);
    w.PutInt32(kHeightOffset, height);
    w.PutInt32(kWidthOffset, width);
    w.PutInt32(kEscapementOffset, escapement);
    w.PutInt32(kOrientationOffset, orientation);
    w.PutInt32(kWeightOffset, weight);
    // Listed in record order, italic at byte 20 to pitchAndFamily at 27; Deserialize unpacks by
    // the same positions.
    const uint8_t bytes[8] = {italic,       underline,     strikeOut, charSet,
                              outPrecision, clipPrecision, quality,   pitchAndFamily};
    w.PutBytes(kItalicOffset, bytes, sizeof bytes);
    w.PutBytes(kFaceOffset, faceName, kFaceSize);
}

void LogFont::Deserialize(const uint8_t* in) {
    RecordReader r(in, kSerializedSize);
    height = r.GetInt32(kHeightOffset);
    width = r.GetInt32(kWidthOffset);
    escapement = r.GetInt32(kEscapementOffset);
    orientation = r.GetInt32(kOrientationOffset);
    weight = r.GetInt32(kWeightOffset);
    uint8_t bytes[8];
    r.GetBytes(kItalicOffset, bytes, sizeof bytes);
    italic = bytes[0];
    underline = bytes[1];
    strikeOut = bytes[2];
    charSet = bytes[3];
    outPrecision = bytes[4];
    clipPrecision = bytes[5];
    quality = bytes[6];
    pitchAndFamily = bytes[7];
    r.GetBytes(kFaceOffset, faceName, kFaceSize);
    faceName[kFaceSize - 1] = '\0';
}

std::string LogFont::FaceName() const {
    // The bound matters because faceName is public and may have been filled without a NUL.
    size_t n = 0;
    while (n < kFaceSize && faceName[n] != '\0') ++n;
    return std::string(faceName, n);
}

void LogFont::SetFaceName(std::string_view face) {
    // Clearing the whole field supplies the NUL and removes the tail of a longer old name, which
    // operator== would otherwise compare.
    std::memset(faceName, 0, kFaceSize);
    const size_t n = face.size() < kFaceSize - 1 ? face.size() : kFaceSize - 1;
    if (n > 0) std::memcpy(faceName, face.data(), n);
}

bool LogFont::Sanitize(int32_t fallbackHeight) {
    bool changed = false;
    if (Absurd(height, kMaxAbsHeight)) {
        // Stored unchecked, so the caller's fallback must itself lie within the limit.
        height = fallbackHeight;
        changed = true;
    }
    if (Absurd(width, kMaxAbsHeight)) {
        width = 0;
        changed = true;
    }
    if (weight < 0 || weight > kMaxWeight) {
        weight = 0;
        changed = true;
    }
    if (faceName[kFaceSize - 1] != '\0') {
        faceName[kFaceSize - 1] = '\0';
        changed = true;
    }
    return changed;
}

bool LogFont::operator==(const LogFont& other) const {
    // Compares whole records, so bytes after the face name's NUL count as well.
    uint8_t a[kSerializedSize];
    uint8_t b[kSerializedSize];
    Serialize(a);
    other.Serialize(b);
    return std::memcmp(a, b, kSerializedSize) == 0;
}

}  // namespace nbx
