// Menu 103, the main window's menu bar, and the items the window menu gains.
#pragma once

#include <string>
#include <vector>

#include "keys/accelerators.h"
#include "platform/platform.h"

namespace nbx {

constexpr int kMainMenuId = 103;

// A menu item's text with the command's key after a tab ("&Options...\tShift+Alt+M"), so every
// menu names the key the table gives the command; the text alone when it has none.
std::string MenuText(const char* text, int command);

// The menu bar: File, Edit, View and Help with their items and commands; View's History Tape
// carries a check mark while the panel shows, Edit's Undo and Redo are greyed at first.
const std::vector<MenuItem>& MainMenu();

// Undo, Redo (both greyed at first), Copy, Paste, a separator, Help, About..., Options...,
// History Tape (checked while the panel shows), a separator: what goes above the window menu's
// Close item.
const std::vector<MenuItem>& SystemMenuItems();

}  // namespace nbx
