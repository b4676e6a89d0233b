#include "dialogs/select_memory_dialog.h"

#include "numtext/number_format.h"
#include "resources/templates.h"

namespace nbx {

SelectMemoryDialog::SelectMemoryDialog(Window* owner, const char* caption, const double* values)
    : DialogBase(&kTemplate145, owner), memories(values), title(caption ? caption : "") {}

void SelectMemoryDialog::OnInitDialog() {
    host()->SetTitle(title);
    for (int k = 0; k < kMemoryCount; ++k) {
        char text[kNumberTextSize];
        FormatPlain(text, memories ? memories[k] : 0.0);
        host()->SetItemText(kFirstField + k, text);
    }
}

// A memory button ends the dialog with its own id. The fields only show the values, so
// whatever is typed into them is never read.
bool SelectMemoryDialog::OnCommand(int id, int notification) {
    if (notification == kNotifyClicked && id >= kFirstButton && id < kFirstButton + kMemoryCount) {
        EndDialogWith(id);
        return true;
    }
    return DialogBase::OnCommand(id, notification);
}

int SelectMemoryDialog::OnOK() {
    return kFirstButton;
}

int MemoryOfResult(int result) {
    const int k = result - SelectMemoryDialog::kFirstButton;
    return k >= 0 && k < SelectMemoryDialog::kMemoryCount ? k : -1;
}

int ShowSelectMemoryDialog(DialogPlatform& dialogs, Window* owner, const char* title,
                           const double memories[10]) {
    SelectMemoryDialog dialog(owner, title, memories);
    return MemoryOfResult(dialog.DoModal(dialogs));
}

}  // namespace nbx
