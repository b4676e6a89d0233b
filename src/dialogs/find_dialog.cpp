/*
 * Walks the property database for names that contain a search text, ignoring letter case. OK
 * stores the text in upper case, sets the cursors back to the start and runs the first FindNext.
 * Later calls go on from the cursors and the found pointers, which together hold the place of the
 * last match. Within a property the order is its own name, its units, then its constants if they
 * are searched. After edits, DropStaleMatch has to run before the next FindNext.
 */
#include "dialogs/find_dialog.h"

#include "resources/find_dialog_ids.h"
#include "resources/templates.h"

namespace nbx {

namespace {

using namespace find_dialog_ids;
constexpr size_t kMaxSearch = 62;

// The tests use unsigned char because a plain char may be signed, and bytes from 0x80 up would
// then fail them. Example: 0xE9 becomes 0xC9, while 0xDF matches no case and comes back unchanged.
char Upper1252(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 0x20);
    // à … þ except ÷, and the three letters whose capitals sit in 0x80 … 0x9F.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char>(c - 0x20);
    switch (c) {
        case 0x9A:
            return static_cast<char>(0x8A);  // š
        case 0x9C:
            return static_cast<char>(0x8C);  // œ
        case 0x9E:
            return static_cast<char>(0x8E);  // ž
        case 0xFF:
            return static_cast<char>(0x9F);  // ÿ
        default:
            return ch;
    }
}

}  // namespace

std::string UpperCase1252(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = Upper1252(c);
    return out;
}

FindDialog::FindDialog(Window* owner)
    : DialogBase(&kTemplate147, owner), propertyCursor(Database().Count() > 0 ? 1 : 0) {}

FindDialog::~FindDialog() = default;

void FindDialog::OnInitDialog() {
    host()->SetTitle(searchConstants ? "Find Property, Units or Constant"
                                     : "Find Property or Units");
}

bool FindDialog::OnCommand(int id, int notification) {
    if (id == kIdOk && notification == kNotifyClicked) {
        searchText = UpperCase1252(host()->ItemText(kSearchField).substr(0, kMaxSearch));
        // With no last property, FindNext takes the first one as new, so it tests its name and
        // sets the unit and constant cursors for it.
        foundProperty = nullptr;
        foundUnit = nullptr;
        foundConstant = nullptr;
        unitCursor = 0;
        constantCursor = 0;
        propertyCursor = Database().Count() > 0 ? 1 : 0;
        FindNext();
        EndDialogWith(kIdOk);
        return true;
    }
    return DialogBase::OnCommand(id, notification);
}

void FindDialog::FindNext() {
    const Property* lastProperty = foundProperty;
    const Unit* lastUnit = foundUnit;
    const Constant* lastConstant = foundConstant;
    foundProperty = nullptr;
    foundUnit = nullptr;
    foundConstant = nullptr;
    auto matches = [&](const char* name) {
        return UpperCase1252(name).find(searchText) != std::string::npos;
    };

    PropertyDatabase& db = Database();
    while (propertyCursor > 0) {
        Property* p = db.At(propertyCursor - 1);
        if (!p) {
            // Deletions may have shortened the list under the cursor.
            propertyCursor = 0;
            break;
        }
        // Meeting the last property again means its name is done, and the two inner cursors still
        // mark where to go on.
        if (p != lastProperty) {
            unitCursor = p->UnitCount() > 0 ? 1 : 0;
            constantCursor = p->ConstantCount() > 0 ? 1 : 0;
            if (matches(p->Name())) {
                foundProperty = p;
                return;
            }
        }
        for (; unitCursor > 0 && unitCursor <= p->UnitCount(); ++unitCursor) {
            Unit* u = p->UnitAt(unitCursor - 1);
            // A match leaves the cursor on itself: after one on unit 2 the next call skips that
            // unit and tests unit 3.
            if (u == lastUnit) continue;
            if (matches(u->Name())) {
                foundProperty = p;
                foundUnit = u;
                return;
            }
        }
        // Zero keeps the unit loop shut when a constant match brings the next call back to this
        // property.
        unitCursor = 0;
        if (searchConstants) {
            for (; constantCursor > 0 && constantCursor <= p->ConstantCount(); ++constantCursor) {
                Constant* c = p->ConstantAt(constantCursor - 1);
                if (c == lastConstant) continue;
                if (matches(c->Name())) {
                    foundProperty = p;
                    foundConstant = c;
                    return;
                }
            }
            constantCursor = 0;
        }
        propertyCursor = propertyCursor < db.Count() ? propertyCursor + 1 : 0;
    }
}

void FindDialog::DropStaleMatch() {
    if (!foundProperty) return;
    // The property is checked first, since the unit and constant checks call through it.
    if (Database().IndexOf(foundProperty) < 0) {
        foundProperty = nullptr;
        foundUnit = nullptr;
        foundConstant = nullptr;
        return;
    }
    if (foundUnit && foundProperty->UnitIndex(foundUnit) < 0) foundUnit = nullptr;
    if (foundConstant && foundProperty->ConstantIndex(foundConstant) < 0) foundConstant = nullptr;
}

}  // namespace nbx
