/*
 * Fills and runs the About dialog and the three dialogs opened from its buttons. ShowAboutDialog
 * builds the dialog on the stack and blocks in DoModal; OnInitDialog then sets fonts and texts
 * through host(), and later button clicks arrive in OnCommand. Each sub-dialog runs its own modal
 * loop inside that click handler, so the About dialog resumes only when it closes. The system
 * information is gathered afresh each time its dialog opens.
 */
#include "about/about_dialog.h"

#include "about/about_ids.h"
#include "about/about_texts.h"
#include "about/system_info.h"
#include "resources/templates.h"

namespace nbx {

namespace {

// These numbers have to agree with the item ids in template 100, since texts, fonts and clicks are
// matched by id alone.
enum : int {
    kNameLine = 131,
    kVersionLine = 157,
    kPlatformLine = 1001,
    kNoticeLine = 156,
    kSecondNoticeLine = 1000,
    kMakerButton = 124,
    kAuthorsButton = 126,
    kSystemInfoButton = 153,
};

}  // namespace

// Fonts are values handed to the window system, which frees what it made of them with the
// dialog's window; nothing is left to delete when the dialog goes.

AboutDialog::AboutDialog(Window* owner) : DialogBase(&kTemplate100, owner), icon_(kProgramIcon) {}

void AboutDialog::OnInitDialog() {
    const LogFont lines = AboutFont(-12);
    const LogFont notices = AboutFont(-10);
    for (int id : {kNameLine, kVersionLine, kPlatformLine}) host()->SetItemFont(id, lines);
    for (int id : {kNoticeLine, kSecondNoticeLine}) host()->SetItemFont(id, notices);

    host()->SetItemText(kNameLine, kAboutProductName);
    host()->SetItemText(kVersionLine, std::string("Version ") + kAboutVersion);
    // The system it runs on, by that system's own name.
    host()->SetItemText(kPlatformLine,
                        "for the " + RunningSystemName(CurrentSystemFacts()) + " operating system");
    host()->SetItemText(kNoticeLine, kCopyrightNotice);
    host()->SetItemText(kSecondNoticeLine, kLicenceNotice);
    host()->SetTitle("About...");
    // The doubled icon is a window of its own placed over a placeholder item, so it needs the
    // dialog's host to exist and can't be made in the constructor.
    icon_.CreateOverItem(kDoubledIconItem, *host());
}

// Handling Close here keeps it from the base class, so the close box yields kIdOk, whereas the
// Cancel command yields kIdCancel. Other messages go on to DialogBase.
bool AboutDialog::HandleMessage(DialogMessage message, int id, int notification) {
    if (message == DialogMessage::Close) {
        EndDialogWith(kIdOk);
        return true;
    }
    return DialogBase::HandleMessage(message, id, notification);
}

// The icon object is a member and outlives the dialog's window, so its own window is released here
// rather than left to the destructor.
void AboutDialog::OnDestroy() {
    icon_.Destroy();
}

// Returns true only for a click on a known button; other notifications and ids are reported as
// unhandled.
bool AboutDialog::OnCommand(int id, int notification) {
    if (notification != kNotifyClicked) return false;
    // Without a host the sub-dialogs get a null owner instead of a dereferenced null pointer.
    Window* self = host() ? host()->AsWindow() : nullptr;
    switch (id) {
        case kIdOk:
        case kIdCancel:
            EndDialogWith(id);
            return true;
        case kMakerButton:
            // The temporary lives until the end of the full statement, thus through the whole
            // modal run.
            MakerDialog(self).DoModal();
            return true;
        case kAuthorsButton:
            AuthorsDialog(self).DoModal();
            return true;
        case kSystemInfoButton:
            SystemInfoDialog(self).DoModal();
            return true;
        default:
            return false;
    }
}

// ---------------------------------------------------------------- maker

MakerDialog::MakerDialog(Window* owner) : DialogBase(&kTemplate113, owner) {}

// This dialog has no HandleMessage of its own, so its close box follows the DialogBase behaviour.
void MakerDialog::OnInitDialog() {
    const LogFont font = AboutFont(-12);
    host()->SetItemFont(1147, font);
    host()->SetItemFont(1164, font);
    host()->SetItemText(1147, kMakerPostalAddress);
    host()->SetItemText(1164, kMakerElectronicAddress);
}

// ---------------------------------------------------------------- authors

AuthorsDialog::AuthorsDialog(Window* owner) : DialogBase(&kTemplate112, owner) {}

void AuthorsDialog::OnInitDialog() {
    const LogFont font = AboutFont(-14);
    const std::pair<int, const char*> lines[] = {
        {1148, kAuthorsLine1}, {1149, kAuthorsLine2}, {1211, kAuthorsLine3}};
    for (const auto& [id, text] : lines) {
        host()->SetItemFont(id, font);
        host()->SetItemText(id, text);
    }
}

bool AuthorsDialog::HandleMessage(DialogMessage message, int id, int notification) {
    if (message == DialogMessage::Close) {
        EndDialogWith(kIdOk);
        return true;
    }
    return DialogBase::HandleMessage(message, id, notification);
}

// ---------------------------------------------------------------- system information

SystemInfoDialog::SystemInfoDialog(Window* owner) : DialogBase(&kTemplate132, owner) {}

void SystemInfoDialog::OnInitDialog() {
    const LogFont font = AboutFont(-12);
    // Walks the template instead of listing ids, so a label added there with its own id gets the
    // font too. Labels with id -1 share that number and can't be addressed one by one, so they are
    // skipped.
    for (const ControlTemplate& c : dialogTemplate->controls) {
        if (c.kind == ControlKind::Label && c.id != -1) host()->SetItemFont(c.id, font);
    }
    // The table below holds pointers into t, which must therefore stay alive until the loop has
    // set the last text.
    const SystemInfoTexts t = FormatSystemInfo(CurrentSystemFacts());
    const std::pair<int, const std::string*> values[] = {
        {101, &t.cpuType},         {108, &t.cpuMode},     {106, &t.coprocessor},
        {102, &t.availableMemory}, {103, &t.totalMemory}, {107, &t.diskSpace},
        {109, &t.operatingSystem}};
    for (const auto& [id, text] : values) host()->SetItemText(id, *text);
}

// ---------------------------------------------------------------- command 1

bool ShowAboutDialog(Window* owner) {
    AboutDialog dialog(owner);
    // Only -1 counts as failure; ending with OK or Cancel both give true.
    return dialog.DoModal() != -1;
}

}  // namespace nbx
