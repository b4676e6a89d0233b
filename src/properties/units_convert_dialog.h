// Units Convert: picks a property and its From and To units; the calculator converts its
// current value between them when the dialog ends with OK.
#pragma once

#include "framework/dialog_base.h"
#include "properties/find_dialog.h"
#include "properties/property_database.h"

namespace nbx {

class UnitsConvertDialog : public DialogBase {
public:
    explicit UnitsConvertDialog(Window* parent);
    ~UnitsConvertDialog() override;

    void OnInitDialog() override;
    bool OnCommand(int id, int notification) override;

    // Set by the caller before the run (From and To may be null); read after OK.
    Property* property = nullptr;
    Unit* fromUnit = nullptr;
    Unit* toUnit = nullptr;
    FindDialog find;

private:
    void Fill();
    void PropertyChosen();
    void FromChosen();
    void ToChosen();
    void SelectSI(int combo);
    void EditProperty();
    void EditUnits(Unit* preselect);
    void Find();
    void FindNext();
    void ShowMatch();
};

}  // namespace nbx
