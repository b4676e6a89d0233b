#include "display/status_line.h"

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
    if (font == font_ && background == background_ && text == text_) return false;
    font_ = font;
    background_ = background;
    text_ = text;
    return true;
}

void StatusLine::SetLook(const LogFont& displayFont, Colour background, Colour text) {
    if (!look_.Follow(displayFont, background, text)) return;
    if (window()) {
        window()->SetBackgroundColour(look_.Background());
        window()->Invalidate(true);
    }
}

void StatusLine::SetState(const StatusState& state) {
    if (haveState_ && state == state_) return;
    state_ = state;
    haveState_ = true;
    char text[kStatusTextSize];
    const size_t n = FormatStatus(state, text, sizeof text);
    if (text_.compare(0, std::string::npos, text, n) == 0) return;
    text_.assign(text, n);
    if (window()) window()->Invalidate(true);
    Publish();
}

int StatusLine::LineHeight() const {
    return (look_.Font().height < 0 ? -look_.Font().height : look_.Font().height) + 6;
}

void StatusLine::OnCreate() {
    window()->SetBackgroundColour(look_.Background());
    window()->SetAccessibleRole(AccessibleRole::StatusBar);
    Publish();
    GiveTip();
}

void StatusLine::SetTip(const std::string& tip) {
    tip_ = tip;
    GiveTip();
}

void StatusLine::GiveTip() {
    if (!window() || tip_.empty()) return;
    if (!tooltip_) tooltip_ = platform().CreateTooltip(window());
    if (tooltip_) tooltip_->UpdateTipText(window(), tip_);
}

void StatusLine::Publish() {
    if (!window()) return;
    // Passed by reference: a copy of the text on every change would allocate.
    static const std::string kUntold = "Status";
    window()->SetAccessibleText(text_.empty() ? kUntold : text_);
}

void StatusLine::OnPaint(Painter& painter) {
    if (!window()) return;
    Rect client = window()->ClientRect();
    painter.FillRect(client, look_.Background());
    painter.SetFont(look_.Font());
    painter.SetTextColour(look_.Text());
    painter.SetTransparentText(true);
    Rect r{client.left + 4, client.top, client.right - 4, client.bottom};
    painter.DrawText(text_.c_str(), static_cast<int>(text_.size()), r,
                     kDtLeft | kDtVCenter | kDtSingleLine);
}

}  // namespace nbx
