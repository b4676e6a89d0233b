// A small square that shows a colour and opens the colour picker when clicked.
#pragma once

#include "framework/generic_window.h"

namespace nbx {

class ColourSwatch : public GenericWindow {
public:
    void OnPaint(Painter& painter) override;
    void OnLButtonDown(unsigned keys, int x, int y) override;

    // Stores the colour and repaints the swatch without erasing.
    void SetColour(Colour newColour);
    Colour GetColour() const { return colour; }

    // The picker's 16 custom colours, shared by every swatch of the process and not saved;
    // they start as a grey ramp from white down (255 - 16 i).
    static Colour* CustomColours();

    Colour colour = 0;
};

}  // namespace nbx
