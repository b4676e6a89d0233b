// Find: asks for a search text and finds the next property, unit or constant whose name holds
// it. It lives inside its owner's dialog, so Find Next goes on from the last match for as long
// as the owner is open.
#pragma once

#include <string>

#include "framework/dialog_base.h"
#include "properties/property_database.h"

namespace nbx {

class FindDialog : public DialogBase {
public:
    explicit FindDialog(Window* parent = nullptr);
    ~FindDialog() override;

    void OnInitDialog() override;
    // OK reads the text and searches from the start of the database, whatever it finds.
    bool OnCommand(int id, int notification) override;

    // The next name that holds the search text, from the cursors on; records nothing once
    // the database is walked to its end.
    void FindNext();
    // After edits: a last match that is no longer in the database is forgotten, so it is
    // never compared with a record that took its place.
    void DropStaleMatch();

    std::string searchText;  // upper case, at most 62 characters
    bool searchConstants = false;
    Property* foundProperty = nullptr;
    Unit* foundUnit = nullptr;
    Constant* foundConstant = nullptr;
    // 1-based; 0 means exhausted.
    int propertyCursor;
    int unitCursor = 0;
    int constantCursor = 0;
};

// Upper case of Windows-1252 text, accented letters included.
std::string UpperCase1252(const std::string& text);

}  // namespace nbx
