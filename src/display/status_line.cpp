/*
 * Keeps the status text, look and tip, and passes them to the window once there is one. The
 * setters may run before the window exists: they store what they are given, and OnCreate then
 * hands over the background, text and tip. SetState drops a repeated state first and a repeated
 * text second, so repainting and telling screen readers follow only a visible change.
 */
#include "display/status_line.h"

namespace nbx {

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
    // Different states can read the same: units "abc" and "ABC" are both written "ABC".
    if (text_.compare(0, std::string::npos, text, n) == 0) return;
    text_.assign(text, n);
    if (window()) window()->Invalidate(true);
    Publish();
}

int StatusLine::LineHeight() const {
    return look_.TextHeight() + 6;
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
    // Made once and kept; later tips only replace its text.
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
    look_.PaintBackground(painter, client);
    Rect r{client.left + 4, client.top, client.right - 4, client.bottom};
    painter.DrawText(text_.c_str(), static_cast<int>(text_.size()), r,
                     kDtLeft | kDtVCenter | kDtSingleLine);
}

}  // namespace nbx
