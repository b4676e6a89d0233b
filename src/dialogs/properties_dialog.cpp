/*
 * Shows one constant of a property converted to the property's current unit, and hands that number
 * to the caller of RunConstants. Choices flow one way: Fill settles the property, PropertyChosen
 * loads its constants and units, UnitChosen makes the combo's unit the current one, and ShowValue
 * computes the value from the chosen constant. The unit is stored in the property itself as soon
 * as it is chosen, so Cancel does not bring the earlier one back.
 */
#include "dialogs/properties_dialog.h"

#include "dialogs/edit_constants_dialog.h"
#include "dialogs/edit_list_dialog.h"
#include "resources/properties_dialog_ids.h"
#include "resources/templates.h"

namespace nbx {

namespace {

using namespace properties_dialog_ids;

}  // namespace

PropertiesDialog::PropertiesDialog(Window* owner, const char* text)
    : PropertyPickerDialog(&kTemplate131, owner, true, "Couldn't find Property, Unit or Constant"),
      title(text ? text : "") {}

PropertiesDialog::~PropertiesDialog() = default;

void PropertiesDialog::OnInitDialog() {
    host()->SetTitle(title);
    Fill();
}

bool PropertiesDialog::OnCommand(int id, int notification) {
    if (notification == kNotifySelChange) {
        switch (id) {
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
            case kUnitEdit:
                // The unit editor opens on the unit the value is shown in; without a property
                // EditUnits returns at once.
                EditUnits(property ? property->CurrentUnit() : nullptr);
                return true;
            case kConstantEdit:
                EditConstants();
                return true;
            default:
                break;
        }
    }
    return PropertyPickerDialog::OnCommand(id, notification);
}

void PropertiesDialog::Fill() {
    property = FillPropertyCombo(*host(), kPropertyCombo, property);
    if (property) {
        PropertyChosen();
        ShowValue();
    }
    // Tested again instead of using else, because PropertyChosen reads the property back from the
    // combo and may leave it null.
    if (!property) {
        host()->SetItemText(kPropertyCombo, "");
        host()->ClearItems(kUnitCombo);
        host()->ClearItems(kConstantCombo);
        ShowValue();
    }
    for (int id : {kUnitSI, kUnitEdit, kValueField, kConstantEdit})
        host()->EnableItem(id, property != nullptr);
    // Show value leaves the field disabled while no constant is chosen.
    if (property && host()->CurrentIndex(kConstantCombo) < 0)
        host()->EnableItem(kValueField, false);
    // Find Next stays off after a refill until ShowMatch shows a new match.
    host()->EnableItem(kFindNext, false);
}

void PropertiesDialog::LoadConstants() {
    host()->ClearItems(kConstantCombo);
    if (!property) return;
    AddConstantEntries(*host(), kConstantCombo, *property);
    if (host()->ItemCount(kConstantCombo) > 0) host()->SetCurrentIndex(kConstantCombo, 0);
}

void PropertiesDialog::PropertyChosen() {
    host()->ClearItems(kUnitCombo);
    host()->ClearItems(kConstantCombo);
    property = ChosenRecord<Property>(*host(), kPropertyCombo);
    if (!property) return;
    // Constants are loaded before the units because UnitChosen ends in ShowValue, which needs a
    // constant already selected.
    LoadConstants();
    if (property->UnitCount() == 0) {
        // Without units there is no unit to choose; the value is still that of this
        // property's first constant, never one left over from the previous property.
        ShowValue();
        return;
    }
    AddUnitEntries(*host(), kUnitCombo, *property);
    if (Unit* current = property->CurrentUnit())
        ChooseRecord(*host(), kUnitCombo, current, current->Name());
    UnitChosen();
}

void PropertiesDialog::UnitChosen() {
    host()->EnableItem(kUnitEdit, property != nullptr);
    host()->EnableItem(kUnitSI, property != nullptr);
    if (property) {
        // With no unit chosen in the combo, the property keeps the current unit it has.
        if (Unit* unit = ChosenRecord<Unit>(*host(), kUnitCombo)) property->SetCurrentUnit(unit);
    }
    ShowValue();
}

void PropertiesDialog::ShowValue() {
    // The value starts at 0 so that a property without a chosen constant doesn't keep the previous
    // number.
    value = 0.0;
    host()->EnableItem(kValueField, property != nullptr);
    host()->EnableItem(kConstantEdit, property != nullptr);
    const Constant* constant = property ? ChosenRecord<Constant>(*host(), kConstantCombo) : nullptr;
    if (constant) {
        // The computed constants ("Current Time") give their value at this moment.
        const double base = constant->Recall();
        // The full double is kept here and the field gets a text made from it; the number is not
        // read back from the field. Without a current unit the base value is shown as it is.
        value = property->CurrentUnit() ? property->CurrentUnit()->FromBase(base) : base;
    } else {
        host()->EnableItem(kValueField, false);
    }
    host()->SetItemText(kValueField, PlainNumberText(value));
}

void PropertiesDialog::SelectSI() {
    if (!property) return;
    property->SelectSIUnit();
    Unit* current = property->CurrentUnit();
    // The combo has to move to the new unit before UnitChosen runs: UnitChosen takes the unit from
    // the combo and would otherwise set the previous one again.
    ChooseRecord(*host(), kUnitCombo, current, current ? current->Name() : "");
    UnitChosen();
}

void PropertiesDialog::EditConstants() {
    if (!property) return;
    EditConstantsDialog dialog(host()->AsWindow(), property);
    dialog.DoModal(Dialogs());
    if (!dialog.modified) return;
    // Both the last match and the combo may still refer to constants that the edit removed, so
    // both are renewed before the value is shown. Reloading selects the first constant, whichever
    // was chosen before.
    find.DropStaleMatch();
    LoadConstants();
    ShowValue();
}

// Runs after PropertyChosen has filled both combos for the matched property. A match on the
// property's own name has neither unit nor constant, so the selection made there stays.
void PropertiesDialog::ShowFoundRecords() {
    if (Unit* unit = find.foundUnit) {
        ChooseRecord(*host(), kUnitCombo, unit, unit->Name());
        // Set in the property as well as in the combo, since ShowValue converts with the
        // property's current unit.
        if (property) property->SetCurrentUnit(unit);
        ShowValue();
    }
    if (Constant* constant = find.foundConstant) {
        ChooseRecord(*host(), kConstantCombo, constant, constant->Name());
        ShowValue();
    }
}

// ---------------------------------------------------------------- the calculator's side

std::optional<double> RunConstants(DialogPlatform& dialogs, Window* owner,
                                   RememberedRecords remembered) {
    remembered.Prepare();
    PropertiesDialog dialog(owner, "Constants");
    dialog.property = remembered.property;
    dialog.remembered = &remembered;
    if (dialog.DoModal(dialogs) != kIdOk) return std::nullopt;

    std::optional<double> value;
    if (dialog.property) {
        // The remembered unit is replaced when the dialog ends on another property; for the same
        // property it is left alone here.
        if (dialog.property != remembered.property)
            remembered.unit = dialog.property->CurrentUnit();
        value = dialog.value;
    }
    remembered.property = dialog.property;
    return value;
}

}  // namespace nbx
