/*
 * Derives a smaller font from the display's and keeps it with two colours for windows that paint
 * small text. Follow takes the display's present look and reports whether anything visible
 * changed, so that a caller repaints only then; the paint methods use what it last stored.
 */
#include "display/small_display_look.h"

#include <algorithm>
#include <cstring>

namespace nbx {
namespace {

// Two thirds of the display's text height, never too small to read.
constexpr int32_t kMinStatusPixels = 10;
constexpr int32_t kDefaultDisplayPixels = 19;

// The display's font family at two thirds of its size, never too small to read.
LogFont SmallDisplayFont(const LogFont& displayFont) {
    const int32_t h = displayFont.height < 0 ? -displayFont.height : displayFont.height;
    // A height of -24 or 24 gives 16 pixels, 12 gives 8 and is raised to 10, and 0 falls back to
    // 19 and gives 12.
    const int32_t pixels = std::max(kMinStatusPixels, (h > 0 ? h : kDefaultDisplayPixels) * 2 / 3);
    LogFont font = LogFont::Make(-pixels, 400, "");
    std::memcpy(font.faceName, displayFont.faceName, sizeof font.faceName);
    font.faceName[sizeof font.faceName - 1] = '\0';
    return font;
}

}  // namespace

bool SmallDisplayLook::Follow(const LogFont& displayFont, Colour background, Colour text) {
    if (have_ && displayFont.height == height_ && background == background_ && text == text_ &&
        std::memcmp(displayFont.faceName, face_, sizeof face_) == 0) {
        return false;
    }
    have_ = true;
    height_ = displayFont.height;
    std::memcpy(face_, displayFont.faceName, sizeof face_);
    const LogFont font = SmallDisplayFont(displayFont);
    // A new display font can still scale to the same small one, as heights 24 and -24 do; nothing
    // needs repainting then.
    if (font == font_ && background == background_ && text == text_) return false;
    font_ = font;
    background_ = background;
    text_ = text;
    return true;
}

void SmallDisplayLook::PaintBackground(Painter& painter, const Rect& client) const {
    painter.FillRect(client, background_);
    painter.SetFont(font_);
    painter.SetTextColour(text_);
    painter.SetTransparentText(true);
}

void SmallDisplayLook::PaintFrame(Painter& painter, const Rect& rect) const {
    painter.SetPen(text_, 1);
    painter.MoveTo(rect.left, rect.top);
    painter.LineTo(rect.right - 1, rect.top);
    painter.LineTo(rect.right - 1, rect.bottom - 1);
    painter.LineTo(rect.left, rect.bottom - 1);
    painter.LineTo(rect.left, rect.top);
}

}  // namespace nbx
