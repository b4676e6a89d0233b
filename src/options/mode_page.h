// The Mode page of the options sheet: how the calculator works (number mode and base, angle
// unit, precedence, array dimensions, power-off, always on top, error beep). The only page
// that can refuse to apply.
#pragma once

#include <cstdint>

#include "framework/property_page.h"

namespace nbx {

class Engine;
struct ShellSettings;

class ModePage : public PropertyPage {
public:
    static constexpr int kTemplateId = 108;
    ModePage();

    void Attach(DialogHost& page) override;
    // 1 when everything was applied; 4 (the sheet stays on this page) when the user chose
    // Retry after a bad base.
    int OnApply() override;

    // Writes the calculator's array dimensions into the I and J fields while the page window
    // exists (after a data file was loaded with the sheet open).
    void ShowDimensions();

    // What this page edits; bound when the sheet opens.
    Engine* engine = nullptr;
    ShellSettings* settings = nullptr;
};

}  // namespace nbx
