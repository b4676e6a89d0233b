// The calculator's dialogs, its own and those the engine asks, each run with the dialog-open
// flag and the idle timer as every modal dialog is, and the platform's clock as the stopwatch
// reads it.
#include <cstring>
#include <limits>
#include <string_view>

#include "about/about_dialog.h"
#include "about/show_help.h"
#include "app/calculator.h"
#include "dialogs/ascii_dialog.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/financial_rates_dialog.h"
#include "dialogs/properties_dialog.h"
#include "dialogs/select_memory_dialog.h"
#include "dialogs/units_convert_dialog.h"

namespace nbx {

// ---------------------------------------------------------------- the dialogs

// Sets the dialog-open flag for its lifetime and restarts the idle timer afterwards, as every
// command that shows a modal dialog does.
class Calculator::DialogOpenScope {
public:
    explicit DialogOpenScope(Calculator& c) : calculator_(c) { calculator_.dialogOpen = 1; }
    ~DialogOpenScope() {
        calculator_.dialogOpen = 0;
        calculator_.RestartIdleTimer();
    }
    DialogOpenScope(const DialogOpenScope&) = delete;
    DialogOpenScope& operator=(const DialogOpenScope&) = delete;

private:
    Calculator& calculator_;
};

void Calculator::About() {
    DialogOpenScope scope(*this);
    ShowAboutDialog(dialogs_, mainWindow);
}

void Calculator::Help() {
    ShowHelp(platform_, mainWindow,
             std::string_view(settings_.browserPath,
                              strnlen(settings_.browserPath, sizeof settings_.browserPath)));
}

void Calculator::Options() {
    OpenOptions();
}

void Calculator::Close() {
    platform_.PostClose(mainWindow);
}

int Calculator::SelectMemory(const char* title, const double values[10]) {
    DialogOpenScope scope(*this);
    return ShowSelectMemoryDialog(dialogs_, mainWindow, title, values);
}

bool Calculator::FinancialRates(double& bank, double& discount) {
    DialogOpenScope scope(*this);
    return ShowRatesDialog(dialogs_, mainWindow, bank, discount);
}

int Calculator::Ascii(int32_t mode, int32_t base) {
    DialogOpenScope scope(*this);
    return ShowAsciiDialog(dialogs_, mainWindow, mode, base);
}

void Calculator::ConvertUnits() {
    DialogOpenScope scope(*this);
    using Action = UnitsConvertAnswer::Action;
    const UnitsConvertAnswer answer = RunUnitsConvert(dialogs_, mainWindow, engine_.Remembered());
    if (answer.action == Action::ShowInfinity) {
        engine_.ShowValue(std::numeric_limits<double>::infinity());
    } else if (answer.action == Action::Convert) {
        const UnitConversion conversion = answer.conversion;
        engine_.DoUnaryWith([conversion](double x) { return ConvertUnit(x, conversion); });
    }
}

void Calculator::Constants() {
    DialogOpenScope scope(*this);
    if (const auto value = RunConstants(dialogs_, mainWindow, engine_.Remembered()))
        engine_.DoUnaryWith([v = *value](double) { return v; });
}

void Calculator::LoadProperties() {
    LoadPropertiesFile(platform_, mainWindow);
}

void Calculator::SaveProperties() {
    SavePropertiesFile(platform_, mainWindow);
}

bool Calculator::LoadData() {
    return ShowLoadDataDialog(platform_, mainWindow, engine_);
}

void Calculator::SaveData() {
    ShowSaveDataDialog(platform_, mainWindow, engine_.Stack());
}

// ---------------------------------------------------------------- the engine's clock

ClockTime Calculator::UtcTime() {
    return platform_.UtcTime();
}

ClockTime Calculator::LocalTime() {
    return platform_.LocalTime();
}

}  // namespace nbx
