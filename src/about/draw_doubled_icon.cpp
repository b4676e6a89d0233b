#include "about/draw_doubled_icon.h"

namespace nbx {

void DrawDoubledIcon(Painter* dc, int x, int y, int iconId, int iconSize) {
    if (!dc || iconId <= 0) return;
    const int w = iconSize;
    const int h = w;

    dc->FillRect({x + 5, y + 5, x + 2 * w + 6, y + 2 * h + 6}, kDarkGrey);

    // The outline of (x, y) - (x + 2w + 2, y + 2h + 2): its last column and row are inside
    // the right and bottom edges. Each stroke leaves out its end point, which the next one
    // draws.
    const int right = x + 2 * w + 1;
    const int bottom = y + 2 * h + 1;
    dc->SetPen(kBlack, 1);
    dc->MoveTo(x, y);
    dc->LineTo(right, y);
    dc->LineTo(right, bottom);
    dc->LineTo(x, bottom);
    dc->LineTo(x, y);

    // The icon is drawn on light grey and doubled; the stretch covers the frame's inside,
    // so the frame's own fill never shows.
    dc->FillRect({x + 1, y + 1, x + 1 + 2 * w, y + 1 + 2 * h}, kLightGrey);
    dc->DrawIcon(x + 1, y + 1, iconId, 2 * w);
}

void DoubledIconWindow::OnPaint(Painter& painter) {
    DrawDoubledIcon(&painter, 0, 0, iconId_, platform().SystemIconSize());
}

}  // namespace nbx
