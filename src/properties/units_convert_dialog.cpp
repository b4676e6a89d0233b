/*
 * Runs the modal choice of a property with a From and a To unit, then applies that conversion to
 * the calculator's value. RunUnitsConvert seeds the dialog from the calculator's remembered
 * records and reads its fields back only after OK. Inside, Fill loads the property combo,
 * PropertyChosen refills both unit combos, and FromChosen and ToChosen copy the selections into
 * fromUnit and toUnit. Because that refill overwrites both units, OnInitDialog saves the caller's
 * units first and selects them again afterwards.
 */
#include "properties/units_convert_dialog.h"

#include <limits>

#include "app/calculator.h"
#include "math/scalar_functions.h"
#include "properties/edit_list_dialog.h"
#include "resources/templates.h"

namespace nbx {

namespace {

constexpr int kFromCombo = 1168;
constexpr int kFromSI = 1167;
constexpr int kFromEdit = 1135;
constexpr int kToCombo = 153;
constexpr int kToSI = 1132;
constexpr int kToEdit = 1137;

// Restores a unit the caller gave, when it still belongs to the property shown.
void Reselect(DialogHost& host, int combo, Property* property, Unit*& slot, Unit* given) {
    // A unit of some other property has index -1, so the selection PropertyChosen made stays as it
    // is.
    if (!given || property->UnitIndex(given) < 0) return;
    slot = given;
    ChooseRecord(host, combo, given, given->Name());
}

}  // namespace

UnitsConvertDialog::UnitsConvertDialog(Window* owner)
    : PropertyPickerDialog(&kTemplate218, owner, false, "Couldn't find Property or Unit") {}

UnitsConvertDialog::~UnitsConvertDialog() = default;

void UnitsConvertDialog::OnInitDialog() {
    Unit* givenFrom = fromUnit;
    Unit* givenTo = toUnit;
    Fill();
    // Fill can end with no property, and Reselect dereferences the one it gets.
    if (property) {
        Reselect(*hwnd, kFromCombo, property, fromUnit, givenFrom);
        Reselect(*hwnd, kToCombo, property, toUnit, givenTo);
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
    // Whatever neither switch returned for, the property combo's notifications included, goes to
    // the base class.
    return PropertyPickerDialog::OnCommand(id, notification);
}

void UnitsConvertDialog::Fill() {
    property = FillPropertyCombo(*hwnd, kPropertyCombo, property);
    if (property) {
        PropertyChosen();
    }
    // Tested anew instead of as an else: PropertyChosen reads the property back from the combo and
    // may itself leave it null.
    if (!property) {
        hwnd->SetItemText(kPropertyCombo, "");
        hwnd->ClearItems(kFromCombo);
        hwnd->ClearItems(kToCombo);
        fromUnit = nullptr;
        toUnit = nullptr;
        FromChosen();
        ToChosen();
    }
    hwnd->EnableItem(kFromEdit, property != nullptr);
    hwnd->EnableItem(kToEdit, property != nullptr);
    hwnd->EnableItem(kFindNext, property != nullptr);
}

void UnitsConvertDialog::PropertyChosen() {
    hwnd->ClearItems(kFromCombo);
    hwnd->ClearItems(kToCombo);
    property = ChosenRecord<Property>(*hwnd, kPropertyCombo);
    if (property && property->UnitCount() > 0) {
        AddUnitEntries(*hwnd, kFromCombo, *property);
        AddUnitEntries(*hwnd, kToCombo, *property);
        // A property may have units and yet no current one; then no entry is chosen here and the
        // calls below take what the combos report.
        if (Unit* current = property->currentUnit) {
            ChooseRecord(*hwnd, kFromCombo, current, current->Name());
            ChooseRecord(*hwnd, kToCombo, current, current->Name());
        }
    } else {
        fromUnit = nullptr;
        toUnit = nullptr;
        // The SI buttons follow whether there is a property.
        hwnd->EnableItem(kFromSI, property != nullptr);
        hwnd->EnableItem(kToSI, property != nullptr);
        return;
    }
    FromChosen();
    ToChosen();
}

void UnitsConvertDialog::FromChosen() {
    hwnd->EnableItem(kFromSI, property != nullptr);
    if (property) fromUnit = ChosenRecord<Unit>(*hwnd, kFromCombo);
}

void UnitsConvertDialog::ToChosen() {
    hwnd->EnableItem(kToSI, property != nullptr);
    if (property) toUnit = ChosenRecord<Unit>(*hwnd, kToCombo);
}

// The choice goes through the combo and is read back from it, so display and field agree. With
// units of factor 1000 and factor 1, both at offset 0, SIUnit gives the second.
void UnitsConvertDialog::SelectSI(int combo) {
    if (!property) return;
    Unit* si = property->SIUnit();
    if (!si) return;
    ChooseRecord(*hwnd, combo, si, si->Name());
    if (combo == kFromCombo) {
        FromChosen();
    } else {
        ToChosen();
    }
}

void UnitsConvertDialog::ShowFoundRecords() {
    if (Unit* unit = find.foundUnit) {
        fromUnit = unit;
        toUnit = unit;
        ChooseRecord(*hwnd, kFromCombo, unit, unit->Name());
        ChooseRecord(*hwnd, kToCombo, unit, unit->Name());
    }
}

// ---------------------------------------------------------------- the calculator's side

bool RunUnitsConvert(Calculator& c) {
    PrepareRememberedRecords(c);
    UnitsConvertDialog dialog(c.mainWindow);
    dialog.property = c.currentProperty;
    // Only From is seeded; toUnit stays null, so OnInitDialog leaves To on the property's current
    // unit.
    dialog.fromUnit = c.currentUnit;
    if (dialog.DoModal() != kIdOk) return false;

    c.currentProperty = dialog.property;
    if (!dialog.property) return true;
    c.currentUnit = dialog.fromUnit;
    Unit* to = dialog.toUnit;
    if (!to) return true;
    // Kept on the property itself, even when there is no From unit to convert with, so the next
    // run opens with this unit as its To choice.
    dialog.property->currentUnit = to;
    if (to->factor == 0.0) {
        // A zero factor would divide by zero; the error value says so instead.
        c.ShowValue(std::numeric_limits<double>::infinity());
        return true;
    }
    if (Unit* from = dialog.fromUnit) {
        // The four numbers are copied into the lambda, so it holds no pointer to either unit.
        const UnitConversion conversion{from->factor, from->offset, to->factor, to->offset};
        c.DoUnaryWith([conversion](double x) { return ConvertUnit(x, conversion); });
    }
    return true;
}

}  // namespace nbx
