/*
 * Gives the dialogs of the properties database their list handling: entries carry a record's
 * address as item data, and selections are turned back into records through it. Changing or
 * removing an entry means saving the whole list, editing the copy and refilling the control, so
 * indices taken before such a change may be stale afterwards while record addresses still hold.
 * EditListDialog routes list and button notifications to the virtual Update, Add, Delete and
 * Rename of the derived dialog. Those overrides call back into the shared helpers for the
 * questions, the name prompt and the list changes.
 */
#include "dialogs/edit_list_dialog.h"

#include <algorithm>

#include "dialogs/edit_name_dialog.h"
#include "numtext/number_format.h"
#include "numtext/number_parse.h"

namespace nbx {

namespace {

constexpr size_t kMaxFieldText = 126;

struct SavedEntry {
    std::string text;
    intptr_t data;
    bool selected;
};

// Takes each entry's text, record and selection flag in list order, which is enough to rebuild the
// control after it is cleared.
std::vector<SavedEntry> SaveEntries(const DialogHost& host, int id) {
    const std::vector<int> selected = host.SelectedIndices(id);
    std::vector<SavedEntry> entries;
    const int count = host.ItemCount(id);
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        const bool isSelected = std::find(selected.begin(), selected.end(), i) != selected.end();
        entries.push_back({host.ItemString(id, i), host.ItemData(id, i), isSelected});
    }
    return entries;
}

// Refills the list and selects the entries that were selected. Entries are matched by text and
// record after all are in, since a sorted list may place each new entry anywhere.
void RestoreEntries(DialogHost& host, int id, const std::vector<SavedEntry>& entries) {
    host.ClearItems(id);
    for (const SavedEntry& e : entries) host.AddItem(id, e.text, e.data);
    std::vector<const SavedEntry*> toSelect;
    for (const SavedEntry& e : entries)
        if (e.selected) toSelect.push_back(&e);
    const int count = host.ItemCount(id);
    for (int i = 0; i < count && !toSelect.empty(); ++i) {
        const std::string text = host.ItemString(id, i);
        const intptr_t data = host.ItemData(id, i);
        auto it = std::find_if(toSelect.begin(), toSelect.end(), [&](const SavedEntry* e) {
            return e->text == text && e->data == data;
        });
        if (it == toSelect.end()) continue;
        host.SetSelected(id, i, true);
        // Each saved selection is used up by one match: of two entries with equal text and record,
        // one of them selected before, just one is selected again.
        toSelect.erase(it);
    }
}

}  // namespace

int ChooseRecord(DialogHost& host, int id, const void* record, const std::string& name) {
    const int count = host.ItemCount(id);
    // A null record goes straight to the search by name.
    if (record) {
        for (int i = 0; i < count; ++i) {
            if (host.ItemData(id, i) == reinterpret_cast<intptr_t>(record)) {
                host.SetCurrentIndex(id, i);
                return i;
            }
        }
    }
    return host.SelectString(id, name);
}

std::vector<intptr_t> SelectedRecordsLastFirst(const DialogHost& host, int id) {
    std::vector<int> selected = host.SelectedIndices(id);
    std::sort(selected.begin(), selected.end());
    std::vector<intptr_t> records;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const intptr_t data = host.ItemData(id, *it);
        // With entries 1, 3 and 4 selected, and 1 and 4 standing for one record, the result is the
        // records of 4 and 3, so a caller that deletes them frees each once. Entries without a
        // record are skipped.
        if (data != 0 && std::find(records.begin(), records.end(), data) == records.end())
            records.push_back(data);
    }
    return records;
}

int SelectedCount(const DialogHost& host, int id) {
    return static_cast<int>(host.SelectedIndices(id).size());
}

void RemoveRecordEntries(DialogHost& host, int id, intptr_t record) {
    std::vector<SavedEntry> entries = SaveEntries(host, id);
    const auto end = std::remove_if(entries.begin(), entries.end(),
                                    [&](const SavedEntry& e) { return e.data == record; });
    // When no entry carries the record, the control is left as it is, without a refill.
    if (end == entries.end()) return;
    entries.erase(end, entries.end());
    RestoreEntries(host, id, entries);
}

