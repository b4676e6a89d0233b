// The status line under the display: a small window of its own that paints the status text
// in the display's colours and a smaller size of the display's font, and tells screen readers
// what it says.
#pragma once

#include <string>

#include "display/small_display_look.h"
#include "engine/status.h"
#include "files/log_font.h"
#include "framework/generic_window.h"
#include "platform/platform.h"

namespace nbx {

constexpr int kStatusLineWindowId = 263;

class StatusLine : public GenericWindow {
public:
    // Takes the display's font family, scaled down, and its colours.
    void SetLook(const LogFont& displayFont, Colour background, Colour text);
    // Repaints and tells screen readers only when the state changed.
    void SetState(const StatusState& state);
    const std::string& Text() const { return text_; }
    // The height the line needs for its font.
    int LineHeight() const;
    // The line's tip, shown when the pointer rests on it.
    void SetTip(const std::string& tip);
    const std::string& Tip() const { return tip_; }

    void OnPaint(Painter& painter) override;
    void OnCreate() override;

private:
    void Publish();
    void GiveTip();

    StatusState state_;
    bool haveState_ = false;
    // Kept, so that a new text reuses its room: the line changes with many keys.
    std::string text_;
    SmallDisplayLook look_;
    std::string tip_;
    Tooltip* tooltip_ = nullptr;  // the platform's; made with the first tip on a window
};

}  // namespace nbx
