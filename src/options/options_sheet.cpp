// The options sheet: the six pages in their order, opening on the page shown last.
#include <string>
#include <vector>

#include "app/calculator.h"
#include "app/main_window.h"
#include "display/display_page.h"
#include "display/display_window.h"
#include "keypad/keypad_page.h"
#include "keypad/keypad_window.h"
#include "options/option_pages.h"
#include "options/options_sheet.h"
#include "platform/dialog.h"

namespace nbx {

bool RunOptionsSheet(Calculator& calculator) {
    // Every page reaches what it edits; the calculator's pages and the keypad pages also need
    // the calculator itself.
    calculator.modePage->calculator = &calculator;
    calculator.layoutPage->calculator = &calculator;
    calculator.dataPage->calculator = &calculator;
    KeypadPage& mainKeys = KeypadPageOf(*calculator.mainKeypad);
    KeypadPage& functionKeys = KeypadPageOf(*calculator.functionKeypad);
    mainKeys.calculator = &calculator;
    functionKeys.calculator = &calculator;

    PropertyPage* const order[] = {
        calculator.modePage.get(),
        &DisplayPageOf(*calculator.display),
        calculator.layoutPage.get(),
        &mainKeys,
        &functionKeys,
        calculator.dataPage.get(),
    };
    std::vector<SheetPage> pages;
    int start = -1;
    for (PropertyPage* page : order) {
        if (start < 0 && page->title && startPageTitle == page->title)
            start = static_cast<int>(pages.size());
        pages.push_back(page->Descriptor());
    }
    return TheDialogPlatform().RunPropertySheet(calculator.mainWindow, "Options", kMainIconId,
                                                pages, start < 0 ? 0 : start) == 1;
}

}  // namespace nbx
