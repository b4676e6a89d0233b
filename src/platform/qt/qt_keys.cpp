// One key press as the accelerator table sees it. The table names keys the classic way: a
// letter, a digit of the top row, F1, the numeric pad..., whatever the layout prints on the
// key, with an exact modifier state. Letters and keys that Shift does not change come from
// Qt's key code; the top row comes from the key's scan code through xkbcommon, as the symbol
// it has without Shift (so Shift+6 is the key that carries 6, whatever Shift makes of it).
#include "platform/qt/qt_keys.h"

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <QGuiApplication>
#include <QKeyEvent>

#include "numtext/code_page.h"
#include "platform/key_codes.h"

namespace nbx {

namespace {

// The X server's live keymap for the core keyboard, so the scan code of a key reads as what
// the active layout prints on it; null when not on X11 or when the server will not tell.
xkb_keymap* LiveX11Keymap(xkb_context* context) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return nullptr;
    if (!xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr)) {
        return nullptr;
    }
    const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0) return nullptr;
    return xkb_x11_keymap_new_from_device(context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
}

// The keymap the scan codes are read against: the live X one, else the one the environment
// names for xkbcommon (XKB_DEFAULT_LAYOUT ...), else its default. Built at the first key press
// rather than at start-up, once; null when no keyboard data exists.
xkb_keymap* Keymap() {
    static xkb_keymap* keymap = [] {
        xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        if (!context) return static_cast<xkb_keymap*>(nullptr);
        xkb_keymap* map = LiveX11Keymap(context);
        if (!map) map = xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
        xkb_context_unref(context);
        return map;
    }();
    return keymap;
}

// The symbol the key carries without any modifier.
xkb_keysym_t UnshiftedSymbol(quint32 scanCode) {
    xkb_keymap* keymap = Keymap();
    if (!keymap || scanCode == 0) return XKB_KEY_NoSymbol;
    const xkb_keycode_t code = scanCode;
    if (code < xkb_keymap_min_keycode(keymap) || code > xkb_keymap_max_keycode(keymap)) {
        return XKB_KEY_NoSymbol;
    }
    const xkb_keysym_t* symbols = nullptr;
    if (xkb_keymap_key_get_syms_by_level(keymap, code, 0, 0, &symbols) < 1 || !symbols) {
        return XKB_KEY_NoSymbol;
    }
    return symbols[0];
}

unsigned FromSymbol(xkb_keysym_t symbol) {
    if (symbol >= XKB_KEY_0 && symbol <= XKB_KEY_9) return '0' + (symbol - XKB_KEY_0);
    if (symbol >= XKB_KEY_a && symbol <= XKB_KEY_z) return 'A' + (symbol - XKB_KEY_a);
    switch (symbol) {
        case XKB_KEY_semicolon:
            return kVkOem1;
        case XKB_KEY_equal:
            return kVkOemPlus;
        case XKB_KEY_comma:
            return kVkOemComma;
        case XKB_KEY_minus:
            return kVkOemMinus;
        case XKB_KEY_period:
            return kVkOemPeriod;
        case XKB_KEY_slash:
            return kVkOem2;
        case XKB_KEY_grave:
            return kVkOem3;
        case XKB_KEY_bracketleft:
            return kVkOem4;
        case XKB_KEY_backslash:
            return kVkOem5;
        case XKB_KEY_bracketright:
            return kVkOem6;
        case XKB_KEY_apostrophe:
            return kVkOem7;
        default:
            return 0;
    }
}

