#include "framework/colour_swatch.h"

#include "platform/dialog.h"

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

// The focus mark inside the colour: black on a light colour, white on a dark one.
Colour MarkOn(Colour c) {
    return RedOf(c) * 299 + GreenOf(c) * 587 + BlueOf(c) * 114 >= 128 * 1000 ? kBlack : kWhite;
}

}  // namespace

Window* ColourSwatch::CreateOverItem(Platform& platform, int itemId, DialogHost& dialog) {
    return CreateOverItemStyled(platform, itemId, dialog, kStyleVisible | kStyleInput);
}

void ColourSwatch::OnCreate() {
    window()->SetAccessibleRole(AccessibleRole::Button);
}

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
    // With the focus, a mark inside the colour tells the keyboard's user where it is.
    if (!window()->HasFocus()) return;
    const Rect mark{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
    if (mark.Width() <= 0 || mark.Height() <= 0) return;
    FrameSides(painter, mark, MarkOn(colour), MarkOn(colour));
}

void ColourSwatch::OnLButtonDown(unsigned, int x, int y) {
    if (!window() || !window()->ClientRect().Contains(x, y)) return;
    Choose();
}

bool ColourSwatch::OnKey(const KeyStroke& key) {
    if (key.alt || key.control || key.shift) return false;
    if (key.virtualKey != kVkSpace && key.virtualKey != kVkReturn) return false;
    Choose();
    return true;
}

void ColourSwatch::OnFocus(bool) {
    if (window()) window()->Invalidate(false);
}

void ColourSwatch::OnAccessiblePress() {
    Choose();
}

void ColourSwatch::Choose() {
    if (!window()) return;
    Colour chosen = colour;
    if (platform().PickColour(window(), chosen, CustomColours())) SetColour(chosen);
}

void ColourSwatch::SetColour(Colour newColour) {
    colour = newColour;
    if (window()) window()->Invalidate(false);
}

}  // namespace nbx
