// Properties ("Constants" when the calculator opens it): picks a constant of a property and
// the unit to show it in; the calculator takes the shown value when the dialog ends with OK.
#pragma once

#include <optional>
#include <string>

#include "dialogs/property_picker_dialog.h"

namespace nbx {

class PropertiesDialog : public PropertyPickerDialog {
public:
    explicit PropertiesDialog(Window* parent, const char* title = "Properties");
    ~PropertiesDialog() override;

    void OnInitDialog() override;
    bool OnCommand(int id, int notification) override;

    std::string title;
    // The shown value of the chosen constant, in the property's current unit; 0 when none.
    double value = 0.0;

private:
    void Fill() override;
    void LoadConstants();
    void PropertyChosen() override;
    void UnitChosen();
    void ShowValue();
    void SelectSI();
    void EditConstants();
    void ShowFoundRecords() override;
};

// The Constants dialog, opening on and updating the remembered property and unit: the chosen
// constant's value (the full double, not the text the field shows), or nothing when cancelled
// or none was chosen.
std::optional<double> RunConstants(DialogPlatform& dialogs, Window* owner,
                                   RememberedRecords remembered);

}  // namespace nbx
