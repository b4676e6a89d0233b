/*
 * Copies the layout choices from two settings records into the controls in Attach and back in
 * OnApply, which also reports the change through callbacks. Both records must be bound before
 * Attach. The body colour is held by a swatch that lives from Attach to OnDestroy, so OnApply asks
 * the swatch for it.
 */
#include "options/layout_page.h"

#include "display/view_settings.h"
#include "options/shell_settings.h"
#include "resources/layout_page_ids.h"
#include "resources/templates.h"

namespace nbx {

namespace {

using namespace layout_page_ids;

}  // namespace

LayoutPage::LayoutPage() : PropertyPage(&kTemplate150, "Layout") {}

void LayoutPage::Attach(DialogHost& page) {
    PropertyPage::Attach(page);
    const ShellSettings& c = *settings;
    page.CheckItem(kVertical, c.keypadOrientation == 0);
    page.CheckItem(kHorizontal, c.keypadOrientation == 1);
    page.CheckItem(kBevel, c.bevel != 0);
    page.CheckItem(kCommandBar, c.commandBar != 0);
    page.CheckItem(kStatusLine, view->statusLine != 0);
    page.CheckItem(kCalculationLine, view->calculationLine != 0);
    page.CheckItem(kHistoryTape, view->tapeShown != 0);
    page.CheckItem(kCtrlCCopies, view->ctrlCCopies != 0);
    bodySwatch.colour = c.bodyColour;
    bodySwatch.CreateOverItem(WindowSystem(), kBodyColour, page);
}

void LayoutPage::OnDestroy() {
    bodySwatch.Destroy();
}

int LayoutPage::OnApply() {
    ShellSettings& c = *settings;
    const DialogHost& page = *host();
    c.keypadOrientation = page.IsChecked(kVertical) ? 0 : 1;
    c.commandBar = page.IsChecked(kCommandBar) ? 1 : 0;
    c.bevel = page.IsChecked(kBevel) ? 1 : 0;
    view->statusLine = page.IsChecked(kStatusLine) ? 1 : 0;
    view->calculationLine = page.IsChecked(kCalculationLine) ? 1 : 0;
    view->ctrlCCopies = page.IsChecked(kCtrlCCopies) ? 1 : 0;
    // Unlike the other boxes, this choice goes to the callback and is not written to view here.
    if (tapeSwitched) tapeSwitched(page.IsChecked(kHistoryTape));
    c.bodyColour = bodySwatch.GetColour();
    // Comes last, so that the callback finds the values above already stored.
    if (layoutChanged) layoutChanged();
    return 1;
}

}  // namespace nbx
