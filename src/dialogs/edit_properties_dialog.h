// Edit Properties: add, delete and rename the database's properties. Every change is made in
// the database at once; the opener refreshes its lists when modified is set.
#pragma once

#include "dialogs/edit_list_dialog.h"
#include "properties/property_database.h"

namespace nbx {

class EditPropertiesDialog : public EditListDialog {
public:
    // property: the entry selected when the dialog opens; may be null.
    EditPropertiesDialog(Window* parent, Property* property);
    ~EditPropertiesDialog() override;

    void OnInitDialog() override;

    // The property last added or renamed; null when it was deleted.
    Property* property;
    bool modified = false;

private:
    // Only Rename and Delete depend on the selection.
    void Update() override;
    void Add() override;
    void Delete() override;
    void Rename() override;
};

}  // namespace nbx
