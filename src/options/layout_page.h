// The Layout page of the options sheet: keypad arrangement, bevel, menu bar, body colour, and
// the status line, calculation line, history tape and Ctrl+C of the View record.
#pragma once

#include <functional>

#include "framework/colour_swatch.h"
#include "framework/property_page.h"

namespace nbx {

struct ShellSettings;
struct ViewSettings;

class LayoutPage : public PropertyPage {
public:
    static constexpr int kTemplateId = 150;
    LayoutPage();

    void Attach(DialogHost& page) override;
    void OnDestroy() override;
    int OnApply() override;

    // What this page edits; bound when the sheet opens.
    ShellSettings* settings = nullptr;
    ViewSettings* view = nullptr;
    // The history tape's panel is switched on or off (the window grows by its strip, or gives
    // it back); the View record keeps the choice.
    std::function<void(bool shown)> tapeSwitched;
    // The new layout and body colour are applied to the window.
    std::function<void()> layoutChanged;
    ColourSwatch bodySwatch;
};

}  // namespace nbx
