/*
 * Shows a property, its units and its constants in three combos, with the chosen constant's value
 * in the chosen unit. A choice flows downwards: PropertyChosen refills the unit and constant
 * combos, UnitChosen stores the property's current unit, and ShowValue recomputes the value and
 * its field. Editing, loading and searching change the data or the choice and then re-enter this
 * chain to refresh the combos. RunConstants opens the dialog for the calculator and, after OK,
 * hands over the value as the recalled constant.
 */
#include "properties/properties_dialog.h"

#include "app/calculator.h"
#include "engine/dialog_hooks.h"
#include "math/scalar_functions.h"
#include "properties/edit_constants_dialog.h"
#include "properties/edit_list_dialog.h"
#include "properties/edit_properties_dialog.h"
#include "properties/edit_units_dialog.h"
#include "resources/templates.h"

namespace nbx {

namespace {

enum : int {
    kPropertyCombo = 149,
    kPropertyEdit = 1136,
    kUnitCombo = 152,
    kUnitSI = 1131,
    kUnitEdit = 1135,
    kConstantCombo = 153,
    kConstantEdit = 1137,
    kValueField = 154,
    kFind = 71,
    kFindNext = 78,
    kSave = 75,
    kLoad = 74,
};

}  // namespace

PropertiesDialog::PropertiesDialog(Window* owner, const char* text)
    : DialogBase(&kTemplate131, owner), title(text ? text : "") {
    find.searchConstants = true;
}

PropertiesDialog::~PropertiesDialog() = default;

void PropertiesDialog::OnInitDialog() {
    hwnd->SetTitle(title);
    Fill();
}

bool PropertiesDialog::OnCommand(int id, int notification) {
    if (notification == kNotifySelChange) {
        switch (id) {
            case kPropertyCombo:
                PropertyChosen();
                return true;
            case kUnitCombo:
                UnitChosen();
                return true;
            case kConstantCombo:
                ShowValue();
                return true;
            default:
                break;
        }
    }
    if (notification == kNotifyClicked) {
        switch (id) {
            case kUnitSI:
                SelectSI();
                return true;
            case kPropertyEdit:
                EditProperty();
                return true;
            case kUnitEdit:
                EditUnits();
                return true;
            case kConstantEdit:
                EditConstants();
                return true;
            case kFind:
                Find();
                return true;
            case kFindNext:
                FindNext();
                return true;
            case kSave:
                SavePropertiesFile(hwnd->AsWindow());
                return true;
            case kLoad:
                LoadPropertiesFile(hwnd->AsWindow());
                // No result of the load is looked at here, so the combos are refilled in either
                // case.
                Fill();
                return true;
            default:
                break;
        }
    }
    return DialogBase::OnCommand(id, notification);
}

void PropertiesDialog::Fill() {
    property = FillPropertyCombo(*hwnd, kPropertyCombo, property);
    if (property) {
        PropertyChosen();
        ShowValue();
    }
    // Not an else branch, because PropertyChosen reads the property back from the combo and may
    // have set it to null.
    if (!property) {
        hwnd->SetItemText(kPropertyCombo, "");
        hwnd->ClearItems(kUnitCombo);
        hwnd->ClearItems(kConstantCombo);
        ShowValue();
    }
    for (int id : {kUnitSI, kUnitEdit, kValueField, kConstantEdit})
        hwnd->EnableItem(id, property != nullptr);
    // Show value leaves the field disabled while no constant is chosen.
    if (property && hwnd->CurrentIndex(kConstantCombo) < 0) hwnd->EnableItem(kValueField, false);
    // Finding the next match stays disabled until ShowMatch has a match to go on from.
    hwnd->EnableItem(kFindNext, false);
}

void PropertiesDialog::LoadConstants() {
    hwnd->ClearItems(kConstantCombo);
    if (!property) return;
    AddConstantEntries(*hwnd, kConstantCombo, *property);
    if (hwnd->ItemCount(kConstantCombo) > 0) hwnd->SetCurrentIndex(kConstantCombo, 0);
}

void PropertiesDialog::PropertyChosen() {
    hwnd->ClearItems(kUnitCombo);
    hwnd->ClearItems(kConstantCombo);
    // The combo decides, not the member, so a caller that wants another property must select its
    // entry first, as ShowMatch does with ChooseRecord.
    property = ChosenRecord<Property>(*hwnd, kPropertyCombo);
    if (!property) return;
    LoadConstants();
    if (property->UnitCount() == 0) {
        // Without units there is no unit to choose; the value is still that of this
        // property's first constant, never one left over from the previous property.
        ShowValue();
        return;
    }
    AddUnitEntries(*hwnd, kUnitCombo, *property);
    if (Unit* current = property->currentUnit)
        ChooseRecord(*hwnd, kUnitCombo, current, current->Name());
    UnitChosen();
}

void PropertiesDialog::UnitChosen() {
    hwnd->EnableItem(kUnitEdit, property != nullptr);
    hwnd->EnableItem(kUnitSI, property != nullptr);
    if (property) {
        // When no unit is chosen, the property's current unit stays as it was and is not cleared.
        if (Unit* unit = ChosenRecord<Unit>(*hwnd, kUnitCombo)) property->currentUnit = unit;
    }
    ShowValue();
}

void PropertiesDialog::ShowValue() {
    // Reset first, so that without a chosen constant both the field and the result read by
    // RunConstants are 0.
    value = 0.0;
    hwnd->EnableItem(kValueField, property != nullptr);
    hwnd->EnableItem(kConstantEdit, property != nullptr);
    const Constant* constant = property ? ChosenRecord<Constant>(*hwnd, kConstantCombo) : nullptr;
    if (constant) {
        // The computed constants ("Current Time") give their value at this moment.
        const double base = constant->Recall();
        // With no current unit the base value is shown as it is. "Earth radius" recalls 6371000,
        // which becomes 6371 when "km" with its factor of 1000 is current.
        value = property->currentUnit ? property->currentUnit->FromBase(base) : base;
    } else {
        hwnd->EnableItem(kValueField, false);
    }
    hwnd->SetItemText(kValueField, PlainNumberText(value));
}

void PropertiesDialog::SelectSI() {
    if (!property) return;
    // The property is changed first and the combo follows; UnitChosen then reads the combo and
    // shows the converted value.
    property->SelectSIUnit();
    Unit* current = property->currentUnit;
    ChooseRecord(*hwnd, kUnitCombo, current, current ? current->Name() : "");
    UnitChosen();
}

void PropertiesDialog::EditProperty() {
    EditPropertiesDialog dialog(hwnd->AsWindow(), property);
    dialog.DoModal();
    if (!dialog.modified) return;
    // The property shown so far may have been deleted in the dialog, whose own member is then
    // null. It has to be taken over before Fill uses it.
    property = dialog.property;
    find.DropStaleMatch();
    Fill();
}

void PropertiesDialog::EditUnits() {
    if (!property) return;
    EditUnitsDialog dialog(hwnd->AsWindow(), property, property->currentUnit);
    dialog.DoModal();
    if (!dialog.modified) return;
    find.DropStaleMatch();
    // The unit combo still holds the addresses of units that may have been deleted, so it is
    // refilled from the property.
    PropertyChosen();
}

void PropertiesDialog::EditConstants() {
    if (!property) return;
    EditConstantsDialog dialog(hwnd->AsWindow(), property);
    dialog.DoModal();
    if (!dialog.modified) return;
    find.DropStaleMatch();
    LoadConstants();
    ShowValue();
}

void PropertiesDialog::Find() {
    find.searchConstants = true;
    find.parent = hwnd->AsWindow();
    if (find.DoModal() != kIdOk) return;
    if (find.foundProperty) {
        ShowMatch();
    } else {
        ThePlatform().MessageBox(hwnd->AsWindow(), "Couldn't find Property, Unit or Constant",
                                 "Sorry", kMbOk);
    }
}

void PropertiesDialog::FindNext() {
    find.FindNext();
    if (find.foundProperty) {
        ShowMatch();
        return;
    }
    ThePlatform().MessageBox(hwnd->AsWindow(), "Finished search", "Find", kMbOk);
    hwnd->EnableItem(kFindNext, false);
}

void PropertiesDialog::ShowMatch() {
    property = find.foundProperty;
    ChooseRecord(*hwnd, kPropertyCombo, property, property->DisplayName());
    // Must come before the unit and constant are chosen, because it empties and refills both of
    // their combos. A found unit also becomes the property's current unit, so the value below is
    // shown in it.
    PropertyChosen();
    if (Unit* unit = find.foundUnit) {
        ChooseRecord(*hwnd, kUnitCombo, unit, unit->Name());
        if (property) property->currentUnit = unit;
        ShowValue();
    }
    if (Constant* constant = find.foundConstant) {
        ChooseRecord(*hwnd, kConstantCombo, constant, constant->Name());
        ShowValue();
    }
    hwnd->EnableItem(kFindNext, true);
}

// ---------------------------------------------------------------- the calculator's side

bool RunConstants(Calculator& c) {
    // Done before the remembered property is handed to the dialog, so that it does not open on one
    // that has left the database.
    PrepareRememberedRecords(c);
    PropertiesDialog dialog(c.mainWindow, "Constants");
    dialog.property = c.currentProperty;
    // Cancel leaves the calculator's remembered property alone and recalls nothing, but edits
    // already made through the edit dialogs stay in the database.
    if (dialog.DoModal() != kIdOk) return false;

    if (dialog.property) {
        // Compares with the property remembered from before, so it has to run before
        // currentProperty is overwritten below.
        if (dialog.property != c.currentProperty) c.currentUnit = dialog.property->currentUnit;
        // The full double, not the text the field shows.
        recalledConstant = dialog.value;
        c.DoUnary(RecallConstant);
    }
    // This may store null when the dialog ended without a property; PrepareRememberedRecords turns
    // that into the placeholder at the next opening.
    c.currentProperty = dialog.property;
    return true;
}

}  // namespace nbx
