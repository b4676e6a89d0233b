// Edit Properties: add, delete and rename the database's properties. Every change is made in
// the database at once; the opener refreshes its lists when modified is set.
#pragma once

#include "framework/dialog_base.h"
#include "properties/property_database.h"

namespace nbx {

class EditPropertiesDialog : public DialogBase {
public:
    // property: the entry selected when the dialog opens; may be null.
    EditPropertiesDialog(Window* parent, Property* property);
    ~EditPropertiesDialog() override;

    void OnInitDialog() override;
    bool OnCommand(int id, int notification) override;

    // The property last added or renamed; null when it was deleted.
    Property* property;
    bool modified = false;

private:
    void UpdateButtons();
    void Add();
    void Delete();
    void Rename();
};

}  // namespace nbx
