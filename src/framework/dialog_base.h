// A modal dialog built from a template and bound to one object: the dialog's events become
// virtual calls on it. Concrete dialogs are usually built on the stack, run with DoModal and
// destroyed when it returns.
#pragma once

#include "platform/dialog.h"

namespace nbx {

// The kinds of event a running dialog passes to HandleMessage.
enum class DialogMessage {
    Command,  // a control's command (OK 1 and Cancel 2 included)
    Close,    // the close box, Alt+F4, Escape
    Destroy,  // the dialog's window goes away
};

// What OnOK returns to keep the dialog open (bad input).
constexpr int kStayOpen = 4;

class DialogBase : public DialogHandler {
public:
    // A null template (or one with id 0) makes DoModal fail at once.
    DialogBase(const DialogTemplate* dialogTemplate, Window* parent);
    ~DialogBase() override;
    DialogBase(const DialogBase&) = delete;
    DialogBase& operator=(const DialogBase&) = delete;

    // Runs the dialog modally on dialogs; the value given to EndDialogWith, or -1 at once when
    // there is no template or it cannot be shown.
    int DoModal(DialogPlatform& dialogs);
    // Shows the dialog without a modal loop on dialogs (the splash), until the platform's
    // DestroyModeless; null when it cannot be shown.
    DialogHost* ShowModeless(DialogPlatform& dialogs);
    // Ends the run with result; the host becomes null and later input is ignored.
    void EndDialogWith(int result);

    // --- slots; the defaults are those of a plain dialog ---
    virtual void OnInitDialog();
    // Every event of the running dialog. Default: Command goes to OnCommand; Close calls
    // OnCancel and ends with 2; Destroy calls OnDestroy. True when handled.
    virtual bool HandleMessage(DialogMessage message, int id, int notification);
    virtual void OnDestroy();
    // Default: OK (1) runs OnOK and ends with its answer unless that is kStayOpen; Cancel
    // (2) runs OnCancel and ends with 2; anything else is not handled.
    virtual bool OnCommand(int id, int notification);
    virtual int OnOK();
    virtual void OnCancel();

    // The running dialog; null before OnInitDialog and after EndDialogWith.
    DialogHost* host() const { return host_; }
    // While DoModal or ShowModeless runs: the dialogs it runs on (for the dialogs this one opens),
    // and their window system (for message boxes and pickers).
    DialogPlatform& Dialogs() const { return *dialogs_; }
    Platform& WindowSystem() const { return dialogs_->WindowSystem(); }

    Window* parent = nullptr;
    int templateId = 0;
    const DialogTemplate* dialogTemplate = nullptr;

private:
    // The platform's events, routed to HandleMessage.
    void OnInit(DialogHost& host) final;
    bool OnCommand(DialogHost& host, int id, int notification) final;
    void OnClose(DialogHost& host) final;
    void OnDestroy(DialogHost& host) final;

    DialogHost* host_ = nullptr;
    DialogPlatform* dialogs_ = nullptr;
    bool ended_ = false;
};

}  // namespace nbx
