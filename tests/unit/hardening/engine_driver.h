// Random use of a started calculator, shared by the command fuzzer and the soak test: one step
// at a time (a command, a click or drag on the display, a paste, a tick of the clock, a new
// precedence or array size as the options would set them), and the engine's invariants that
// must hold after every step.
#pragma once

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "app/calculator.h"
#include "display/display_window.h"
#include "engine/commands.h"
#include "engine/value_stack.h"
#include "keypad/keypad_window.h"
#include "platform/headless/headless_platform.h"

namespace nbx::hardening {

// Empty when the engine is sound; otherwise what broke.
inline std::string EngineFault(const Calculator& c) {
    if (!c.stack || !c.display) return "calculator without its stack or display";
    const ValueStack& s = *c.stack;
    const DisplayWindow& d = *c.display;
    if (s.depth < 0 || s.depth > kMaxStackDepth) return "depth " + std::to_string(s.depth);
    if (s.cellCount < 1) return "stack of " + std::to_string(s.cellCount) + " cells";
    if (d.data != s.levels[s.depth]) return "display not on the top level";
    if (d.cellCount != s.cellCount) {
        return "display shows " + std::to_string(d.cellCount) + " cells of " +
               std::to_string(s.cellCount);
    }
    if (strnlen(c.entry.Text(), kEntryTextSize) > static_cast<size_t>(kEntryTextMax)) {
        return "entry text past its buffer";
    }
    if (c.numberMode < 0 || c.numberMode > 8) return "number mode " + std::to_string(c.numberMode);
    if (c.precedenceMode < 0 || c.precedenceMode > 2) return "precedence out of range";
    return {};
}

// The keys a user presses most: they take the engine deep into nesting and pending operators.
inline constexpr int kCommonKeys[] = {
    '0',
    '1',
    '2',
    '3',
    '4',
    '5',
    '6',
    '7',
    '8',
    '9',
    '.',
    '+',
    '-',
    '*',
    '/',
    '=',
    '%',
    kCmdLeftParen,
    kCmdRightParen,
    kCmdLeftParen,
    kCmdRightParen,
    kCmdClearEntry,
    kCmdAllClear,
    kCmdChangeSign,
    kCmdBackspace,
    kCmdExponent,
    kCmdHexA,
    kCmdHexF,
    kCmdDigitG,
    kCmdDigitZ,
    kCmdMemoryInput,
    kCmdMemoryRecall,
    kCmdMemoryAdd,
    kCmdEnterData,
    kCmdShift,
    kCmdHyperbolic,
    kCmdPower,
    kCmdRoot,
    kCmdSquare,
    kCmdReciprocal,
    kCmdMatrixProduct,
    kCmdInvert,
    kCmdSolve,
    kCmdDeterminant,
    kCmdTranspose,
    kCmdScalarProduct,
    kCmdVectorProduct,
    kCmdIndex,
};

inline constexpr const char* kClipboardTexts[] = {
    "12.5",   "-3e300", "1e-320",   "FF",           "10:30:15.5",
    "12º30'", "abc",    "",         "1,234,567.89", "99999999999999999999999999999999999999999999",
    "-",      "0x1F",   "\x80\xff", "NaN",          "inf",
};

// Source provides uint32_t Pick(uint32_t low, uint32_t high), inclusive.
template <class Source>
void RandomStep(Source& in, Calculator& c, HeadlessPlatform& platform) {
    Window* displayWindow = c.display ? c.display->hwnd : nullptr;
    const uint32_t kind = in.Pick(0, 99);
    if (kind < 45) {
        c.ExecuteCommand(kCommonKeys[in.Pick(0, std::size(kCommonKeys) - 1)], 0);
    } else if (kind < 85) {
        c.ExecuteCommand(static_cast<int>(in.Pick(kCmdFirst, kCmdLast)), 0);
    } else if (kind < 87) {
        // Ids no key sends.
        static constexpr int kStrange[] = {0, -1, 352, 1000, 65535, 65536, -65536};
        c.ExecuteCommand(kStrange[in.Pick(0, std::size(kStrange) - 1)], 0);
    } else if (kind < 90) {
        platform.AdvanceTime(in.Pick(50, 3000));
    } else if (kind < 93) {
        if (displayWindow && displayWindow->Kind() == WindowKind::Generic) {
            auto* w = static_cast<HeadlessWindow*>(displayWindow);
            if (w->handler) {
                const int x0 = static_cast<int>(in.Pick(0, 400)) - 20;
                const int y0 = static_cast<int>(in.Pick(0, 300)) - 20;
                w->handler->OnMouseButton(MouseButton::Left, true, 0, x0, y0);
                w->handler->OnMouseButton(MouseButton::Left, false, 0,
                                          x0 + static_cast<int>(in.Pick(0, 300)) - 100,
                                          y0 + static_cast<int>(in.Pick(0, 200)) - 60);
            }
        }
    } else if (kind < 94) {
        auto* w = static_cast<HeadlessWindow*>(displayWindow);
        if (w && w->handler) {
            static constexpr int kPicks[] = {0, kCmdCopy, kCmdPaste, 1, kCmdAllClear};
            platform.popupAnswers.push_back(kPicks[in.Pick(0, std::size(kPicks) - 1)]);
            w->handler->OnMouseButton(MouseButton::Right, true, 0,
                                      static_cast<int>(in.Pick(0, 300)),
                                      static_cast<int>(in.Pick(0, 200)));
            platform.popupAnswers.clear();
        }
    } else if (kind < 96) {
        platform.clipboard = kClipboardTexts[in.Pick(0, std::size(kClipboardTexts) - 1)];
        c.ExecuteCommand(kCmdPaste, 0);
    } else if (kind < 97) {
        auto* w = static_cast<HeadlessWindow*>(displayWindow);
        if (w && w->handler) {
            const bool vertical = in.Pick(0, 1) == 1;
            Window* bar = vertical ? c.display->vScroll : c.display->hScroll;
            w->handler->OnScroll(vertical, static_cast<int>(in.Pick(0, 8)),
                                 static_cast<int>(in.Pick(0, 5000)) - 100, bar);
        }
    } else if (kind < 98) {
        if (displayWindow) (void)platform.Paint(displayWindow);
    } else if (kind < 99) {
        // What the Mode page's Apply does with a new precedence.
        c.precedenceMode = static_cast<int32_t>(in.Pick(0, 2));
    } else {
        // What the Mode page's Apply does with new array dimensions.
        int32_t dims[2] = {static_cast<int32_t>(in.Pick(1, 20)),
                           static_cast<int32_t>(in.Pick(1, 20))};
        if (c.stack->SetDimensions(dims, 2)) c.display->SetArrayDimensions(dims, 2);
        static_cast<FunctionKeypad*>(c.functionKeypad.get())
            ->SetMatrixKeys(c.stack->dims, kDimensionCount);
    }
}

// The records the headless back-end keeps of what the user was shown, which would grow
// without bound over a long run.
inline void ForgetShown(HeadlessPlatform& platform) {
    platform.boxes.clear();
    platform.beeps.clear();
    platform.popups.clear();
    platform.fileDialogs.clear();
    platform.launches.clear();
    platform.openedDocuments.clear();
}

}  // namespace nbx::hardening
