/*
 * Keeps a dialog's chosen property in step with editing, searching and loading of the database.
 * The shared commands are handled here, while the derived dialog refills its own controls through
 * Fill, PropertyChosen and ShowFoundRecords. The find member outlives each run of the Find box, so
 * Find Next can go on from its last match.
 */
#include "dialogs/property_picker_dialog.h"

#include "dialogs/edit_list_dialog.h"
#include "dialogs/edit_properties_dialog.h"
#include "dialogs/edit_units_dialog.h"
#include "dialogs/file_dialogs.h"

namespace nbx {

PropertyPickerDialog::PropertyPickerDialog(const DialogTemplate* dialogTemplate, Window* owner,
                                           bool searchConstants, const char* notFound)
    : DialogBase(dialogTemplate, owner), searchConstants_(searchConstants), notFound_(notFound) {
    find.searchConstants = searchConstants;
}

bool PropertyPickerDialog::OnCommand(int id, int notification) {
    if (notification == kNotifySelChange && id == kPropertyCombo) {
        PropertyChosen();
        return true;
    }
    if (notification == kNotifyClicked) {
        switch (id) {
            case kPropertyEdit:
                EditProperty();
                return true;
            case kFind:
                Find();
                return true;
            case kFindNext:
                FindNext();
                return true;
            case kSave:
                SavePropertiesFile(WindowSystem(), host()->AsWindow());
                return true;
            case kLoad:
                LoadPropertiesFile(WindowSystem(), host()->AsWindow());
                Fill();
                return true;
            default:
                break;
        }
    }
    return DialogBase::OnCommand(id, notification);
}

void PropertyPickerDialog::EditProperty() {
    EditPropertiesDialog dialog(host()->AsWindow(), property);
    dialog.remembered = remembered;
    dialog.DoModal(Dialogs());
    if (!dialog.modified) return;
    // The editor's property replaces the old pointer before Fill uses it, as the edit may have
    // deleted the old record.
    property = dialog.property;
    find.DropStaleMatch();
    Fill();
}

void PropertyPickerDialog::EditUnits(Unit* preselect) {
    if (!property) return;
    EditUnitsDialog dialog(host()->AsWindow(), property, preselect);
    dialog.remembered = remembered;
    dialog.DoModal(Dialogs());
    if (!dialog.modified) return;
    find.DropStaleMatch();
    // The set of properties is unchanged, so refilling what depends on the chosen one is enough.
    PropertyChosen();
}

bool PropertyPickerDialog::MatchShown() const {
    return find.foundProperty && (searchConstants_ || !find.foundConstant);
}

void PropertyPickerDialog::Find() {
    find.searchConstants = searchConstants_;
    // The member was built without an owner window, so it gets this dialog's window before each
    // run.
    find.parent = host()->AsWindow();
    // Cancel leaves the earlier text, cursors and match alone, so Find Next can still continue
    // that search.
    if (find.DoModal(Dialogs()) != kIdOk) return;
    if (MatchShown()) {
        ShowMatch();
    } else {
        WindowSystem().MessageBox(host()->AsWindow(), notFound_, "Sorry", kMbOk);
    }
}

void PropertyPickerDialog::FindNext() {
    find.FindNext();
    if (MatchShown()) {
        ShowMatch();
        return;
    }
    WindowSystem().MessageBox(host()->AsWindow(), "Finished search", "Find", kMbOk);
    host()->EnableItem(kFindNext, false);
}

void PropertyPickerDialog::ShowMatch() {
    property = find.foundProperty;
    // The order matters: PropertyChosen reads the property from the combo and refills the lists,
    // and ShowFoundRecords then selects the unit or constant in them.
    ChooseRecord(*host(), kPropertyCombo, property, property->DisplayName());
    PropertyChosen();
    ShowFoundRecords();
    host()->EnableItem(kFindNext, true);
}

}  // namespace nbx
