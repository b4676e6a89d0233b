// A keypad's page of the options sheet ("Main Keys" or "Function Keys"), owned by the keypad
// it edits: grid, button size and spacing, tooltips, font.
#pragma once

#include <functional>

#include "framework/property_page.h"

namespace nbx {

class KeypadWindow;

class KeypadPage : public PropertyPage {
public:
    static constexpr int kTemplateId = 151;
    // The title is the keypad's own page title.
    explicit KeypadPage(KeypadWindow& keypad);

    void Attach(DialogHost& page) override;
    bool OnCommand(int id, int notification) override;
    int OnApply() override;

    KeypadWindow* keypad;
    // Lays the main window out again after a change; bound when the sheet opens.
    std::function<void()> layoutChanged;
    // The working copy the Font button changes; it reaches the keypad on Apply.
    LogFont logFont;
};

// The keypad's page, made on first use.
KeypadPage& KeypadPageOf(KeypadWindow& keypad);

}  // namespace nbx