void ReplaceEntry(DialogHost& host, int id, int index, const std::string& text) {
    std::vector<SavedEntry> entries = SaveEntries(host, id);
    if (index < 0 || index >= static_cast<int>(entries.size())) return;
    // Clearing every flag first makes the changed entry the only selection after the refill; in a
    // sorted list its index may then differ from the one passed in.
    for (SavedEntry& e : entries) e.selected = false;
    entries[index].text = text;
    entries[index].selected = true;
    RestoreEntries(host, id, entries);
}

void AddUnitEntries(DialogHost& host, int id, const Property& property) {
    for (int i = 0; i < property.UnitCount(); ++i) {
        Unit* u = property.UnitAt(i);
        host.AddItem(id, u->Name(), RecordData(u));
    }
}

void AddConstantEntries(DialogHost& host, int id, const Property& property) {
    for (int i = 0; i < property.ConstantCount(); ++i) {
        Constant* c = property.ConstantAt(i);
        host.AddItem(id, c->Name(), RecordData(c));
    }
}

Property* FillPropertyCombo(DialogHost& host, int id, Property* property) {
    host.ClearItems(id);
    PropertyDatabase& db = Database();
    for (int i = 0; i < db.Count(); ++i) {
        Property* p = db.At(i);
        host.AddItem(id, p->DisplayName(), RecordData(p));
    }
    if (db.Count() == 0) return nullptr;
    // The placeholder is in no list: its display name finds "dimensionless\number".
    if (property) ChooseRecord(host, id, property, property->DisplayName());
    // A null property stays null here even when the combo has entries, and then nothing is chosen.
    return property;
}

bool EditListDialog::OnCommand(int id, int notification) {
    if (id == kList) {
        if (notification == kNotifyDblClick) {
            Rename();
        } else if (notification == kNotifySelChange) {
            Update();
        }
        // Every list notification is consumed here, also those that trigger nothing.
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

void EditListDialog::SelectRecordEntries(const void* record) {
    if (!record) return;
    int first = -1;
    for (int i = 0; i < host()->ItemCount(kList); ++i) {
        if (host()->ItemData(kList, i) == reinterpret_cast<intptr_t>(record)) {
            host()->SetSelected(kList, i, true);
            if (first < 0) first = i;
        }
    }
    if (first >= 0) host()->SetTopIndex(kList, first);
}

int EditListDialog::OnlySelectedIndex() const {
    const std::vector<int> selected = host()->SelectedIndices(kList);
    return selected.size() == 1 ? selected[0] : -1;
}

bool EditListDialog::ConfirmDelete(const char* one, const char* several, const char* caption) {
    // Entries are counted, not records: one record listed twice and selected in both places gets
    // the question for several.
    const char* question = SelectedCount(*host(), kList) == 1 ? one : several;
    // No and Cancel both come back as false, so the callers leave the records alone.
    return WindowSystem().MessageBox(host()->AsWindow(), question, caption,
                                     kMbYesNoCancel | kMbIconQuestion) == kIdYes;
}

void EditListDialog::Refuse(const char* text, const char* caption) {
    WindowSystem().MessageBox(host()->AsWindow(), text, caption, kMbOk | kMbIconInformation);
}

bool EditListDialog::AskName(const char* title, std::string& text) {
    EditNameDialog dialog(host()->AsWindow());
    dialog.title = title;
    dialog.text = text;
    // Anything but OK returns before text is written, so the caller's string keeps its old value.
    if (dialog.DoModal(Dialogs()) != kIdOk) return false;
    text = dialog.text;
    return true;
}

std::string PlainNumberText(double value) {
    char text[kNumberTextSize];
    FormatPlain(text, value);
    return text;
}

double ParseFieldNumber(const std::string& text) {
    // Longer input is cut before parsing, so characters after the 126th have no effect.
    const std::string field = text.substr(0, kMaxFieldText);
    return ParseNumber(field.c_str(), kDecimal, 10);
}

}  // namespace nbx
