/*
 * Shows one property's constants in a list, with the value of the selected one in a field,
 * expressed in the property's current unit. List entries carry pointers to the constants, so each
 * command finds its record through the selection and changes it directly. Update runs after each
 * completed Add, Delete or Rename to refresh the field and the buttons, and ValueLeft compares
 * against the text it put there to tell typing from a mere change of focus. Without a property the
 * controls are disabled and the commands return at once.
 */
#include "dialogs/edit_constants_dialog.h"

#include <string>

#include "resources/edit_constants_ids.h"
#include "resources/templates.h"

namespace nbx {

namespace {

using namespace edit_constants_ids;

}  // namespace

EditConstantsDialog::EditConstantsDialog(Window* owner, Property* p)
    : EditListDialog(&kTemplate219, owner), property(p) {}

EditConstantsDialog::~EditConstantsDialog() = default;

void EditConstantsDialog::OnInitDialog() {
    host()->ClearItems(kList);
    if (property) {
        AddConstantEntries(*host(), kList, *property);
        host()->SetItemText(kUnitName,
                            property->CurrentUnit() ? property->CurrentUnit()->Name() : "");
    }
    Update();
    modified = false;
}

bool EditConstantsDialog::OnCommand(int id, int notification) {
    // The value is stored when focus leaves the field, not at each keystroke; everything else goes
    // to the base class.
    if (id == kValue && notification == kNotifyKillFocus) {
        ValueLeft();
        return true;
    }
    return EditListDialog::OnCommand(id, notification);
}

void EditConstantsDialog::Update() {
    if (!property) {
        for (int id : {kValue, kAdd, kRename, kDelete}) host()->EnableItem(id, false);
        return;
    }
    const int selected = SelectedCount(*host(), kList);
    // Null when none or several are selected; the field then shows 0 and is disabled.
    const Constant* constant = OnlySelectedRecord<Constant>(*host(), kList);
    double shown = 0.0;
    if (constant) {
        // The computed constants show what they are worth at this moment.
        const double base = constant->Recall();
        shown = property->CurrentUnit() ? property->CurrentUnit()->FromBase(base) : base;
    }
    shownValue_ = PlainNumberText(shown);
    host()->SetItemText(kValue, shownValue_);
    host()->EnableItem(kValue, constant != nullptr);
    host()->EnableItem(kAdd, true);
    host()->EnableItem(kRename, selected == 1);
    host()->EnableItem(kDelete, selected >= 1);
}

void EditConstantsDialog::Add() {
    if (!property) return;
    std::string name;
    if (!AskName("Enter name of new constant....", name)) return;
    Constant* constant = property->AddConstant(name.c_str(), 1.0);
    host()->AddItem(kList, name, RecordData(constant));
    Update();
    modified = true;
}

void EditConstantsDialog::Delete() {
    if (!property) return;
    const std::vector<intptr_t> records = SelectedRecordsLastFirst(*host(), kList);
    if (records.empty() || !ConfirmDelete("Are you sure you want to delete Constant?",
                                          "Are you sure you want to delete Constants?", "")) {
        return;
    }
    // The loop runs over pointers, not indices, since each removal refills the list. The entries
    // go before the constant is deleted, so none is left with a freed pointer.
    for (intptr_t data : records) {
        RemoveRecordEntries(*host(), kList, data);
        property->DeleteConstant(reinterpret_cast<Constant*>(data));
    }
    Update();
    modified = true;
}

void EditConstantsDialog::Rename() {
    if (!property) return;
    const int index = OnlySelectedIndex();
    if (index < 0) return;
    Constant* constant = RecordAt<Constant>(*host(), kList, index);
    if (!constant) return;
    std::string name = host()->ItemString(kList, index);
    if (!AskName("Edit name of constant....", name)) return;
    constant->SetName(name.c_str());
    // The renamed entry becomes the only selection, so Update shows its value.
    ReplaceEntry(*host(), kList, index, name);
    Update();
    modified = true;
}

void EditConstantsDialog::ValueLeft() {
    Constant* constant = property ? OnlySelectedRecord<Constant>(*host(), kList) : nullptr;
    if (!constant) return;
    const std::string text = host()->ItemText(kValue);
    if (text == shownValue_) return;
    const double typed = ParseFieldNumber(text);
    // Remembered so that leaving the field again without typing does not parse and store the same
    // text twice.
    shownValue_ = text;
    constant->SetValue(property->CurrentUnit() ? property->CurrentUnit()->ToBase(typed) : typed);
    modified = true;
}

}  // namespace nbx
