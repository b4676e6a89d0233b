// What Properties and Units Convert share: the property combo, Edit for properties and
// units, Find and Find Next over the database, and Load and Save of the properties file.
#pragma once

#include "dialogs/find_dialog.h"
#include "framework/dialog_base.h"
#include "properties/property_database.h"
#include "properties/remembered_records.h"
#include "resources/property_picker_ids.h"

namespace nbx {

class PropertyPickerDialog : public DialogBase {
public:
    // Handles the property combo and the Edit, Find, Find Next, Load and Save buttons.
    bool OnCommand(int id, int notification) override;

    // Set by the caller before the run; read after OK.
    Property* property = nullptr;
    FindDialog find;
    // Handed to the editing dialogs, which forget what they delete; may be null.
    RememberedRecords* remembered = nullptr;

protected:
    static constexpr int kPropertyCombo = property_picker_ids::kPropertyCombo;
    static constexpr int kPropertyEdit = property_picker_ids::kPropertyEdit;
    static constexpr int kFind = property_picker_ids::kFind;
    static constexpr int kFindNext = property_picker_ids::kFindNext;
    static constexpr int kSave = property_picker_ids::kSave;
    static constexpr int kLoad = property_picker_ids::kLoad;

    // searchConstants: whether Find looks at constants; notFound: what it says when it
    // finds nothing this dialog shows.
    PropertyPickerDialog(const DialogTemplate* dialogTemplate, Window* parent, bool searchConstants,
                         const char* notFound);

    // Refills everything from the database.
    virtual void Fill() = 0;
    // Refills what depends on the property chosen in the combo.
    virtual void PropertyChosen() = 0;
    // Shows the unit or constant of the match once its property is chosen.
    virtual void ShowFoundRecords() = 0;

    void EditUnits(Unit* preselect);

private:
    void EditProperty();
    void Find();
    void FindNext();
    // A match this dialog shows: with constants not searched, a match on one is not.
    bool MatchShown() const;
    void ShowMatch();

    bool searchConstants_;
    const char* notFound_;
};

}  // namespace nbx
