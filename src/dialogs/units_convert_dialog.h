// Units Convert: picks a property and its From and To units; the calculator converts its
// current value between them when the dialog ends with OK.
#pragma once

#include "dialogs/property_picker_dialog.h"
#include "math/scalar_functions.h"

namespace nbx {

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

// What Units Convert asks of the shown value.
struct UnitsConvertAnswer {
    enum class Action { None, ShowInfinity, Convert };
    Action action = Action::None;
    UnitConversion conversion{};
};

// The Units Convert dialog, opening on and updating the remembered property and unit. None
// when cancelled, when no property or no To unit was chosen, or when there is no From unit;
// ShowInfinity when the To unit's factor is zero (the conversion would divide by it).
UnitsConvertAnswer RunUnitsConvert(DialogPlatform& dialogs, Window* owner,
                                   RememberedRecords remembered);

}  // namespace nbx
