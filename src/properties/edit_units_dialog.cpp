/*
 * Edits the units of one property: their names through a list, and factor and offset through two
 * fields that serve the single selected unit. Changes go into the property at once, and modified
 * tells the opener that there were some. Update reloads the fields and enables the controls to fit
 * the selection, so it runs after each change to the list or its selection. FactorLeft and
 * OffsetLeft store a field when it loses the focus, but only if its text differs from the text
 * last shown or stored.
 */
#include "properties/edit_units_dialog.h"

#include <string>

#include "properties/edit_list_dialog.h"
#include "properties/edit_name_dialog.h"
#include "resources/templates.h"

namespace nbx {

namespace {

enum : int {
    kList = 1032,
    kAdd = 224,
    kDelete = 4,
    kRename = 5,
    kFactor = 151,
    kOffset = 150,
};

// The trigonometric functions and the Mode page look these "angle" units up by name.
struct ProtectedUnit {
    const char* name;
    const char* cantDelete;
    const char* cantRename;
};
constexpr ProtectedUnit kAngleUnits[] = {
    {"deg", "Can't delete Degrees!", "Can't rename Degrees!"},
    {"radians", "Can't delete Radians!", "Can't rename Radians!"},
    {"gr", "Can't delete Gradients!", "Can't rename Gradients!"},
};

// Gives the matching row with its messages, or null when the unit may be deleted or renamed. The
// property is tested first, so a unit called "deg" in another property is not protected. Names
// must match exactly, including case.
const ProtectedUnit* ProtectionOf(const Property& property, const std::string& unitName) {
    if (property.DisplayName() != "angle") return nullptr;
    for (const ProtectedUnit& p : kAngleUnits)
        if (unitName == p.name) return &p;
    return nullptr;
}

}  // namespace

EditUnitsDialog::EditUnitsDialog(Window* owner, Property* p, Unit* unit)
    : DialogBase(&kTemplate220, owner), property(p), preselected(unit) {}

EditUnitsDialog::~EditUnitsDialog() = default;

void EditUnitsDialog::OnInitDialog() {
    hwnd->ClearItems(kList);
    if (property) {
        // Without a unit from the caller, the property's current unit is the one to select.
        if (!preselected) preselected = property->currentUnit;
        for (int i = 0; i < property->UnitCount(); ++i) {
            Unit* u = property->UnitAt(i);
            hwnd->AddItem(kList, u->Name(), RecordData(u));
        }
        for (int i = 0; i < hwnd->ItemCount(kList); ++i) {
            if (preselected && hwnd->ItemData(kList, i) == RecordData(preselected)) {
                hwnd->SetSelected(kList, i, true);
                hwnd->SetTopIndex(kList, i);
                // One selected entry is enough, and the factor and offset fields need a single
                // unit to work on.
                break;
            }
        }
    }
    Update();
    modified = false;
}

bool EditUnitsDialog::OnCommand(int id, int notification) {
    if (id == kList) {
        if (notification == kNotifyDblClick) {
            Rename();
        } else if (notification == kNotifySelChange) {
            Update();
        }
        return true;
    }
    // Only the loss of focus stores a field; other notifications from the two fields go on to the
    // base class.
    if ((id == kFactor || id == kOffset) && notification == kNotifyKillFocus) {
        if (id == kFactor) {
            FactorLeft();
        } else {
            OffsetLeft();
        }
        return true;
    }
    if (notification == kNotifyClicked) {
        switch (id) {
            case kAdd:
                Add();
                return true;
            case kDelete:
                Delete();
                return true;
            case kRename:
                Rename();
                return true;
            default:
                break;
        }
    }
    return DialogBase::OnCommand(id, notification);
}

void EditUnitsDialog::Update() {
    // Without a property there is nothing to edit, so all five controls are disabled and the
    // fields are left alone.
    if (!property) {
        for (int id : {kFactor, kOffset, kAdd, kRename, kDelete}) hwnd->EnableItem(id, false);
        return;
    }
    const int selected = SelectedCount(*hwnd, kList);
    const Unit* unit = OnlySelectedRecord<Unit>(*hwnd, kList);
    // When there is no single unit to show, the disabled fields read the neutral factor 1 and
    // offset 0. The texts are remembered so that FactorLeft and OffsetLeft can tell real typing
    // from a mere pass of the focus.
    shownFactor_ = PlainNumberText(unit ? unit->factor : 1.0);
    shownOffset_ = PlainNumberText(unit ? unit->offset : 0.0);
    hwnd->SetItemText(kFactor, shownFactor_);
    hwnd->SetItemText(kOffset, shownOffset_);
    hwnd->EnableItem(kFactor, unit != nullptr);
    hwnd->EnableItem(kOffset, unit != nullptr);
    hwnd->EnableItem(kAdd, true);
    hwnd->EnableItem(kRename, selected == 1);
    hwnd->EnableItem(kDelete, selected >= 1);
}

void EditUnitsDialog::Add() {
    if (!property) return;
    EditNameDialog name(hwnd->AsWindow());
    name.title = "Enter name of new units....";
    if (name.DoModal() != kIdOk) return;
    // A unit of that name is reset to factor 1 and offset 0 and listed a second time.
    Unit* unit = property->AddUnit(name.text.c_str(), 1.0, 0.0);
    property->currentUnit = unit;
    hwnd->AddItem(kList, name.text, RecordData(unit));
    Update();
    modified = true;
}

void EditUnitsDialog::Delete() {
    if (!property) return;
    const std::vector<intptr_t> records = SelectedRecordsLastFirst(*hwnd, kList);
    if (records.empty()) return;
    const char* question = SelectedCount(*hwnd, kList) == 1
                               ? "Are you sure you want to delete Units?"
                               : "Are you sure you want to delete sets of Units?";
    Platform& platform = ThePlatform();
    if (platform.MessageBox(hwnd->AsWindow(), question, "", kMbYesNoCancel | kMbIconQuestion) !=
        kIdYes) {
        return;
    }
    for (intptr_t data : records) {
        Unit* unit = reinterpret_cast<Unit*>(data);
        if (const ProtectedUnit* p = ProtectionOf(*property, unit->Name())) {
            platform.MessageBox(hwnd->AsWindow(), p->cantDelete, "", kMbOk | kMbIconInformation);
            continue;
        }
        // The property's current unit, the calculator's remembered unit and the list entries all
        // let go of the unit before DeleteUnit. A cleared current unit stays null until the loop
        // ends, so that the SI unit is then picked from the units that are left.
        if (property->currentUnit == unit) property->currentUnit = nullptr;
        ForgetDeletedUnit(unit);
        RemoveRecordEntries(*hwnd, kList, data);
        property->DeleteUnit(unit);
    }
    if (!property->currentUnit) property->currentUnit = property->SIUnit();
    Update();
    modified = true;
}

void EditUnitsDialog::Rename() {
    if (!property) return;
    const std::vector<int> selected = hwnd->SelectedIndices(kList);
    if (selected.size() != 1) return;
    const int index = selected[0];
    Unit* unit = RecordAt<Unit>(*hwnd, kList, index);
    if (!unit) return;
    const std::string entry = hwnd->ItemString(kList, index);
    const ProtectedUnit* p = ProtectionOf(*property, entry);
    // The entry's text and the unit's own name can differ: a unit listed twice and renamed through
    // one entry keeps the old text in the other. Protection of either name refuses the rename.
    if (!p) p = ProtectionOf(*property, unit->Name());
    if (p) {
        ThePlatform().MessageBox(hwnd->AsWindow(), p->cantRename, "", kMbOk | kMbIconInformation);
        return;
    }
    EditNameDialog dialog(hwnd->AsWindow());
    dialog.title = "Edit name of units....";
    dialog.text = entry;
    if (dialog.DoModal() != kIdOk) return;
    unit->SetName(dialog.text.c_str());
    ReplaceEntry(*hwnd, kList, index, dialog.text);
    Update();
    modified = true;
}

void EditUnitsDialog::FactorLeft() {
    Unit* unit = property ? OnlySelectedRecord<Unit>(*hwnd, kList) : nullptr;
    if (!unit) return;
    const std::string text = hwnd->ItemText(kFactor);
    // Unchanged text is not parsed back. Otherwise a factor whose text does not hold every digit
    // of the stored double would change just because the focus passed through the field.
    if (text == shownFactor_) return;
    const double factor = ParseFieldNumber(text);
    if (factor == 0.0) {
        // Every conversion divides by the factor.
        ThePlatform().MessageBox(hwnd->AsWindow(), "Invalid value for factor", "Sorry",
                                 kMbOk | kMbIconExclamation);
        hwnd->SetItemText(kFactor, "1.0");
    } else {
        unit->factor = factor;
        shownFactor_ = text;
    }
    modified = true;
}

void EditUnitsDialog::OffsetLeft() {
    Unit* unit = property ? OnlySelectedRecord<Unit>(*hwnd, kList) : nullptr;
    if (!unit) return;
    const std::string text = hwnd->ItemText(kOffset);
    if (text == shownOffset_) return;
    // Unlike a factor, an offset may be 0, so no value is refused here. Remembering the text makes
    // a second pass of the focus do nothing.
    unit->offset = ParseFieldNumber(text);
    shownOffset_ = text;
    modified = true;
}

}  // namespace nbx
