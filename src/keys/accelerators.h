// Accelerator table 2: the keyboard's way into ExecuteCommand.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/key_codes.h"

namespace nbx {

enum : uint8_t { kAccShift = 0x1, kAccControl = 0x2, kAccAlt = 0x4 };

// What Ctrl+C does: the hyperbolic cosine, as the table's Ctrl-is-hyperbolic scheme has it,
// or copy, as other desktop programs have it (the cosine then keeps Ctrl+Shift+Alt+C).
enum class CtrlCKey : uint8_t { kHyperbolicCosine, kCopy };

// What a key press is translated in: the choice of Ctrl+C, whether the display shows an
// array (the arrow keys, Tab, Home and End then move among its cells; otherwise they are left
// to the window as they always were), and whether the user's locale writes its decimal
// separator as a comma (the comma then types the decimal point; elsewhere it types nothing).
struct KeyContext {
    CtrlCKey ctrlC = CtrlCKey::kHyperbolicCosine;
    bool inArray = false;
    bool decimalComma = false;
};

// When an entry of the table applies.
enum class KeyCondition : uint8_t {
    kAlways,
    kCtrlCHyperbolic,
    kCtrlCCopies,
    kInArray,
    kDecimalComma
};

constexpr bool Holds(KeyCondition when, const KeyContext& context) {
    switch (when) {
        case KeyCondition::kCtrlCHyperbolic:
            return context.ctrlC == CtrlCKey::kHyperbolicCosine;
        case KeyCondition::kCtrlCCopies:
            return context.ctrlC == CtrlCKey::kCopy;
        case KeyCondition::kInArray:
            return context.inArray;
        case KeyCondition::kDecimalComma:
            return context.decimalComma;
        default:
            return true;
    }
}

// The switch of the history tape panel in the View menu and the window menu: a command of the
// shell's own, beyond the engine's range, so the engine never sees it.
constexpr int kCmdHistoryTape = 400;
// The expression line under the display, opened and closed as the tape's panel is.
constexpr int kCmdExpressionLine = 401;

// The shell's commands for moving the selection among the cells of an array, beyond the
// engine's range as the tape's switch is: one cell, or to the ends of the row; with Shift
// (the Extend commands) the selection grows from where it began instead.
enum : int {
    kCmdCellLeft = 410,
    kCmdCellRight,
    kCmdCellUp,
    kCmdCellDown,
    kCmdCellRowStart,
    kCmdCellRowEnd,
    kCmdCellNext,  // Tab: to the right, then on to the next row
    kCmdCellPrevious,
    kCmdExtendLeft,
    kCmdExtendRight,
    kCmdExtendUp,
    kCmdExtendDown,
    kCmdExtendRowStart,
    kCmdExtendRowEnd,
};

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
    KeyCondition when = KeyCondition::kAlways;

    constexpr bool AppliesIn(const KeyContext& context) const { return Holds(when, context); }
};

// The resource's 160 entries less Alt+H, which opens the command bar's Help menu as on every
// desktop (F1 stays the help key), then Ctrl+Insert and Shift+Insert, the desktop's own copy
// and paste keys, Ctrl+V for paste, Ctrl+C for copy when chosen, with the hyperbolic cosine
// also on Ctrl+Shift+Alt+C, Ctrl+H for the history tape, Ctrl+L for the expression line, and
// the keys that move among an array's cells: the arrows and Home and End (with Shift,
// extending the selection), Tab and Shift+Tab; the comma for the decimal point where the
// locale writes it so; and Ctrl+Z for undo, Ctrl+Shift+Z and Ctrl+Y for redo.
constexpr int kAcceleratorCount = 184;

// The table in its resource order.
std::span<const Accelerator> AcceleratorTable();

// The command for one key press, or 0 when no entry matches and the key goes on to the
// window. Virtual-key entries are tried before character entries, as a key-down comes before
// the character it types. Four entries carry ids without an operation (Esc, Ctrl+Shift+R,
// Ctrl+Enter, Ctrl+Shift+X): they translate to those ids, which ExecuteCommand does not
// handle, so the key is swallowed and nothing happens.
// Only the entries that apply in context are read.
int TranslateKey(const KeyStroke& key, const KeyContext& context = {});

// An entry's key as the keyboard names it: "Ctrl+Shift+C", "Num 7", "Enter", "%".
std::string KeyName(const Accelerator& entry);
// The first key of the table that gives command in context, as KeyName writes it, the key of
// the Ctrl+C choice (Ctrl+C once it copies) before the others; empty when none does. Tooltips and
// menus name a command's key through this, so they cannot tell another story.
std::string ShortcutText(int command, const KeyContext& context = {});

}  // namespace nbx
