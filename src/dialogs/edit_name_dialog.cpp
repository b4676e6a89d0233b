/*
 * Prompts for a name by copying text into the field when the dialog opens and back out on OK.
 */
#include "dialogs/edit_name_dialog.h"

#include "resources/edit_name_ids.h"
#include "resources/templates.h"

namespace nbx {

namespace {
using namespace edit_name_ids;
constexpr size_t kMaxName = 126;
}  // namespace

EditNameDialog::EditNameDialog(Window* owner) : DialogBase(&kTemplate148, owner) {}

EditNameDialog::~EditNameDialog() = default;

void EditNameDialog::OnInitDialog() {
    host()->SetTitle(title);
    host()->SetItemText(kNameField, text);
}

int EditNameDialog::OnOK() {
    // Bytes past the first 126 are dropped before text is replaced.
    text = host()->ItemText(kNameField).substr(0, kMaxName);
    return kIdOk;
}

}  // namespace nbx
