// Units Convert: picks a property and its From and To units; the calculator converts its
// current value between them when the dialog ends with OK.
#pragma once

#include "properties/property_picker_dialog.h"

namespace nbx {

class Calculator;

class UnitsConvertDialog : public PropertyPickerDialog {
public:
    explicit UnitsConvertDialog(Window* parent);
    ~UnitsConvertDialog() override;

    void OnInitDialog() override;
    bool OnCommand(int id, int notification) override;

    // Set by the caller before the run, as property is (both may be null); read after OK.
    Unit* fromUnit = nullptr;
    Unit* toUnit = nullptr;

private:
    void Fill() override;
    void PropertyChosen() override;
    void FromChosen();
    void ToChosen();
    void SelectSI(int combo);
    void ShowFoundRecords() override;
};

// The Units Convert dialog and the conversion of the shown value through DoUnary; it owns
// the calculator's remembered property and unit. False when cancelled or not shown.
bool RunUnitsConvert(Calculator& calculator);

}  // namespace nbx
