#include "framework/dialog_base.h"

namespace nbx {

DialogBase::DialogBase(const DialogTemplate* tmpl, Window* owner)
    : parent(owner), templateId(tmpl ? tmpl->id : 0), dialogTemplate(tmpl) {}

// The platform owns the dialog window and ends it before DoModal returns, so nothing is left
// to destroy here; forgetting the host keeps a late call from reaching it.
DialogBase::~DialogBase() {
    host_ = nullptr;
}

int DialogBase::DoModal(DialogPlatform& dialogs) {
    if (templateId == 0 || !dialogTemplate) return -1;
    ended_ = false;
    dialogs_ = &dialogs;
    const int result = dialogs.RunDialog(parent, *dialogTemplate, *this);
    host_ = nullptr;
    return result;
}

DialogHost* DialogBase::ShowModeless(DialogPlatform& dialogs) {
    if (templateId == 0 || !dialogTemplate) return nullptr;
    ended_ = false;
    dialogs_ = &dialogs;
    return dialogs.CreateModeless(*dialogTemplate, *this);
}

void DialogBase::EndDialogWith(int result) {
    if (host_) host_->End(result);
    host_ = nullptr;
    ended_ = true;
}

void DialogBase::OnInitDialog() {}

bool DialogBase::HandleMessage(DialogMessage message, int id, int notification) {
    switch (message) {
        case DialogMessage::Destroy:
            OnDestroy();
            return false;
        case DialogMessage::Close:
            OnCancel();
            EndDialogWith(kIdCancel);
            return true;
        case DialogMessage::Command:
            return OnCommand(id, notification);
    }
    return false;
}

void DialogBase::OnDestroy() {}

bool DialogBase::OnCommand(int id, int notification) {
    // Only a plain click of OK or Cancel counts, not another notification from the same id.
    if (notification != kNotifyClicked) return false;
    if (id == kIdOk) {
        const int r = OnOK();
        if (r == kStayOpen) return false;
        EndDialogWith(r);
        return true;
    }
    if (id == kIdCancel) {
        OnCancel();
        EndDialogWith(kIdCancel);
        return true;
    }
    return false;
}

int DialogBase::OnOK() {
    return 1;
}

void DialogBase::OnCancel() {}

// ---------------------------------------------------------------- routing

void DialogBase::OnInit(DialogHost& host) {
    host_ = &host;
    ended_ = false;
    OnInitDialog();
}

// Once the run has ended the dialog is closing: input that still arrives is dropped.
bool DialogBase::OnCommand(DialogHost& host, int id, int notification) {
    if (ended_) return false;
    host_ = &host;
    return HandleMessage(DialogMessage::Command, id, notification);
}

void DialogBase::OnClose(DialogHost& host) {
    if (ended_) return;
    host_ = &host;
    HandleMessage(DialogMessage::Close, 0, 0);
}

// The window still exists while it is destroyed, so OnDestroy may read its controls.
void DialogBase::OnDestroy(DialogHost& host) {
    host_ = &host;
    HandleMessage(DialogMessage::Destroy, 0, 0);
    host_ = nullptr;
}

}  // namespace nbx
