#include "options/layout_page.h"

#include "app/calculator.h"
#include "resources/templates.h"

namespace nbx {

namespace {

enum : int {
    kVertical = 161,
    kHorizontal = 162,
    kBevel = 1031,
    kCommandBar = 1032,
    kBodyColour = 1134,
    kStatusLine = 1041,
    kHistoryTape = 1042,
};

}  // namespace

LayoutPage::LayoutPage() : PropertyPage(&kTemplate150, "Layout") {}

void LayoutPage::Attach(DialogHost& page) {
    PropertyPage::Attach(page);
    const Calculator& c = *calculator;
    page.CheckItem(kVertical, c.keypadOrientation == 0);
    page.CheckItem(kHorizontal, c.keypadOrientation == 1);
    page.CheckItem(kBevel, c.bevel != 0);
    page.CheckItem(kCommandBar, c.commandBar != 0);
    page.CheckItem(kStatusLine, c.view.statusLine != 0);
    page.CheckItem(kHistoryTape, c.view.tapeShown != 0);
    bodySwatch.colour = c.bodyColour;
    bodySwatch.CreateOverItem(kBodyColour, page);
}

void LayoutPage::OnDestroy() {
    bodySwatch.Destroy();
}

int LayoutPage::OnApply() {
    Calculator& c = *calculator;
    const DialogHost& page = *hwnd;
    c.keypadOrientation = page.IsChecked(kVertical) ? 0 : 1;
    c.commandBar = page.IsChecked(kCommandBar) ? 1 : 0;
    c.bevel = page.IsChecked(kBevel) ? 1 : 0;
    c.view.statusLine = page.IsChecked(kStatusLine) ? 1 : 0;
    // The window grows by the panel's strip, or gives it back.
    c.ShowTape(page.IsChecked(kHistoryTape));
    c.bodyColour = bodySwatch.GetColour();
    if (c.mainWindow) c.mainWindow->SetBackgroundColour(c.bodyColour);
    // What a size message to the main window does: lay it out again.
    c.Layout(kSizeRestored, 0, 0);
    return 1;
}

}  // namespace nbx
