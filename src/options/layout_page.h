// The Layout page of the options sheet: keypad arrangement, bevel, menu bar, body colour.
#pragma once

#include "framework/colour_swatch.h"
#include "framework/property_page.h"

namespace nbx {

class Calculator;

class LayoutPage : public PropertyPage {
public:
    static constexpr int kTemplateId = 150;
    LayoutPage();

    void Attach(DialogHost& page) override;
    void OnDestroy() override;
    int OnApply() override;

    Calculator* calculator = nullptr;
    ColourSwatch bodySwatch;
};

}  // namespace nbx
