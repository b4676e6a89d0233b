/*
 * Lets the user add, delete, rename and revalue the constants of a property. Each list entry
 * carries a pointer to its Constant as data, and the handlers find the record to change through
 * it. Changes go straight to the property and set modified. Adding, deleting and renaming end with
 * Update, which brings the value box and buttons into line with the selection.
 */
#include "properties/edit_constants_dialog.h"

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
    kValue = 139,
    kUnitName = 1180,
};

}  // namespace

EditConstantsDialog::EditConstantsDialog(Window* owner, Property* p)
    : DialogBase(&kTemplate219, owner), property(p) {}

EditConstantsDialog::~EditConstantsDialog() = default;

void EditConstantsDialog::OnInitDialog() {
    hwnd->ClearItems(kList);
    // Without a property the list stays empty, Update disables the controls, and the editing
    // methods return at once.
    if (property) {
        for (int i = 0; i < property->ConstantCount(); ++i) {
            Constant* c = property->ConstantAt(i);
            hwnd->AddItem(kList, c->Name(), RecordData(c));
        }
        hwnd->SetItemText(kUnitName, property->currentUnit ? property->currentUnit->Name() : "");
    }
    Update();
    modified = false;
}

bool EditConstantsDialog::OnCommand(int id, int notification) {
    if (id == kList) {
        if (notification == kNotifyDblClick) {
            Rename();
        } else if (notification == kNotifySelChange) {
            Update();
        }
        // List notifications not handled above end here too and do not reach DialogBase.
        return true;
    }
    // A typed value is stored when the box loses focus, not at each keystroke.
    if (id == kValue && notification == kNotifyKillFocus) {
        ValueLeft();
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

void EditConstantsDialog::Update() {
    if (!property) {
        for (int id : {kValue, kAdd, kRename, kDelete}) hwnd->EnableItem(id, false);
        return;
    }
    const int selected = SelectedCount(*hwnd, kList);
    // With no single constant to show, the box displays 0 and is disabled, while Delete stays
    // available for several selected entries.
    const Constant* constant = OnlySelectedRecord<Constant>(*hwnd, kList);
    double shown = 0.0;
    if (constant) {
        // The computed constants show what they are worth at this moment.
        const double base = constant->Recall();
        shown = property->currentUnit ? property->currentUnit->FromBase(base) : base;
    }
    // Kept so that ValueLeft can tell typed text from text this method put there.
    shownValue_ = PlainNumberText(shown);
    hwnd->SetItemText(kValue, shownValue_);
    hwnd->EnableItem(kValue, constant != nullptr);
    hwnd->EnableItem(kAdd, true);
    hwnd->EnableItem(kRename, selected == 1);
    hwnd->EnableItem(kDelete, selected >= 1);
}

void EditConstantsDialog::Add() {
    if (!property) return;
    EditNameDialog name(hwnd->AsWindow());
    name.title = "Enter name of new constant....";
    if (name.DoModal() != kIdOk) return;
    Constant* constant = property->AddConstant(name.text.c_str(), 1.0);
    // The pointer must go in with the name, or the new entry could not be renamed, deleted or
    // given a value.
    hwnd->AddItem(kList, name.text, RecordData(constant));
    Update();
    modified = true;
}

void EditConstantsDialog::Delete() {
    if (!property) return;
    // Collected before the loop below, since removing entries changes the selection it would
    // otherwise be reading.
    const std::vector<intptr_t> records = SelectedRecordsLastFirst(*hwnd, kList);
    if (records.empty()) return;
    const char* question = SelectedCount(*hwnd, kList) == 1
                               ? "Are you sure you want to delete Constant?"
                               : "Are you sure you want to delete Constants?";
    // No and Cancel both leave the constants as they are.
    if (ThePlatform().MessageBox(hwnd->AsWindow(), question, "",
                                 kMbYesNoCancel | kMbIconQuestion) != kIdYes) {
        return;
    }
    for (intptr_t data : records) {
        // The entry goes before its constant, so the list does not hold a pointer to a deleted
        // record.
        RemoveRecordEntries(*hwnd, kList, data);
        property->DeleteConstant(reinterpret_cast<Constant*>(data));
    }
    Update();
    modified = true;
}

void EditConstantsDialog::Rename() {
    if (!property) return;
    const std::vector<int> selected = hwnd->SelectedIndices(kList);
    // A double-click arrives here without passing through the Rename button, so the button's
    // enabled state is not enough to ensure a single selection.
    if (selected.size() != 1) return;
    const int index = selected[0];
    Constant* constant = RecordAt<Constant>(*hwnd, kList, index);
    if (!constant) return;
    EditNameDialog dialog(hwnd->AsWindow());
    dialog.title = "Edit name of constant....";
    dialog.text = hwnd->ItemString(kList, index);
    if (dialog.DoModal() != kIdOk) return;
    constant->SetName(dialog.text.c_str());
    // The list holds its own text, so the new name has to be put there as well as in the constant.
    ReplaceEntry(*hwnd, kList, index, dialog.text);
    Update();
    modified = true;
}

void EditConstantsDialog::ValueLeft() {
    Constant* constant = property ? OnlySelectedRecord<Constant>(*hwnd, kList) : nullptr;
    if (!constant) return;
    const std::string text = hwnd->ItemText(kValue);
    // Merely passing through the box must not store anything: parsing the displayed text back
    // would overwrite the constant and mark the property modified.
    if (text == shownValue_) return;
    const double typed = ParseFieldNumber(text);
    shownValue_ = text;
    // The reverse of the conversion in Update: the box is in the current unit, the constant in the
    // base unit. Without a current unit the number is taken as typed.
    constant->SetValue(property->currentUnit ? property->currentUnit->ToBase(typed) : typed);
    modified = true;
}

}  // namespace nbx
