/*
 * Lets the user add, delete and rename properties through a list whose entries carry the address
 * of their property. OnCommand turns clicks, double-clicks and selection changes into these
 * actions. Add and Rename leave the property they touched in the property member, and Delete sets
 * it to null when that property goes, so the opener can read the outcome after DoModal. List
 * entries and the calculator's memory hold raw addresses, so both are cleared before a property is
 * deleted.
 */
#include "properties/edit_properties_dialog.h"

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
};

// Other parts of the calculator look these up by name.
constexpr const char* kAngle = "angle";
constexpr const char* kDimensionless = "dimensionless";
// Rename compares Name() with this full form, while Delete compares DisplayName() with the short
// one above. The text itself holds a single backslash.
constexpr const char* kDimensionlessFull = "dimensionless\\number";

}  // namespace

EditPropertiesDialog::EditPropertiesDialog(Window* owner, Property* p)
    : DialogBase(&kTemplate221, owner), property(p) {}

EditPropertiesDialog::~EditPropertiesDialog() = default;

void EditPropertiesDialog::OnInitDialog() {
    hwnd->ClearItems(kList);
    PropertyDatabase& db = Database();
    for (int i = 0; i < db.Count(); ++i) {
        Property* p = db.At(i);
        hwnd->AddItem(kList, p->Name(), RecordData(p));
    }
    int first = -1;
    // The entry is looked for only after all are in, as a list that sorts would shift any position
    // found earlier.
    for (int i = 0; i < hwnd->ItemCount(kList); ++i) {
        if (property && hwnd->ItemData(kList, i) == RecordData(property)) {
            hwnd->SetSelected(kList, i, true);
            if (first < 0) first = i;
        }
    }
    if (first >= 0) hwnd->SetTopIndex(kList, first);
    // Called directly, so the buttons fit the opening selection without relying on a notification
    // from the list.
    UpdateButtons();
    modified = false;
}

bool EditPropertiesDialog::OnCommand(int id, int notification) {
    if (id == kList) {
        if (notification == kNotifyDblClick) {
            Rename();
        } else if (notification == kNotifySelChange) {
            UpdateButtons();
        }
        // Every notification from the list counts as handled, even one that needs no action, so
        // none reaches the base class.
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

void EditPropertiesDialog::UpdateButtons() {
    const int selected = SelectedCount(*hwnd, kList);
    hwnd->EnableItem(kRename, selected == 1);
    hwnd->EnableItem(kDelete, selected >= 1);
}

void EditPropertiesDialog::Add() {
    EditNameDialog name(hwnd->AsWindow());
    name.title = "Enter name of new property....";
    if (name.DoModal() != kIdOk) return;
    // A property with the same display name is reused; the list then holds it twice.
    property = Database().AddProperty(name.text.c_str());
    hwnd->AddItem(kList, name.text, RecordData(property));
    modified = true;
}

void EditPropertiesDialog::Delete() {
    // The records are collected before anything is removed, because RemoveRecordEntries refills
    // the list and positions read earlier no longer hold. A property listed twice appears here
    // once, so it is deleted once.
    const std::vector<intptr_t> records = SelectedRecordsLastFirst(*hwnd, kList);
    if (records.empty()) return;
    const char* question = SelectedCount(*hwnd, kList) == 1
                               ? "Are you sure you want to delete Property?"
                               : "Are you sure you want to delete Properties?";
    Platform& platform = ThePlatform();
    if (platform.MessageBox(hwnd->AsWindow(), question, "Warning",
                            kMbYesNoCancel | kMbIconQuestion) != kIdYes) {
        return;
    }
    for (intptr_t data : records) {
        Property* p = reinterpret_cast<Property*>(data);
        // The test uses the record's name and not the entry's text, so it holds whatever the entry
        // shows. A protected property is skipped with a message, and the rest of the selection is
        // still deleted.
        const std::string shown = p->DisplayName();
        if (shown == kAngle) {
            platform.MessageBox(hwnd->AsWindow(), "Can't delete Angle!", "Warning",
                                kMbOk | kMbIconInformation);
            continue;
        }
        if (shown == kDimensionless) {
            platform.MessageBox(hwnd->AsWindow(), "Can't delete Dimensionless!", "Warning",
                                kMbOk | kMbIconInformation);
            continue;
        }
        if (p == property) property = nullptr;
        // Must come before DeleteProperty, as it asks the property for its units.
        ForgetDeletedProperty(p);
        // Every entry standing for it goes, so no entry is left holding a freed record.
        RemoveRecordEntries(*hwnd, kList, data);
        Database().DeleteProperty(p);
    }
    UpdateButtons();
    modified = true;
}

void EditPropertiesDialog::Rename() {
    const std::vector<int> selected = hwnd->SelectedIndices(kList);
    if (selected.size() != 1) return;
    const int index = selected[0];
    Property* p = RecordAt<Property>(*hwnd, kList, index);
    if (!p) return;
    const std::string entry = hwnd->ItemString(kList, index);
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
        ThePlatform().MessageBox(hwnd->AsWindow(), refusal, "", kMbOk | kMbIconInformation);
        return;
    }
    EditNameDialog dialog(hwnd->AsWindow());
    dialog.title = "Edit name of property ....";
    dialog.text = entry;
    if (dialog.DoModal() != kIdOk) return;
    property = p;
    p->SetName(dialog.text.c_str());
    // Only the entry at index gets the new text; another entry for the same property keeps its old
    // one.
    ReplaceEntry(*hwnd, kList, index, dialog.text);
    UpdateButtons();
    modified = true;
}

}  // namespace nbx
