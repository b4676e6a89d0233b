/*
 * Lists the 256 character codes for picking one: the caller's mode and base shape each entry and
 * the column width, and the chosen row number travels back as the code.
 */
#include "dialogs/ascii_dialog.h"

#include <cstdio>

#include "numtext/number_format.h"
#include "resources/templates.h"

namespace nbx {

std::string AsciiEntry(int code, int32_t numberMode, int32_t base) {
    char value[kNumberTextSize];
    FormatNumber(value, code, numberMode, 10, 0, kNormal, base, 0);
    char entry[16];
    // The value is padded or cut to eight characters and followed by a space, nine in all, which
    // fits entry; 255 in binary, 11111111, just fills the eight.
    std::snprintf(entry, sizeof entry, "%8.8s ", value);
    std::string text(entry);
    if (code == 0) {
        text += "\\0";
    } else if (code < 32) {
        text += '^';
        // Adding 64 gives the caret character: code 1 becomes ^A and 27 becomes ^[.
        text += static_cast<char>(code + 64);
    } else {
        text += static_cast<char>(static_cast<unsigned char>(code));
    }
    return text;
}

int AsciiColumnWidth(int32_t numberMode, int32_t base) {
    if (numberMode == kBinary) return 70;
    if (numberMode == kBaseN && base < 5) return 60;
    return 50;
}

AsciiDialog::AsciiDialog(Window* parent) : DialogBase(&kTemplate101, parent) {}

// The list index equals the code, so OK reads the code straight from the selection.
void AsciiDialog::OnInitDialog() {
    host()->SetColumnWidth(kList, AsciiColumnWidth(numberMode, base));
    for (int c = 0; c < kCodeCount; ++c) host()->AddItem(kList, AsciiEntry(c, numberMode, base), 0);
}

int AsciiDialog::OnOK() {
    selection = host()->CurrentIndex(kList);
    // A row outside 0 to 255 counts as no choice, though the dialog still ends with OK.
    if (selection < -1 || selection >= kCodeCount) selection = -1;
    return kIdOk;
}

int ShowAsciiDialog(DialogPlatform& dialogs, Window* owner, int32_t numberMode, int32_t base) {
    AsciiDialog dialog(owner);
    dialog.numberMode = numberMode;
    dialog.base = base;
    if (dialog.DoModal(dialogs) != kIdOk) return -1;
    return dialog.selection;
}

}  // namespace nbx
