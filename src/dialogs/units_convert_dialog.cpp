/*
 * Lets the user pick a property and two of its units, then turns the picks into the factors and
 * offsets of a conversion. RunUnitsConvert seeds the dialog from the remembered records, runs it
 * and stores the picks back. While it is open, the combos lead and the fields follow: a change of
 * property refills both unit combos, and FromChosen and ToChosen then copy what each combo shows
 * into fromUnit and toUnit. Filling overwrites both units, so units given beforehand have to be
 * set aside first and reselected afterwards.
 */
#include "dialogs/units_convert_dialog.h"

#include "dialogs/edit_list_dialog.h"
#include "math/scalar_functions.h"
#include "resources/templates.h"
#include "resources/units_convert_ids.h"

namespace nbx {

namespace {

using namespace units_convert_ids;

// Restores a unit the caller gave, when it still belongs to the property shown.
void Reselect(DialogHost& host, int combo, Property* property, Unit*& slot, Unit* given) {
    // A null unit, or one the property does not list, leaves slot and combo as the fill left them.
    // Otherwise both are set together, so that the field and the combo name the same unit.
    if (!given || property->UnitIndex(given) < 0) return;
    slot = given;
    ChooseRecord(host, combo, given, given->Name());
}

}  // namespace

UnitsConvertDialog::UnitsConvertDialog(Window* owner)
    : PropertyPickerDialog(&kTemplate218, owner, false, "Couldn't find Property or Unit") {}

UnitsConvertDialog::~UnitsConvertDialog() = default;

void UnitsConvertDialog::OnInitDialog() {
    // Fill overwrites both units by way of PropertyChosen, so the given ones are copied first.
    Unit* givenFrom = fromUnit;
    Unit* givenTo = toUnit;
    Fill();
    // Reselect calls into the property, and Fill can leave it null.
    if (property) {
        Reselect(*host(), kFromCombo, property, fromUnit, givenFrom);
        Reselect(*host(), kToCombo, property, toUnit, givenTo);
    }
}

bool UnitsConvertDialog::OnCommand(int id, int notification) {
    if (notification == kNotifySelChange) {
        switch (id) {
            case kFromCombo:
                FromChosen();
                return true;
            case kToCombo:
                ToChosen();
                return true;
            default:
                break;
        }
    }
    if (notification == kNotifyClicked) {
        switch (id) {
            case kFromSI:
                SelectSI(kFromCombo);
                return true;
            case kToSI:
                SelectSI(kToCombo);
                return true;
            case kFromEdit:
                EditUnits(fromUnit);
                return true;
            case kToEdit:
                EditUnits(toUnit);
                return true;
            default:
                break;
        }
    }
    // Ids not handled above, the property combo and Find Next among them, go on to the base class.
    return PropertyPickerDialog::OnCommand(id, notification);
}

void UnitsConvertDialog::Fill() {
    property = FillPropertyCombo(*host(), kPropertyCombo, property);
    if (property) {
        PropertyChosen();
    }
    // Not an else of the test above: PropertyChosen reads property back from the combo and may
    // find none, and then the unit combos still have to be emptied.
    if (!property) {
        host()->SetItemText(kPropertyCombo, "");
        host()->ClearItems(kFromCombo);
        host()->ClearItems(kToCombo);
        fromUnit = nullptr;
        toUnit = nullptr;
        // With no property these two calls only disable the SI buttons; they leave the unit fields
        // alone, which is why those are cleared first.
        FromChosen();
        ToChosen();
    }
    // These need a property but no unit, so they stay enabled for a property whose unit list is
    // empty.
    host()->EnableItem(kFromEdit, property != nullptr);
    host()->EnableItem(kToEdit, property != nullptr);
    host()->EnableItem(kFindNext, property != nullptr);
}

void UnitsConvertDialog::PropertyChosen() {
    host()->ClearItems(kFromCombo);
    host()->ClearItems(kToCombo);
    property = ChosenRecord<Property>(*host(), kPropertyCombo);
    if (property && property->UnitCount() > 0) {
        AddUnitEntries(*host(), kFromCombo, *property);
        AddUnitEntries(*host(), kToCombo, *property);
        // Both combos start on the property's current unit, so From and To are the same until one
        // is changed.
        if (Unit* current = property->CurrentUnit()) {
            ChooseRecord(*host(), kFromCombo, current, current->Name());
            ChooseRecord(*host(), kToCombo, current, current->Name());
        }
    } else {
        // Units of the property shown before must not stay behind when the new one has none.
        fromUnit = nullptr;
        toUnit = nullptr;
        // The SI buttons follow whether there is a property.
        host()->EnableItem(kFromSI, property != nullptr);
        host()->EnableItem(kToSI, property != nullptr);
        return;
    }
    FromChosen();
    ToChosen();
}

void UnitsConvertDialog::FromChosen() {
    host()->EnableItem(kFromSI, property != nullptr);
    // Without a property the old unit is kept, so code that clears property clears the units as
    // well.
    if (property) fromUnit = ChosenRecord<Unit>(*host(), kFromCombo);
}

void UnitsConvertDialog::ToChosen() {
    host()->EnableItem(kToSI, property != nullptr);
    if (property) toUnit = ChosenRecord<Unit>(*host(), kToCombo);
}

void UnitsConvertDialog::SelectSI(int combo) {
    if (!property) return;
    Unit* si = property->SIUnit();
    // A property without an SI unit leaves the selection unchanged.
    if (!si) return;
    ChooseRecord(*host(), combo, si, si->Name());
    if (combo == kFromCombo) {
        FromChosen();
    } else {
        ToChosen();
    }
}

void UnitsConvertDialog::ShowFoundRecords() {
    // A found unit goes into both From and To; a find that gives no unit changes neither.
    if (Unit* unit = find.foundUnit) {
        fromUnit = unit;
        toUnit = unit;
        ChooseRecord(*host(), kFromCombo, unit, unit->Name());
        ChooseRecord(*host(), kToCombo, unit, unit->Name());
    }
}

// ---------------------------------------------------------------- the calculator's side

UnitsConvertAnswer RunUnitsConvert(DialogPlatform& dialogs, Window* owner,
                                   RememberedRecords remembered) {
    using Action = UnitsConvertAnswer::Action;
    remembered.Prepare();
    UnitsConvertDialog dialog(owner);
    dialog.property = remembered.property;
    // Only From is seeded. To stays null and so keeps the property's current unit, which
    // PropertyChosen selects.
    dialog.fromUnit = remembered.unit;
    dialog.remembered = &remembered;
    if (dialog.DoModal(dialogs) != kIdOk) return {};

    // The picks are stored step by step: the property even when it is null, and the From unit even
    // when To is missing.
    remembered.property = dialog.property;
    if (!dialog.property) return {};
    remembered.unit = dialog.fromUnit;
    Unit* to = dialog.toUnit;
    if (!to) return {};
    // This comes before the checks of the factor and of From, so the To unit becomes current even
    // when the answer is ShowInfinity or None. The next opening on this property starts To there.
    dialog.property->SetCurrentUnit(to);
    // A zero factor would divide by zero; the error value says so instead.
    if (to->factor == 0.0) return {Action::ShowInfinity, {}};
    Unit* from = dialog.fromUnit;
    if (!from) return {};
    return {Action::Convert, {from->factor, from->offset, to->factor, to->offset}};
}

}  // namespace nbx
