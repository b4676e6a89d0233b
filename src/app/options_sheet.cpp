// The options sheet: the six pages in their order, opening on the page shown last. Each page
// gets what it edits and is told nothing else of the calculator.
#include <string>
#include <vector>

#include "app/calculator.h"
#include "app/main_window.h"
#include "display/display_page.h"
#include "display/display_window.h"
#include "engine/value_stack.h"
#include "keypad/keypad_page.h"
#include "keypad/keypad_window.h"
#include "options/option_pages.h"
#include "platform/dialog.h"

namespace nbx {

void Calculator::BindOptionPages() {
    Calculator& c = *this;
    // What a size message to the main window does: lay it out again.
    const auto relayout = [&c] { c.Layout(kSizeRestored, 0, 0); };

    ModePage& mode = *c.modePage;
    mode.engine = &c.engine_;
    mode.settings = &c.settings_;

    LayoutPage& layout = *c.layoutPage;
    layout.settings = &c.settings_;
    layout.view = &c.view;
    layout.tapeSwitched = [&c](bool shown) { c.ShowTape(shown); };
    layout.layoutChanged = [&c, relayout] {
        if (c.mainWindow) c.mainWindow->SetBackgroundColour(c.settings_.bodyColour);
        c.UseCtrlCChoice();
        relayout();
        // The calculation line shows or goes at Apply.
        c.UpdateView();
    };

    DataPage& data = *c.dataPage;
    data.settings = &c.settings_;
    data.engine = &c.engine_;
    data.modePage = &mode;
    data.mainWindow = c.mainWindow;

    KeypadPageOf(*c.mainKeypad_).layoutChanged = relayout;
    KeypadPageOf(*c.functionKeypad_).layoutChanged = relayout;
}

bool Calculator::RunOptionsSheet() {
    Calculator& calculator = *this;
    DialogPlatform& dialogs = dialogs_;
    BindOptionPages();
    PropertyPage* const order[] = {
        calculator.modePage.get(),
        &DisplayPageOf(*calculator.display_),
        calculator.layoutPage.get(),
        &KeypadPageOf(*calculator.mainKeypad_),
        &KeypadPageOf(*calculator.functionKeypad_),
        calculator.dataPage.get(),
    };
    std::vector<SheetPage> pages;
    int start = -1;
    for (PropertyPage* page : order) {
        page->startPage = &calculator.startPageTitle;
        if (start < 0 && page->title && calculator.startPageTitle == page->title)
            start = static_cast<int>(pages.size());
        pages.push_back(page->Descriptor(dialogs.WindowSystem()));
    }
    return dialogs.RunPropertySheet(calculator.mainWindow, "Options", kMainIconId, pages,
                                    start < 0 ? 0 : start) == 1;
}

}  // namespace nbx
