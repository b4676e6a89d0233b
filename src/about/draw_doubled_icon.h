// The program icon drawn at twice its size inside a black frame with a dark grey shadow, as
// the About dialog and the splash show it.
#pragma once

#include "framework/generic_window.h"
#include "platform/platform.h"

namespace nbx {

constexpr Colour kDarkGrey = Rgb(128, 128, 128);

// With w the system icon size: the shadow fills (x + 5, y + 5) to (x + 2w + 6, y + 2w + 6),
// the frame runs round (x, y) to (x + 2w + 2, y + 2w + 2) and the icon, on a light grey
// ground, fills the frame's inside at (x + 1, y + 1), 2w square. Nothing is drawn without a
// painter or an icon (iconId 0 or less).
void DrawDoubledIcon(Painter* dc, int x, int y, int iconId, int iconSize);

// A child window over a dialog's placeholder that paints one doubled icon at its origin.
class DoubledIconWindow : public GenericWindow {
public:
    explicit DoubledIconWindow(int iconId) : iconId_(iconId) {}
    void OnPaint(Painter& painter) override;

private:
    int iconId_;
};

}  // namespace nbx