// Without a scan code (synthetic events) the top row is read as the US layout prints it; a
// symbol that layout types with Shift names its digit key only when Shift is held.
unsigned FromQtSymbolKey(int key, bool shift) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    if (shift) {
        switch (key) {
            case Qt::Key_ParenRight:
                return '0';
            case Qt::Key_Exclam:
                return '1';
            case Qt::Key_At:
                return '2';
            case Qt::Key_NumberSign:
                return '3';
            case Qt::Key_Dollar:
                return '4';
            case Qt::Key_Percent:
                return '5';
            case Qt::Key_AsciiCircum:
                return '6';
            case Qt::Key_Ampersand:
                return '7';
            case Qt::Key_Asterisk:
                return '8';
            case Qt::Key_ParenLeft:
                return '9';
            default:
                break;
        }
    }
    switch (key) {
        case Qt::Key_Semicolon:
        case Qt::Key_Colon:
            return kVkOem1;
        case Qt::Key_Equal:
        case Qt::Key_Plus:
            return kVkOemPlus;
        case Qt::Key_Comma:
        case Qt::Key_Less:
            return kVkOemComma;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            return kVkOemMinus;
        case Qt::Key_Period:
        case Qt::Key_Greater:
            return kVkOemPeriod;
        case Qt::Key_Slash:
        case Qt::Key_Question:
            return kVkOem2;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde:
            return kVkOem3;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft:
            return kVkOem4;
        case Qt::Key_Backslash:
        case Qt::Key_Bar:
            return kVkOem5;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight:
            return kVkOem6;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl:
            return kVkOem7;
        default:
            return 0;
    }
}

unsigned NumericPadKey(int key) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return kVkNumpad0 + (key - Qt::Key_0);
    switch (key) {
        case Qt::Key_Asterisk:
            return kVkMultiply;
        case Qt::Key_Plus:
            return kVkAdd;
        case Qt::Key_Minus:
            return kVkSubtract;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return kVkDecimal;
        case Qt::Key_Slash:
            return kVkDivide;
        case Qt::Key_Enter:
            return kVkReturn;
        default:
            return 0;
    }
}

// Keys that Shift does not change.
unsigned FixedKey(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return kVkF1 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace:
            return kVkBack;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return kVkTab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kVkReturn;
        case Qt::Key_Pause:
            return kVkPause;
        case Qt::Key_CapsLock:
            return kVkCapital;
        case Qt::Key_Escape:
            return kVkEscape;
        case Qt::Key_Space:
            return kVkSpace;
        case Qt::Key_PageUp:
            return kVkPageUp;
        case Qt::Key_PageDown:
            return kVkPageDown;
        case Qt::Key_End:
            return kVkEnd;
        case Qt::Key_Home:
            return kVkHome;
        case Qt::Key_Left:
            return kVkLeft;
        case Qt::Key_Up:
            return kVkUp;
        case Qt::Key_Right:
            return kVkRight;
        case Qt::Key_Down:
            return kVkDown;
        case Qt::Key_Insert:
            return kVkInsert;
        case Qt::Key_Delete:
            return kVkDelete;
        case Qt::Key_Menu:
            return kVkApps;
        default:
            return 0;
    }
}

}  // namespace

KeyStroke KeyStrokeFromEvent(const QKeyEvent& event) {
    KeyStroke stroke;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    stroke.shift = modifiers.testFlag(Qt::ShiftModifier);
    stroke.control = modifiers.testFlag(Qt::ControlModifier);
    stroke.alt = modifiers.testFlag(Qt::AltModifier);

    const int key = event.key();
    if (modifiers.testFlag(Qt::KeypadModifier)) stroke.virtualKey = NumericPadKey(key);
    if (stroke.virtualKey == 0) stroke.virtualKey = FixedKey(key);
    if (stroke.virtualKey == 0) {
        stroke.virtualKey = FromSymbol(UnshiftedSymbol(event.nativeScanCode()));
        if (stroke.virtualKey == 0 && event.nativeScanCode() == 0) {
            stroke.virtualKey = FromQtSymbolKey(key, stroke.shift);
        }
    }

    const QString text = event.text();
    if (text.size() == 1) {
        const int byte = CodePointToCp1252(text.at(0).unicode());
        if (byte > 0) stroke.character = static_cast<unsigned>(byte);
    }
    return stroke;
}

}  // namespace nbx
