/*
 * Keeps list entries and the calculator's remembered records in step with the property database
 * while dialogs edit it. Entries carry the address of their record as item data, so a record can
 * be found whatever text its entry shows. An entry is removed or replaced by saving the whole list
 * with its selection, changing the copy and refilling the list from it. The ForgetDeleted
 * functions clear remembered addresses before a record is freed, and PrepareRememberedRecords
 * repairs them before a dialog opens on them.
 */
#include "properties/edit_list_dialog.h"

#include <algorithm>

#include "app/calculator.h"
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
        // Each saved selection is used up once matched: of two identical entries with one
        // selected, only one is selected again.
        toSelect.erase(it);
    }
}

}  // namespace

// Goes by the record's address first, because several entries may show the same text. The name is
// tried only when record is null or no entry carries it, and the result is then whatever
// SelectString returns.
int ChooseRecord(DialogHost& host, int id, const void* record, const std::string& name) {
    const int count = host.ItemCount(id);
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

// Sorting and walking backwards gives the records from the bottom of the list up. Entries with
// data 0 are skipped, and a record listed twice is returned once: selected entries 1, 3 and 5
// holding P, Q and P give P, Q. A caller that deletes each returned record therefore deletes it
// once.
std::vector<intptr_t> SelectedRecordsLastFirst(const DialogHost& host, int id) {
    std::vector<int> selected = host.SelectedIndices(id);
    std::sort(selected.begin(), selected.end());
    std::vector<intptr_t> records;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const intptr_t data = host.ItemData(id, *it);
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
    if (end == entries.end()) return;
    entries.erase(end, entries.end());
    RestoreEntries(host, id, entries);
}

void ReplaceEntry(DialogHost& host, int id, int index, const std::string& text) {
    std::vector<SavedEntry> entries = SaveEntries(host, id);
    if (index < 0 || index >= static_cast<int>(entries.size())) return;
    // The old selection is dropped so that the replaced entry alone ends up selected.
    // RestoreEntries finds it by text and record, since refilling a sorted list may move it away
    // from index.
    for (SavedEntry& e : entries) e.selected = false;
    entries[index].text = text;
    entries[index].selected = true;
    RestoreEntries(host, id, entries);
}

std::string PlainNumberText(double value) {
    char text[kNumberTextSize];
    FormatPlain(text, value);
    return text;
}

double ParseFieldNumber(const std::string& text) {
    const std::string field = text.substr(0, kMaxFieldText);
    return ParseNumber(field.c_str(), kDecimal, 10);
}

// Must run while the property still exists, because it asks the property for its units.
void ForgetDeletedProperty(const Property* property) {
    Calculator* c = theCalculator;
    if (!c || !property) return;
    // The remembered unit belongs to the remembered property, but a unit of the deleted
    // property dies with it wherever it is remembered.
    if (c->currentUnit && property->UnitIndex(c->currentUnit) >= 0) c->currentUnit = nullptr;
    if (c->currentProperty == property) {
        c->currentProperty = PlaceholderProperty();
        c->currentUnit = nullptr;
    }
}

void ForgetDeletedUnit(const Unit* unit) {
    Calculator* c = theCalculator;
    if (c && unit && c->currentUnit == unit) c->currentUnit = nullptr;
}

// A remembered property that is null or no longer in the database gives way to the placeholder and
// its SI unit. The unit is tested last, against the property settled on by then, and is cleared if
// that property does not hold it; the placeholder unit is exempt.
void PrepareRememberedRecords(Calculator& c) {
    Property* placeholder = PlaceholderProperty();
    if (c.currentProperty && c.currentProperty != placeholder &&
        Database().IndexOf(c.currentProperty) < 0) {
        c.currentProperty = nullptr;
    }
    if (!c.currentProperty) {
        c.currentProperty = placeholder;
        c.currentUnit = placeholder->SIUnit();
    }
    if (c.currentUnit && c.currentUnit != PlaceholderUnit() &&
        c.currentProperty->UnitIndex(c.currentUnit) < 0) {
        c.currentUnit = nullptr;
    }
}

}  // namespace nbx
