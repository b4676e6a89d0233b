/*
 * Carries a keypad's settings to its options page and back. Attach fills the controls from the
 * keypad, the Font button changes only the page's copy, and OnApply hands everything to the keypad
 * and asks for a new layout. The field table, the values in Attach and the indexes in OnApply
 * share one order and must change together.
 */
#include "keypad/keypad_page.h"

#include <iterator>

#include "keypad/keypad_window.h"
#include "resources/keypad_page_ids.h"
#include "resources/templates.h"

namespace nbx {

// Defined where KeypadPage is a complete type, so code that holds a page through this deleter can
// do with a forward declaration.
void KeypadPageDeleter::operator()(KeypadPage* page) const {
    delete page;
}

namespace {

struct NumberField {
    int field;
    int upDown;
    int minimum;
    int maximum;
};

using namespace keypad_page_ids;

// The six grid numbers in SetGeometry's order, then the tooltip delay.
constexpr NumberField kFields[] = {
    {kRows, kRowsUpDown, 0, 100},
    {kColumns, kColumnsUpDown, 1, 100},
    {kButtonWidth, kButtonWidthUpDown, 1, 200},
    {kButtonHeight, kButtonHeightUpDown, 1, 200},
    {kHSpacing, kHSpacingUpDown, 1, 200},
    {kVSpacing, kVSpacingUpDown, 1, 200},
    {kDelay, kDelayUpDown, 1, 10000},
};

// Without kCfEffects, so the picker offers no colour and OnCommand can pass a dummy one.
constexpr unsigned kFontFlags = kCfScreenFonts | kCfInitToLogFontStruct;

}  // namespace

KeypadPage::KeypadPage(KeypadWindow& owner)
    : PropertyPage(&kTemplate151, owner.PageTitle()), keypad(&owner) {}

KeypadPage& KeypadPageOf(KeypadWindow& keypad) {
    return keypad.OptionsPage();
}

void KeypadPage::Attach(DialogHost& page) {
    // Must come first: it sets the host, without which SetItemUnsigned does nothing.
    PropertyPage::Attach(page);
    const KeypadWindow& k = *keypad;
    const int32_t values[] = {k.Rows(),     k.Columns(),  k.ButtonWidth(), k.ButtonHeight(),
                              k.HSpacing(), k.VSpacing(), k.TooltipDelay()};
    for (size_t i = 0; i < std::size(kFields); ++i) {
        SetItemUnsigned(kFields[i].field, values[i]);
        page.SetUpDownRange(kFields[i].upDown, kFields[i].minimum, kFields[i].maximum);
    }
    page.CheckItem(kShowTips, k.TooltipsOn() != 0);
    // Copied afresh each time, so a font chosen earlier but never applied is dropped.
    logFont = k.Font();
}

bool KeypadPage::OnCommand(int id, int notification) {
    if (id != kFontButton || notification != kNotifyClicked) return false;
    Colour unused = 0;
    // The result can be ignored because a cancelled picker leaves logFont as it was.
    PickFont(logFont, unused, kFontFlags);
    return true;
}

int KeypadPage::OnApply() {
    KeypadWindow& k = *keypad;
    // The routing in PropertyPage sets the host just before this slot runs.
    const DialogHost& page = *host();
    int32_t v[std::size(kFields)];
    // An empty or malformed field arrives here as 0.
    for (size_t i = 0; i < std::size(kFields); ++i) v[i] = ItemUnsigned(kFields[i].field);
    k.SetGeometry(v[0], v[1], v[2], v[3], v[4], v[5]);
    k.ActivateTooltips(page.IsChecked(kShowTips) ? 1 : 0);
    k.SetTooltipDelay(v[6]);
    k.SetFont(logFont);
    // What a size message to the main window does: lay it out again.
    if (layoutChanged) layoutChanged();
    return 1;
}

}  // namespace nbx
