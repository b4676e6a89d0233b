// Key presses of the window system in the accelerator table's terms.
#pragma once

#include "platform/key_codes.h"

class QKeyEvent;

namespace nbx {

// The key press as the accelerator table sees it: the key's own virtual-key code (from its
// scan code where the window system gives one), the typed character and the modifiers.
KeyStroke KeyStrokeFromEvent(const QKeyEvent& event);

}  // namespace nbx
