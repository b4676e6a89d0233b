// The dialog templates, as data. Each family of dialogs keeps its templates in its own file
// here; this header only declares them (add a line for each new template).
#pragma once

#include "platform/dialog.h"

namespace nbx {

// The options sheet's pages (options_templates.cpp).
extern const DialogTemplate kTemplate108;  // Mode
extern const DialogTemplate kTemplate149;  // Display
extern const DialogTemplate kTemplate150;  // Layout
extern const DialogTemplate kTemplate151;  // Main Keys and Function Keys
extern const DialogTemplate kTemplate222;  // Data

}  // namespace nbx
