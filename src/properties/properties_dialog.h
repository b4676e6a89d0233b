// Properties ("Constants" when the calculator opens it): picks a constant of a property and
// the unit to show it in; the calculator takes the shown value when the dialog ends with OK.
#pragma once

#include <string>

#include "properties/property_picker_dialog.h"

namespace nbx {

class Calculator;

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

// The Constants dialog and the delivery of the chosen constant; it owns the calculator's
// remembered property and unit. False when cancelled or not shown.
bool RunConstants(Calculator& calculator);

}  // namespace nbx
