// Edit Constants: add, delete and rename the constants of one property and type their values
// in the property's current unit. Changes are made in the database at once; the opener
// refreshes when modified.
#pragma once

#include <string>

#include "dialogs/edit_list_dialog.h"
#include "properties/property_database.h"

namespace nbx {

class EditConstantsDialog : public EditListDialog {
public:
    EditConstantsDialog(Window* parent, Property* property);
    ~EditConstantsDialog() override;

    void OnInitDialog() override;
    bool OnCommand(int id, int notification) override;

    Property* property;
    bool modified = false;

private:
    void Update() override;
    void Add() override;
    void Delete() override;
    void Rename() override;
    void ValueLeft();

    // What Update put in the field: leaving it unchanged keeps the stored value, which has
    // more digits than the field shows.
    std::string shownValue_;
};

}  // namespace nbx
