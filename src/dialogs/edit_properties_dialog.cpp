#include "dialogs/edit_properties_dialog.h"

#include <string>

#include "resources/templates.h"

namespace nbx {

namespace {

// Other parts of the calculator look these up by name.
constexpr const char* kAngle = "angle";
constexpr const char* kDimensionless = "dimensionless";
constexpr const char* kDimensionlessFull = "dimensionless\\number";

}  // namespace

EditPropertiesDialog::EditPropertiesDialog(Window* owner, Property* p)
    : EditListDialog(&kTemplate221, owner), property(p) {}

EditPropertiesDialog::~EditPropertiesDialog() = default;

void EditPropertiesDialog::OnInitDialog() {
    host()->ClearItems(kList);
    PropertyDatabase& db = Database();
    for (int i = 0; i < db.Count(); ++i) {
        Property* p = db.At(i);
        host()->AddItem(kList, p->Name(), RecordData(p));
    }
    SelectRecordEntries(property);
    Update();
    modified = false;
}

void EditPropertiesDialog::Update() {
    const int selected = SelectedCount(*host(), kList);
    host()->EnableItem(kRename, selected == 1);
    host()->EnableItem(kDelete, selected >= 1);
}

void EditPropertiesDialog::Add() {
    std::string name;
    if (!AskName("Enter name of new property....", name)) return;
    // A property with the same display name is reused; the list then holds it twice.
    property = Database().AddProperty(name.c_str());
    host()->AddItem(kList, name, RecordData(property));
    modified = true;
}

void EditPropertiesDialog::Delete() {
    const std::vector<intptr_t> records = SelectedRecordsLastFirst(*host(), kList);
    if (records.empty() ||
        !ConfirmDelete("Are you sure you want to delete Property?",
                       "Are you sure you want to delete Properties?", "Warning")) {
        return;
    }
    for (intptr_t data : records) {
        Property* p = reinterpret_cast<Property*>(data);
        const std::string shown = p->DisplayName();
        if (shown == kAngle) {
            Refuse("Can't delete Angle!", "Warning");
            continue;
        }
        if (shown == kDimensionless) {
            Refuse("Can't delete Dimensionless!", "Warning");
            continue;
        }
        if (p == property) property = nullptr;
        if (remembered) remembered->Forget(p);
        // Every entry standing for it goes, so no entry is left holding a freed record.
        RemoveRecordEntries(*host(), kList, data);
        Database().DeleteProperty(p);
    }
    Update();
    modified = true;
}

void EditPropertiesDialog::Rename() {
    const int index = OnlySelectedIndex();
    if (index < 0) return;
    Property* p = RecordAt<Property>(*host(), kList, index);
    if (!p) return;
    std::string entry = host()->ItemString(kList, index);
    // The record's own name is checked too: an entry added under an alias ("angle\x") stands
    // for the protected property itself.
    const std::string name = p->Name();
    const char* refusal = nullptr;
    if (entry == kAngle || name == kAngle) {
        refusal = "Can't rename Angle!";
    } else if (entry == kDimensionlessFull || name == kDimensionlessFull) {
        refusal = "Can't rename Dimensionless!";
    }
    if (refusal) {
        Refuse(refusal, "");
        return;
    }
    if (!AskName("Edit name of property ....", entry)) return;
    property = p;
    p->SetName(entry.c_str());
    ReplaceEntry(*host(), kList, index, entry);
    Update();
    modified = true;
}

}  // namespace nbx
