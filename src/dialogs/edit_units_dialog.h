// Edit Units: add, delete and rename the units of one property and set their factor and
// offset. Changes are made in the database at once; the opener refreshes when modified.
#pragma once

#include <string>

#include "dialogs/edit_list_dialog.h"
#include "properties/property_database.h"

namespace nbx {

class EditUnitsDialog : public EditListDialog {
public:
    // unit: the entry to select when the dialog opens; null selects the current unit.
    EditUnitsDialog(Window* parent, Property* property, Unit* unit);
    ~EditUnitsDialog() override;

    void OnInitDialog() override;
    bool OnCommand(int id, int notification) override;

    Property* property;
    Unit* preselected;
    bool modified = false;

private:
    void Update() override;
    void Add() override;
    void Delete() override;
    void Rename() override;
    void FactorLeft();
    void OffsetLeft();

    // What Update put in the fields: leaving a field the user did not change keeps the
    // stored number, which has more digits than the field shows.
    std::string shownFactor_;
    std::string shownOffset_;
};

}  // namespace nbx
