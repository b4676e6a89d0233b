// What the dialogs of the properties database share: list and combo entries that carry record
// pointers, the plain number text of their fields, and the notices that keep the calculator
// from holding on to records the user deletes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/dialog_base.h"
#include "platform/dialog.h"
#include "properties/property_database.h"
#include "properties/remembered_records.h"
#include "resources/edit_list_ids.h"

namespace nbx {

template <class T>
intptr_t RecordData(T* record) {
    return reinterpret_cast<intptr_t>(record);
}

template <class T>
T* RecordAt(const DialogHost& host, int id, int index) {
    return reinterpret_cast<T*>(host.ItemData(id, index));
}

// The record of the combo's chosen entry; null when none is chosen.
template <class T>
T* ChosenRecord(const DialogHost& host, int id) {
    const int index = host.CurrentIndex(id);
    return index < 0 ? nullptr : RecordAt<T>(host, id, index);
}

// Chooses the combo entry that carries record; when none does, the first entry that begins
// with name, ignoring case. Choosing by record keeps the shown name and the record used
// together even when one name begins another ("m" and "mm"). Returns the entry or -1.
int ChooseRecord(DialogHost& host, int id, const void* record, const std::string& name);

// The records of the selected entries of a multi-selection list, from the last entry to the
// first, each once (a record may stand behind two entries after an Add that reused it).
std::vector<intptr_t> SelectedRecordsLastFirst(const DialogHost& host, int id);
int SelectedCount(const DialogHost& host, int id);
// The record of the only selected entry; null unless exactly one is selected.
template <class T>
T* OnlySelectedRecord(const DialogHost& host, int id) {
    const std::vector<int> selected = host.SelectedIndices(id);
    return selected.size() == 1 ? RecordAt<T>(host, id, selected[0]) : nullptr;
}

// Removes every entry that carries record; the others keep their order and selection.
void RemoveRecordEntries(DialogHost& host, int id, intptr_t record);
// Gives the entry at index a new text; it keeps its record and becomes the only selection.
void ReplaceEntry(DialogHost& host, int id, int index, const std::string& text);

// The plain format every dialog shows numbers in (Decimal, Normal, 10 digits).
std::string PlainNumberText(double value);
// A typed field, at most 126 characters, read in Decimal mode.
double ParseFieldNumber(const std::string& text);

// The list of the database's properties, units or constants, each entry under its record's
// name and carrying the record.
void AddUnitEntries(DialogHost& host, int id, const Property& property);
void AddConstantEntries(DialogHost& host, int id, const Property& property);
// Refills a combo with every property of the database under its display name and chooses
// property there. Returns the property to go on with: null when the database is empty.
Property* FillPropertyCombo(DialogHost& host, int id, Property* property);

// The frame of Edit Properties, Edit Units and Edit Constants: a multi-selection list with
// Add, Delete and Rename. Double-clicking an entry renames it; a new selection updates the
// controls.
class EditListDialog : public DialogBase {
public:
    bool OnCommand(int id, int notification) override;

    // What forgets a record before it is deleted; null when nothing is remembered.
    RememberedRecords* remembered = nullptr;

protected:
    using DialogBase::DialogBase;

    static constexpr int kList = edit_list_ids::kList;
    static constexpr int kAdd = edit_list_ids::kAdd;
    static constexpr int kDelete = edit_list_ids::kDelete;
    static constexpr int kRename = edit_list_ids::kRename;

    virtual void Update() = 0;
    virtual void Add() = 0;
    virtual void Delete() = 0;
    virtual void Rename() = 0;

    // Selects every entry that carries record and scrolls to the first; none when null.
    void SelectRecordEntries(const void* record);
    // The index of the only selected entry; -1 unless exactly one is selected.
    int OnlySelectedIndex() const;
    // Asks whether to delete the selected entries: one question for a single entry, the
    // other for several. True on Yes.
    bool ConfirmDelete(const char* one, const char* several, const char* caption);
    // Tells why an entry stays as it is.
    void Refuse(const char* text, const char* caption);
    // Asks for a name under title, starting from text; on OK text becomes what was typed.
    bool AskName(const char* title, std::string& text);
};

}  // namespace nbx
