/*
 * Carries the display's settings into the page's controls and back again. Attach fills the
 * controls and takes working copies of fonts and text colours, the two font buttons change those
 * copies, and OnApply hands everything to the DisplayWindow's setters in one pass. DisplayPageOf
 * makes the page once and returns the same one afterwards, so its swatches and copies are set up
 * anew at each Attach and the swatch windows are destroyed in OnDestroy.
 */
#include "display/display_page.h"

#include <cstdio>

#include "display/display_window.h"
#include "resources/display_page_ids.h"
#include "resources/templates.h"

namespace nbx {

// Defined where DisplayPage is a complete type, so code that holds the pointer needs no more than
// a declaration of the class.
void DisplayPageDeleter::operator()(DisplayPage* page) const {
    delete page;
}

namespace {

using namespace display_page_ids;

// The format buttons in DecimalFormat order.
constexpr int kFormatButtons[] = {kNormalButton, kFixedButton, kScientificButton,
                                  kEngineeringButton};
// The list runs from 0 to this value, 17 entries, so an entry's index is also its number of
// digits.
constexpr int kMaxDigits = 16;
constexpr int kDefaultDigits = 10;
// These limits bind the up-down arrows only. A size typed into the field is limited by
// SetCellSize.
constexpr int kMinCellSize = 5;
constexpr int kMaxCellSize = 500;

constexpr unsigned kFontFlags = kCfScreenFonts | kCfInitToLogFontStruct | kCfEffects;

}  // namespace

DisplayPage::DisplayPage(DisplayWindow& owner)
    : PropertyPage(&kTemplate149, "Display"), display(&owner) {}

DisplayPage& DisplayPageOf(DisplayWindow& display) {
    if (!display.displayPage_) display.displayPage_.reset(new DisplayPage(display));
    return *display.displayPage_;
}

void DisplayPage::Attach(DialogHost& page) {
    PropertyPage::Attach(page);
    const DisplayWindow& d = *display;
    const NumberFormat& format = d.Format();

    // The loop index is the format code itself: a decimalFormat of 2 checks kScientificButton.
    for (int f = 0; f < 4; ++f) page.CheckItem(kFormatButtons[f], format.decimalFormat == f);
    page.ClearItems(kDigitsList);
    for (int k = 0; k <= kMaxDigits; ++k) {
        char text[8];
        std::snprintf(text, sizeof text, "%d", k);
        page.AddItem(kDigitsList, text, k);
    }
    page.SetCurrentIndex(kDigitsList, format.digits);
    page.CheckItem(kCommas, format.commas != 0);
    page.CheckItem(kSigned, format.signedBase != 0);
    // Justification is stored as 0 for left, 1 for centre and 2 for right; OnApply maps the
    // buttons back to the same codes.
    page.CheckItem(kLeft, d.Justify() == 0);
    page.CheckItem(kRight, d.Justify() == 2);
    page.CheckItem(kCentre, d.Justify() == 1);
    SetItemUnsigned(kWidthField, d.CellWidth());
    SetItemUnsigned(kHeightField, d.CellHeight());
    page.SetUpDownRange(kWidthUpDown, kMinCellSize, kMaxCellSize);
    page.SetUpDownRange(kHeightUpDown, kMinCellSize, kMaxCellSize);

    // The colours are in place before the swatch windows are created over their items.
    cellSwatch.colour = d.CellColour();
    backgroundSwatch.colour = d.BackgroundColour();
    gridSwatch.colour = d.GridColour();
    cellSwatch.CreateOverItem(WindowSystem(), kCellsSwatch, page);
    backgroundSwatch.CreateOverItem(WindowSystem(), kBackgroundSwatch, page);
    gridSwatch.CreateOverItem(WindowSystem(), kGridSwatch, page);

    // Copied at each Attach, so a font picked earlier but never applied is forgotten when the page
    // is attached again.
    displayLogFont = d.DisplayLogFont();
    cellTextColour = d.CellTextColour();
    axisLogFont = d.AxisLogFont();
    axisTextColour = d.AxisTextColour();
}

void DisplayPage::OnDestroy() {
    cellSwatch.Destroy();
    backgroundSwatch.Destroy();
    gridSwatch.Destroy();
}

bool DisplayPage::OnCommand(int id, int notification) {
    if (notification != kNotifyClicked) return false;
    if (id == kFontButton) {
        // The colour goes along with the font because the effects flag lets the font dialog choose
        // one too.
        PickFont(displayLogFont, cellTextColour, kFontFlags);
        return true;
    }
    if (id == kAxisFontButton) {
        PickFont(axisLogFont, axisTextColour, kFontFlags);
        return true;
    }
    return false;
}

int DisplayPage::OnApply() {
    DisplayWindow& d = *display;
    const DialogHost& page = *host();

    // With nothing selected the index falls outside 0 ... 16, and ten digits are used.
    const int selected = page.CurrentIndex(kDigitsList);
    const int32_t digits = selected >= 0 && selected <= kMaxDigits ? selected : kDefaultDigits;
    // Starting from 0 gives the normal format when no button is checked.
    int32_t format = 0;
    for (int f = 0; f < 4; ++f)
        if (page.IsChecked(kFormatButtons[f])) format = f;
    d.SetNumberFormat(
        {format, digits, page.IsChecked(kCommas) ? 1 : 0, page.IsChecked(kSigned) ? 1 : 0});
    // Centre is what remains when neither Left nor Right is checked.
    d.SetJustify(page.IsChecked(kLeft) ? 0 : page.IsChecked(kRight) ? 2 : 1);
    // The display needs cells of at least one pixel; SetCellSize keeps them there.
    d.SetCellSize(ItemUnsigned(kWidthField), ItemUnsigned(kHeightField));

    d.SetDisplayFont(displayLogFont);
    d.SetAxisFont(axisLogFont);
    d.SetCellTextColour(cellTextColour);
    d.SetAxisTextColour(axisTextColour);
    d.SetCellColour(cellSwatch.GetColour());
    d.SetBackgroundColour(backgroundSwatch.GetColour());
    d.SetGridColour(gridSwatch.GetColour());
    return 1;
}

}  // namespace nbx
