// Menu 103, the main window's menu bar, and the items the window menu gains.
#pragma once

#include <vector>

#include "platform/platform.h"

namespace nbx {

constexpr int kMainMenuId = 103;

// The menu bar: File, Edit, View and Help with their items and commands.
const std::vector<MenuItem>& MainMenu();

// Copy, Paste, a separator, Help, About..., Options..., a separator: what goes above the
// window menu's Close item.
const std::vector<MenuItem>& SystemMenuItems();

}  // namespace nbx
