// Key presses as the accelerator table and every back-end name them: the classic virtual-key
// numbering, letters and the digits of the top row as their ASCII codes. Header only, so that
// a front-end without a window system (numbrix-cli) can name keys too.
#pragma once

namespace nbx {

enum : unsigned {
    kVkBack = 0x08,
    kVkTab = 0x09,
    kVkReturn = 0x0D,  // both Enter keys
    kVkPause = 0x13,
    kVkCapital = 0x14,
    kVkEscape = 0x1B,
    kVkSpace = 0x20,
    kVkPageUp = 0x21,
    kVkPageDown = 0x22,
    kVkEnd = 0x23,
    kVkHome = 0x24,
    kVkLeft = 0x25,
    kVkUp = 0x26,
    kVkRight = 0x27,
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
    // The punctuation keys, by what they carry on a US keyboard without Shift.
    kVkOem1 = 0xBA,  // ;
    kVkOemPlus = 0xBB,
    kVkOemComma = 0xBC,
    kVkOemMinus = 0xBD,
    kVkOemPeriod = 0xBE,
    kVkOem2 = 0xBF,  // /
    kVkOem3 = 0xC0,  // `
    kVkOem4 = 0xDB,  // [
    kVkOem5 = 0xDC,  // backslash
    kVkOem6 = 0xDD,  // ]
    kVkOem7 = 0xDE,  // '
};

// One key press as the accelerator table sees it. virtualKey is the key's code above for the
// key itself whatever the layout prints on it; character is the text it typed
// (Windows-1252), 0 when none.
struct KeyStroke {
    unsigned virtualKey = 0;
    unsigned character = 0;
    bool shift = false;
    bool control = false;
    bool alt = false;
};

}  // namespace nbx
