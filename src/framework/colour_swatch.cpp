#include "framework/colour_swatch.h"

namespace nbx {
namespace {

struct GreyRamp {
    Colour colours[16];
    GreyRamp() {
        for (int i = 0; i < 16; ++i) colours[i] = Rgb(255 - 16 * i, 255 - 16 * i, 255 - 16 * i);
    }
};

// Draws the left and top sides of r with one pen and the right and bottom sides with another.
void FrameSides(Painter& painter, const Rect& r, Colour topLeft, Colour bottomRight) {
    painter.SetPen(topLeft);
    painter.MoveTo(r.left, r.bottom);
    painter.LineTo(r.left, r.top);
    painter.LineTo(r.right, r.top);
    painter.SetPen(bottomRight);
    painter.LineTo(r.right, r.bottom);
    painter.LineTo(r.left, r.bottom);
}

}  // namespace

Colour* ColourSwatch::CustomColours() {
    static GreyRamp ramp;
    return ramp.colours;
}

void ColourSwatch::OnPaint(Painter& painter) {
    if (!window()) return;
    Rect r = window()->ClientRect();
    r.left += 1;
    r.top += 1;
    r.right -= 2;
    r.bottom -= 2;
    painter.FillRect(r, colour);
    // A sunken frame of two lines: dark inside the shadow, light outside.
    FrameSides(painter, r, kBlack, painter.GetSystemColour(SystemColour::ButtonFace));
    r = {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
    FrameSides(painter, r, painter.GetSystemColour(SystemColour::ButtonShadow),
               painter.GetSystemColour(SystemColour::ButtonHighlight));
}

void ColourSwatch::OnLButtonDown(unsigned, int x, int y) {
    if (!window() || !window()->ClientRect().Contains(x, y)) return;
    Colour chosen = colour;
    if (platform().PickColour(window(), chosen, CustomColours())) SetColour(chosen);
}

void ColourSwatch::SetColour(Colour newColour) {
    colour = newColour;
    if (window()) window()->Invalidate(false);
}

}  // namespace nbx
