/*
 * Builds the Close entry and edits menu trees in place, visiting each item before its children and
 * never stopping at a match, so duplicates of a command stay in step.
 */
#include "platform/platform.h"

namespace nbx {

MenuItem WindowCloseItem() {
    return {"C&lose", kWindowCloseCommand, true, {}};
}

void CheckMenuItems(std::vector<MenuItem>& items, int command, bool checked) {
    for (MenuItem& item : items) {
        if (item.command == command && item.checkable) item.checked = checked;
        CheckMenuItems(item.children, command, checked);
    }
}

void NameMenuItemKeys(std::vector<MenuItem>& items, int command, const std::string& key) {
    for (MenuItem& item : items) {
        if (item.command == command && item.children.empty() && !key.empty()) {
            // Without a tab, find returns npos and substr keeps the whole text: "Copy" gains a tab
            // and "Ctrl+C"; a later call replaces that key instead of appending.
            item.text = item.text.substr(0, item.text.find('\t')) + "\t" + key;
        }
        NameMenuItemKeys(item.children, command, key);
    }
}

void EnableMenuItems(std::vector<MenuItem>& items, int command, bool enabled) {
    for (MenuItem& item : items) {
        // Unlike key naming, this also matches an item that has children; those change only by
        // their own commands.
        if (item.command == command) item.enabled = enabled;
        EnableMenuItems(item.children, command, enabled);
    }
}

}  // namespace nbx
