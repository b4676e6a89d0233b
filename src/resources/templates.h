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

// The properties database's dialogs (units_templates.cpp).
extern const DialogTemplate kTemplate131;  // Properties (Constants)
extern const DialogTemplate kTemplate147;  // Find
extern const DialogTemplate kTemplate148;  // Edit Name
extern const DialogTemplate kTemplate218;  // Units Convert
extern const DialogTemplate kTemplate219;  // Edit Constants
extern const DialogTemplate kTemplate220;  // Edit Units
extern const DialogTemplate kTemplate221;  // Edit Properties

// The Help menu's dialogs (about_templates.cpp).
extern const DialogTemplate kTemplate100;  // About
extern const DialogTemplate kTemplate105;  // splash
extern const DialogTemplate kTemplate112;  // authors
extern const DialogTemplate kTemplate113;  // maker
extern const DialogTemplate kTemplate132;  // system information

// The calculator keys' small dialogs (small_templates.cpp).
extern const DialogTemplate kTemplate101;  // ASCII converter
extern const DialogTemplate kTemplate145;  // Select Memory
extern const DialogTemplate kTemplate217;  // Financial Rates

}  // namespace nbx
