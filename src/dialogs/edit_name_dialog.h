// The small dialog that asks for a name: the caller sets the title and, optionally, the text
// to start with, runs it and on OK reads the text.
#pragma once

#include <string>

#include "framework/dialog_base.h"

namespace nbx {

class EditNameDialog : public DialogBase {
public:
    explicit EditNameDialog(Window* parent);
    ~EditNameDialog() override;

    void OnInitDialog() override;
    int OnOK() override;

    std::string title;
    // Shown when the dialog opens; on OK, what the user typed (at most 126 characters).
    std::string text;
};

}  // namespace nbx
