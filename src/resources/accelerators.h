// Accelerator table 2: the keyboard's way into ExecuteCommand.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/platform.h"

namespace nbx {

// Virtual-key codes of the keys the table names (letters and digits are their ASCII codes).
enum : unsigned {
    kVkBack = 0x08,
    kVkTab = 0x09,
    kVkReturn = 0x0D,  // both Enter keys
    kVkCapital = 0x14,
    kVkEscape = 0x1B,
    kVkPageUp = 0x21,
    kVkPageDown = 0x22,
    kVkEnd = 0x23,
    kVkHome = 0x24,
    kVkUp = 0x26,
    kVkDown = 0x28,
    kVkInsert = 0x2D,
    kVkDelete = 0x2E,
    kVkApps = 0x5D,     // the context-menu key
    kVkNumpad0 = 0x60,  // Num 0 ... Num 9 are kVkNumpad0 + k
    kVkMultiply = 0x6A,
    kVkAdd = 0x6B,
    kVkSubtract = 0x6D,
    kVkDecimal = 0x6E,
    kVkDivide = 0x6F,
    kVkF1 = 0x70,  // F(1 + k) is kVkF1 + k
};

enum : uint8_t { kAccShift = 0x1, kAccControl = 0x2, kAccAlt = 0x4 };

struct Accelerator {
    enum Kind : uint8_t {
        // A key of the keyboard held with exactly the given modifiers.
        VirtualKey,
        // A typed character, whatever key and Shift or Ctrl state produced it; the Alt flag
        // decides whether it must be typed with Alt held (and only then) or without.
        Character,
    };
    Kind kind;
    uint8_t modifiers;
    uint16_t key;  // virtual-key code or Windows-1252 character
    uint16_t command;
};

// The resource's 160 entries less Alt+H, which opens the command bar's Help menu as on every
// desktop (F1 stays the help key), then Ctrl+Insert and Shift+Insert, the desktop's own copy
// and paste keys.
constexpr int kAcceleratorCount = 161;

// The table in its resource order.
std::span<const Accelerator> AcceleratorTable();

// The command for one key press, or 0 when no entry matches and the key goes on to the
// window. Virtual-key entries are tried before character entries, as a key-down comes before
// the character it types. Four entries carry ids without an operation (Esc, Ctrl+Shift+R,
// Ctrl+Enter, Ctrl+Shift+X): they translate to those ids, which ExecuteCommand does not
// handle, so the key is swallowed and nothing happens.
int TranslateKey(const KeyStroke& key);

// An entry's key as the keyboard names it: "Ctrl+Shift+C", "Num 7", "Enter", "%".
std::string KeyName(const Accelerator& entry);
// The first key of the table that gives command, as KeyName writes it; empty when none does.
// Tooltips and menus name a command's key through this, so they cannot tell another story.
std::string ShortcutText(int command);

}  // namespace nbx
