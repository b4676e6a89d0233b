#include "options/mode_page.h"

#include <iterator>
#include <string>

#include "engine/engine.h"
#include "engine/value_stack.h"
#include "numtext/number_format.h"
#include "options/shell_settings.h"
#include "resources/mode_page_ids.h"
#include "resources/templates.h"

namespace nbx {

namespace {

using namespace mode_page_ids;

// The mode buttons in NumberMode order.
constexpr int kModeButtons[] = {kDecimalButton,     kBinaryButton, kOctalButton,
                                kHexadecimalButton, kBaseNButton,  kStatisticsButton,
                                kFinancialButton,   kAngleButton,  kTimeButton};

constexpr int kApplyRetry = 4;
constexpr int kMaxDimensionField = 10000;

constexpr const char* kBaseMessage = "BaseN number base must be > 2 and <= 36";

}  // namespace

ModePage::ModePage() : PropertyPage(&kTemplate108, "Mode") {}

void ModePage::Attach(DialogHost& page) {
    PropertyPage::Attach(page);
    const Engine& c = *engine;
    const ShellSettings& settings = *this->settings;

    for (int mode = 0; mode < static_cast<int>(std::size(kModeButtons)); ++mode)
        page.CheckItem(kModeButtons[mode], mode == c.NumberMode());
    SetItemUnsigned(kBaseField, c.Base());

    page.CheckItem(kAsEnteredButton, c.Precedence() == kAsEntered);
    page.CheckItem(kAlgebraicButton, c.Precedence() == kAlgebraic);
    page.CheckItem(kRpnButton, c.Precedence() == kRpn);

    page.CheckItem(kDeg, false);
    page.CheckItem(kRad, false);
    page.CheckItem(kGrad, false);
    if (c.HasAngleUnits()) {
        const Unit* unit = c.AngleUnit();
        // Any unit but radians and grads, including none, shows as degrees.
        if (unit && unit == c.FindAngleUnit("radians")) {
            page.CheckItem(kRad, true);
        } else if (unit && unit == c.FindAngleUnit("gr")) {
            page.CheckItem(kGrad, true);
        } else {
            page.CheckItem(kDeg, true);
        }
    }

    page.CheckItem(kAuto, settings.autoPowerOff != 0);
    page.CheckItem(kAlwaysOnTop, settings.alwaysOnTop != 0);
    page.CheckItem(kErrorBeep, c.ErrorBeep());
    SetItemUnsigned(kPowerOffField, settings.powerOffSeconds);
    ShowDimensions();

    page.SetUpDownRange(kColumnsUpDown, 1, kMaxDimensionField);
    page.SetUpDownRange(kRowsUpDown, 1, kMaxDimensionField);
}

void ModePage::ShowDimensions() {
    if (!host() || !engine) return;
    SetItemUnsigned(kColumnsField, engine->Stack().Dimensions()[0]);
    SetItemUnsigned(kRowsField, engine->Stack().Dimensions()[1]);
}

int ModePage::OnApply() {
    Engine& c = *engine;
    ShellSettings& settings = *this->settings;
    DialogHost& page = *host();

    // 1. The angle unit; a unit the database lacks leaves the property without one.
    const char* unitName = page.IsChecked(kDeg)    ? "deg"
                           : page.IsChecked(kRad)  ? "radians"
                           : page.IsChecked(kGrad) ? "gr"
                                                   : nullptr;
    if (unitName) c.SetAngleUnit(c.FindAngleUnit(unitName));

    // 2. The precedence (the keypads learn it with the number mode below).
    c.SetPrecedence(page.IsChecked(kAsEnteredButton) ? kAsEntered
                    : page.IsChecked(kRpnButton)     ? kRpn
                                                     : kAlgebraic);

    // 3., 4. Number mode and base; a bad base is refused whatever the mode.
    int32_t mode = kDecimal;
    for (int m = 0; m < static_cast<int>(std::size(kModeButtons)); ++m)
        if (page.IsChecked(kModeButtons[m])) mode = m;
    const int32_t base = ItemUnsigned(kBaseField);
    if (base < 3 || base > 36) {
        const int answer = WindowSystem().MessageBox(page.AsWindow(), kBaseMessage, "Input Error",
                                                     kMbRetryCancel | kMbIconExclamation);
        if (answer == kIdRetry) return kApplyRetry;
    } else {
        c.SetNumberMode(mode, base);
    }

    // 5.
    settings.autoPowerOff = page.IsChecked(kAuto) ? 1 : 0;
    settings.alwaysOnTop = page.IsChecked(kAlwaysOnTop) ? 1 : 0;
    c.SetErrorBeep(page.IsChecked(kErrorBeep));
    settings.powerOffSeconds = ItemUnsigned(kPowerOffField);

    // 6. Dimensions, at least 1 each. The stack refuses a size it cannot hold and then keeps
    // everything; the display and keypad must not learn dimensions the stack does not have.
    int32_t dims[2] = {ItemUnsigned(kColumnsField), ItemUnsigned(kRowsField)};
    for (int32_t& d : dims)
        if (d < 1) d = 1;
    if (!c.SetDimensions(dims, 2)) {
        const std::string text = NotEnoughMemoryText(dims[0], dims[1]);
        WindowSystem().MessageBox(page.AsWindow(), text.c_str(), "Sorry",
                                  kMbOk | kMbIconExclamation);
        ShowDimensions();
    }
    // 7.
    c.ShowTop();
    c.Refresh();
    return 1;
}

}  // namespace nbx
