// The dialog the numbered-memory commands choose a memory with: ten buttons "0" ... "9", each
// beside a field showing that memory, and Cancel. It only chooses; the command does the rest.
#pragma once

#include <string>

#include "framework/dialog_base.h"
#include "resources/select_memory_ids.h"

namespace nbx {

class SelectMemoryDialog : public DialogBase {
public:
    static constexpr int kFirstButton = select_memory_ids::kFirstButton;
    static constexpr int kFirstField = select_memory_ids::kFirstField;
    static constexpr int kMemoryCount = select_memory_ids::kMemoryCount;

    // memories must hold ten values and outlive the dialog.
    SelectMemoryDialog(Window* owner, const char* title, const double* memories);

    void OnInitDialog() override;
    bool OnCommand(int id, int notification) override;
    // Enter that arrives as OK rather than as the default button still means "0".
    int OnOK() override;

    const double* memories = nullptr;
    std::string title;
};

// The memory that a result of SelectMemoryDialog::DoModal names, or -1 for none.
int MemoryOfResult(int result);

// The Select Memory dialog titled title, showing the ten memories. Returns the chosen memory
// 0 ... 9, or -1 when cancelled.
int ShowSelectMemoryDialog(DialogPlatform& dialogs, Window* owner, const char* title,
                           const double memories[10]);

}  // namespace nbx
