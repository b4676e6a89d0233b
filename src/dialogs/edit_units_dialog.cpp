/*
 * Edits one property's units: the list picks a unit, and two fields show its factor and offset.
 * Entries carry the Unit pointers, and a typed value is handled when focus leaves its field,
 * provided the text differs from the one remembered from the last update or edit. Add makes the
 * new unit current, while Delete moves the property off a current unit it is about to free. Three
 * units of the angle property are refused for deletion and renaming.
 */
#include "dialogs/edit_units_dialog.h"

#include <string>

#include "resources/edit_units_ids.h"
#include "resources/templates.h"

namespace nbx {

namespace {

using namespace edit_units_ids;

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

// Returns the refusal texts for a protected unit, or null when it may be changed. The match is
// exact and applies just within the property shown as "angle", so a unit named "deg" elsewhere can
// be renamed.
const ProtectedUnit* ProtectionOf(const Property& property, const std::string& unitName) {
    if (property.DisplayName() != "angle") return nullptr;
    for (const ProtectedUnit& p : kAngleUnits)
        if (unitName == p.name) return &p;
    return nullptr;
}

}  // namespace

EditUnitsDialog::EditUnitsDialog(Window* owner, Property* p, Unit* unit)
    : EditListDialog(&kTemplate220, owner), property(p), preselected(unit) {}

EditUnitsDialog::~EditUnitsDialog() = default;

void EditUnitsDialog::OnInitDialog() {
    host()->ClearItems(kList);
    if (property) {
        if (!preselected) preselected = property->CurrentUnit();
        AddUnitEntries(*host(), kList, *property);
        SelectRecordEntries(preselected);
    }
    Update();
    modified = false;
}

bool EditUnitsDialog::OnCommand(int id, int notification) {
    if ((id == kFactor || id == kOffset) && notification == kNotifyKillFocus) {
        if (id == kFactor) {
            FactorLeft();
        } else {
            OffsetLeft();
        }
        return true;
    }
    return EditListDialog::OnCommand(id, notification);
}

void EditUnitsDialog::Update() {
    if (!property) {
        for (int id : {kFactor, kOffset, kAdd, kRename, kDelete}) host()->EnableItem(id, false);
        return;
    }
    const int selected = SelectedCount(*host(), kList);
    const Unit* unit = OnlySelectedRecord<Unit>(*host(), kList);
    // With none or several selected the fields show 1 and 0, the values a new unit starts with,
    // and are disabled.
    shownFactor_ = PlainNumberText(unit ? unit->factor : 1.0);
    shownOffset_ = PlainNumberText(unit ? unit->offset : 0.0);
    host()->SetItemText(kFactor, shownFactor_);
    host()->SetItemText(kOffset, shownOffset_);
    host()->EnableItem(kFactor, unit != nullptr);
    host()->EnableItem(kOffset, unit != nullptr);
    host()->EnableItem(kAdd, true);
    host()->EnableItem(kRename, selected == 1);
    host()->EnableItem(kDelete, selected >= 1);
}

void EditUnitsDialog::Add() {
    if (!property) return;
    std::string name;
    if (!AskName("Enter name of new units....", name)) return;
    // A unit of that name is reset to factor 1 and offset 0 and listed a second time.
    Unit* unit = property->AddUnit(name.c_str(), 1.0, 0.0);
    property->SetCurrentUnit(unit);
    host()->AddItem(kList, name, RecordData(unit));
    Update();
    modified = true;
}

void EditUnitsDialog::Delete() {
    if (!property) return;
    const std::vector<intptr_t> records = SelectedRecordsLastFirst(*host(), kList);
    if (records.empty() || !ConfirmDelete("Are you sure you want to delete Units?",
                                          "Are you sure you want to delete sets of Units?", "")) {
        return;
    }
    for (intptr_t data : records) {
        Unit* unit = reinterpret_cast<Unit*>(data);
        if (const ProtectedUnit* p = ProtectionOf(*property, unit->Name())) {
            Refuse(p->cantDelete, "");
            // A protected unit is skipped and the loop goes on: with "deg" and an unprotected unit
            // selected, the other is still deleted.
            continue;
        }
        // The current unit, the remembered records and the list entries must all let go of the
        // unit before DeleteUnit, since the pointer is dangling afterwards.
        if (property->CurrentUnit() == unit) property->SetCurrentUnit(nullptr);
        if (remembered) remembered->Forget(unit);
        RemoveRecordEntries(*host(), kList, data);
        property->DeleteUnit(unit);
    }
    // Waiting until all deletions are done keeps the fallback from being a unit that a later pass
    // would delete.
    if (!property->CurrentUnit()) property->SetCurrentUnit(property->SIUnit());
    Update();
    modified = true;
}

void EditUnitsDialog::Rename() {
    if (!property) return;
    const int index = OnlySelectedIndex();
    if (index < 0) return;
    Unit* unit = RecordAt<Unit>(*host(), kList, index);
    if (!unit) return;
    std::string name = host()->ItemString(kList, index);
    const ProtectedUnit* p = ProtectionOf(*property, name);
    // The entry's text and the record's own name can differ, so a protected name in either one
    // blocks the rename.
    if (!p) p = ProtectionOf(*property, unit->Name());
    if (p) {
        Refuse(p->cantRename, "");
        return;
    }
    if (!AskName("Edit name of units....", name)) return;
    unit->SetName(name.c_str());
    ReplaceEntry(*host(), kList, index, name);
    Update();
    modified = true;
}

void EditUnitsDialog::FactorLeft() {
    Unit* unit = property ? OnlySelectedRecord<Unit>(*host(), kList) : nullptr;
    if (!unit) return;
    const std::string text = host()->ItemText(kFactor);
    // Unchanged text is left alone because it is rounded: a factor of 1/3 is shown with ten
    // digits, and parsing those back would lose the rest.
    if (text == shownFactor_) return;
    const double factor = ParseFieldNumber(text);
    if (factor == 0.0) {
        // Every conversion divides by the factor.
        WindowSystem().MessageBox(host()->AsWindow(), "Invalid value for factor", "Sorry",
                                  kMbOk | kMbIconExclamation);
        host()->SetItemText(kFactor, "1.0");
    } else {
        unit->factor = factor;
        shownFactor_ = text;
    }
    modified = true;
}

void EditUnitsDialog::OffsetLeft() {
    Unit* unit = property ? OnlySelectedRecord<Unit>(*host(), kList) : nullptr;
    if (!unit) return;
    const std::string text = host()->ItemText(kOffset);
    if (text == shownOffset_) return;
    // Unlike the factor, an offset of 0 is accepted; it is what a new unit starts with.
    unit->offset = ParseFieldNumber(text);
    shownOffset_ = text;
    modified = true;
}

}  // namespace nbx
