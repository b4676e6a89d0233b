// Properties ("Constants" when the calculator opens it): picks a constant of a property and
// the unit to show it in; the calculator takes the shown value when the dialog ends with OK.
#pragma once

#include <string>

#include "framework/dialog_base.h"
#include "properties/find_dialog.h"
#include "properties/property_database.h"

namespace nbx {

class PropertiesDialog : public DialogBase {
public:
    explicit PropertiesDialog(Window* parent, const char* title = "Properties");
    ~PropertiesDialog() override;

    void OnInitDialog() override;
    bool OnCommand(int id, int notification) override;

    std::string title;
    // Set by the caller before the run; read after OK.
    Property* property = nullptr;
    // The shown value of the chosen constant, in the property's current unit; 0 when none.
    double value = 0.0;
    FindDialog find;

private:
    void Fill();
    void LoadConstants();
    void PropertyChosen();
    void UnitChosen();
    void ShowValue();
    void SelectSI();
    void EditProperty();
    void EditUnits();
    void EditConstants();
    void Find();
    void FindNext();
    void ShowMatch();
};

}  // namespace nbx
