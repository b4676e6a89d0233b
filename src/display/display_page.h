// The Display page of the options sheet, owned by the DisplayWindow it edits: number format,
// cell size and justification, colours and fonts.
#pragma once

#include "framework/colour_swatch.h"
#include "framework/property_page.h"

namespace nbx {

class DisplayWindow;

class DisplayPage : public PropertyPage {
public:
    static constexpr int kTemplateId = 149;
    explicit DisplayPage(DisplayWindow& display);

    void Attach(DialogHost& page) override;
    void OnDestroy() override;
    bool OnCommand(int id, int notification) override;
    int OnApply() override;

    DisplayWindow* display;
    // Working copies while the sheet is open; the fonts change at once with their buttons but
    // reach the display only on Apply.
    LogFont displayLogFont;
    Colour cellTextColour = 0;
    LogFont axisLogFont;
    Colour axisTextColour = 0;
    ColourSwatch cellSwatch;
    ColourSwatch backgroundSwatch;
    ColourSwatch gridSwatch;
};

// The display's page, made on first use.
DisplayPage& DisplayPageOf(DisplayWindow& display);

}  // namespace nbx
