// The look of the small texts in and beside the display (the status line, the tape panel, the
// calculation so far): the display's font family, scaled down, and colours it is given.
#pragma once

#include <cstdint>

#include "files/log_font.h"
#include "platform/platform.h"

namespace nbx {

// Asked after every key, so what it is given is compared before a font is made from it.
class SmallDisplayLook {
public:
    // True when the font or a colour changed.
    bool Follow(const LogFont& displayFont, Colour background, Colour text);
    const LogFont& Font() const { return font_; }
    Colour Background() const { return background_; }
    Colour Text() const { return text_; }
    // The font's text height in pixels.
    int TextHeight() const { return font_.height < 0 ? -font_.height : font_.height; }
    // Fills the client area with the background and readies the font and the text colour for
    // text drawn over it.
    void PaintBackground(Painter& painter, const Rect& client) const;
    // A one-pixel frame in the text colour just inside the rectangle's edge.
    void PaintFrame(Painter& painter, const Rect& rect) const;

private:
    // The display's font as last given.
    bool have_ = false;
    int32_t height_ = 0;
    char face_[LogFont::kFaceSize] = {};
    LogFont font_ = LogFont::Make(-12, 400, "Arial");
    Colour background_ = Rgb(64, 128, 128);
    Colour text_ = Rgb(0, 0, 0);
};

}  // namespace nbx
