// A small square that shows a colour and opens the colour picker when clicked, or from the
// keyboard with Space or Enter while it has the focus. Readers take it for a button.
#pragma once

#include "framework/generic_window.h"

namespace nbx {

class ColourSwatch : public GenericWindow {
public:
    // Over a dialog's placeholder it is a control of its own: it takes the focus, Tab reaches it
    // where the placeholder stands, and readers call it by the placeholder's label.
    Window* CreateOverItem(Platform& platform, int itemId, DialogHost& dialog) override;
    void OnCreate() override;
    void OnPaint(Painter& painter) override;
    void OnLButtonDown(unsigned keys, int x, int y) override;
    bool OnKey(const KeyStroke& key) override;
    void OnFocus(bool gained) override;
    void OnAccessiblePress() override;

    // Stores the colour and repaints the swatch without erasing.
    void SetColour(Colour newColour);
    Colour GetColour() const { return colour; }

    // The picker's 16 custom colours, shared by every swatch of the process and not saved;
    // they start as a grey ramp from white down (255 - 16 i).
    static Colour* CustomColours();

    Colour colour = 0;

private:
    // Runs the picker from the current colour and takes what it chose.
    void Choose();
};

}  // namespace nbx
