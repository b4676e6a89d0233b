// The ASCII converter: the 256 character codes, each written in the calculator's integer mode
// beside the character it stands for. After OK, selection names the chosen code.
#pragma once

#include <cstdint>
#include <string>

#include "framework/dialog_base.h"
#include "resources/ascii_ids.h"

namespace nbx {

class AsciiDialog : public DialogBase {
public:
    static constexpr int kList = ascii_ids::kList;
    static constexpr int kCodeCount = 256;

    explicit AsciiDialog(Window* parent);

    void OnInitDialog() override;
    int OnOK() override;

    // Set by the caller before DoModal.
    int32_t numberMode = 3;  // Hexadecimal
    // The chosen code after OK; -1 when none was selected.
    int32_t selection = -1;
    int32_t base = 10;  // radix in BaseN
};

// The list's entry for code (0 ... 255): the value right-aligned in eight characters, a space,
// then the character, control codes spelled as caret notation and NUL as "\0".
std::string AsciiEntry(int code, int32_t numberMode, int32_t base);

// The list's column width in pixels for the mode and base.
int AsciiColumnWidth(int32_t numberMode, int32_t base);

// The ASCII converter in numberMode and base. Returns the chosen code 0 ... 255, or -1 when
// cancelled or nothing was selected.
int ShowAsciiDialog(DialogPlatform& dialogs, Window* owner, int32_t numberMode, int32_t base);

}  // namespace nbx
