// The program's artwork as ready pixels, made at build time from the PNG files in data/
// (tools/art_source.cpp): showing it decodes nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nbx {

struct ArtImage {
    const char* name;  // path under data/ without ".png", e.g. "icons/numbrix-32"
    int width;
    int height;
    int format;  // a QImage::Format: RGB32 when opaque, else ARGB32 (straight alpha)
    const std::uint32_t* pixels;  // width × height, rows without padding
};

extern const ArtImage kArtImages[];
extern const std::size_t kArtImageCount;

}  // namespace nbx
