// A font description in the 60-byte ANSI layout that the settings records store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nbx {

struct LogFont {
    static constexpr size_t kSerializedSize = 60;
    static constexpr size_t kFaceSize = 32;
    // Heights beyond this many pixels only come from damaged records; a window system asked
    // for such a font may spend seconds rasterising or allocate glyph caches without bound.
    static constexpr int32_t kMaxAbsHeight = 500;
    static constexpr int32_t kMaxWeight = 1000;

    int32_t height = 0;  // negative: character height in pixels; positive: cell height
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0;  // 0 default, 400 normal, 700 bold
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    char faceName[kFaceSize] = {};  // Windows-1252, always NUL-terminated within the field

    // A font with every other field 0.
    static LogFont Make(int32_t height, int32_t weight, std::string_view face);

    void Serialize(uint8_t* out) const;  // writes exactly kSerializedSize bytes
    // Reads exactly kSerializedSize bytes. The face name is cut to 31 characters so that it is
    // always terminated: a stored record may lack the NUL.
    void Deserialize(const uint8_t* in);

    // The face name up to its NUL, never past the field.
    std::string FaceName() const;
    // At most 31 characters are kept; the rest of the field is zeroed.
    void SetFaceName(std::string_view face);

    // Brings fields that could hurt the window system back into range (see kMaxAbsHeight): an
    // absurd height becomes fallbackHeight, an absurd width 0, a weight outside 0 ... 1000
    // becomes 0, and the face name is terminated. Returns true when anything changed.
    bool Sanitize(int32_t fallbackHeight = -12);

    bool operator==(const LogFont& other) const;
};

}  // namespace nbx
