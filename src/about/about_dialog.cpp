/*
 * Fills and runs the About dialog and the three dialogs opened from its buttons. ShowAboutDialog
 * keeps the dialog object on the stack for the whole modal run; the layout comes from a numbered
 * template, and OnInitDialog then sets fonts and texts by item id. A button click reaches
 * OnCommand, which runs a sub-dialog modally over the About window and returns once it has ended.
 * System facts are read afresh at each opening, so nothing is shared between runs.
 */
#include "about/about_dialog.h"

#include "about/about_texts.h"
#include "about/system_info.h"
#include "resources/about_ids.h"
#include "resources/authors_ids.h"
#include "resources/help_art.h"
#include "resources/maker_ids.h"
#include "resources/system_info_ids.h"
#include "resources/templates.h"

namespace nbx {

using namespace about_ids;

// Fonts are values handed to the window system, which frees what it made of them with the
// dialog's window; nothing is left to delete when the dialog goes.

AboutDialog::AboutDialog(Window* owner) : DialogBase(&kTemplate100, owner), icon_(kProgramIcon) {}

void AboutDialog::OnInitDialog() {
    const LogFont lines = AboutFont(-12);
    const LogFont notices = AboutFont(-10);
    for (int id : {kNameLine, kVersionLine, kPlatformLine}) host()->SetItemFont(id, lines);
    for (int id : {kNoticeLine, kSecondNoticeLine}) host()->SetItemFont(id, notices);

    host()->SetItemText(kNameLine, kAboutProductName);
    // The std::string wrapper is needed: two plain character pointers cannot be joined with +.
    host()->SetItemText(kVersionLine, std::string("Version ") + kAboutVersion);
    // The system it runs on, by that system's own name.
    host()->SetItemText(kPlatformLine,
                        "for the " + RunningSystemName(CurrentSystemFacts()) + " operating system");
    host()->SetItemText(kNoticeLine, kCopyrightNotice);
    host()->SetItemText(kSecondNoticeLine, kLicenceNotice);
    host()->SetTitle("About...");
    // The icon is a separate child window placed over the placeholder item, so it needs the host
    // and its controls to exist already. OnDestroy takes it down again.
    icon_.CreateOverItem(WindowSystem(), kDoubledIconItem, *host());
}

// Handled ahead of the base class so that the close box gives kIdOk, whereas the Cancel command
// gives kIdCancel through OnCommand. Other messages go on to DialogBase.
bool AboutDialog::HandleMessage(DialogMessage message, int id, int notification) {
    if (message == DialogMessage::Close) {
        EndDialogWith(kIdOk);
        return true;
    }
    return DialogBase::HandleMessage(message, id, notification);
}

// Ends the icon's window along with the dialog's; the icon_ member itself lives until the
// AboutDialog object goes.
void AboutDialog::OnDestroy() {
    icon_.Destroy();
}

// True means the command was dealt with. Notifications other than a click, and unknown ids, return
// false and change nothing.
bool AboutDialog::OnCommand(int id, int notification) {
    if (notification != kNotifyClicked) return false;
    Window* self = host() ? host()->AsWindow() : nullptr;
    switch (id) {
        case kIdOk:
        case kIdCancel:
            EndDialogWith(id);
            return true;
        case kMakerButton:
            // The temporary dialog lives until the end of this statement, hence through the whole
            // modal run. Its result is dropped, so the About dialog stays open whichever way the
            // sub-dialog ends.
            MakerDialog(self).DoModal(Dialogs());
            return true;
        case kAuthorsButton:
            AuthorsDialog(self).DoModal(Dialogs());
            return true;
        case kSystemInfoButton:
            SystemInfoDialog(self).DoModal(Dialogs());
            return true;
        default:
            return false;
    }
}

// ---------------------------------------------------------------- maker

MakerDialog::MakerDialog(Window* owner) : DialogBase(&kTemplate113, owner) {}

void MakerDialog::OnInitDialog() {
    const LogFont font = AboutFont(-12);
    host()->SetItemFont(maker_ids::kPostalAddress, font);
    host()->SetItemFont(maker_ids::kElectronicAddress, font);
    host()->SetItemText(maker_ids::kPostalAddress, kMakerPostalAddress);
    host()->SetItemText(maker_ids::kElectronicAddress, kMakerElectronicAddress);
}

// ---------------------------------------------------------------- authors

AuthorsDialog::AuthorsDialog(Window* owner) : DialogBase(&kTemplate112, owner) {}

void AuthorsDialog::OnInitDialog() {
    const LogFont font = AboutFont(-14);
    // Each row ties an item to its text, so a further line needs only a row here and an item in
    // the template.
    const std::pair<int, const char*> lines[] = {{authors_ids::kLine1, kAuthorsLine1},
                                                 {authors_ids::kLine2, kAuthorsLine2},
                                                 {authors_ids::kLine3, kAuthorsLine3}};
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
    for (const ControlTemplate& c : dialogTemplate->controls) {
        // Items are found by id, so labels numbered -1 cannot be addressed singly and keep the
        // template's font.
        if (c.kind == ControlKind::Label && c.id != -1) host()->SetItemFont(c.id, font);
    }
    // The table below holds pointers into t, so t must outlive the loop that uses them. The facts
    // are taken once, and the figures do not change while the dialog is open.
    const SystemInfoTexts t = FormatSystemInfo(CurrentSystemFacts());
    const std::pair<int, const std::string*> values[] = {
        {system_info_ids::kCpuType, &t.cpuType},
        {system_info_ids::kCpuMode, &t.cpuMode},
        {system_info_ids::kCoprocessor, &t.coprocessor},
        {system_info_ids::kAvailableMemory, &t.availableMemory},
        {system_info_ids::kTotalMemory, &t.totalMemory},
        {system_info_ids::kDiskSpace, &t.diskSpace},
        {system_info_ids::kOperatingSystem, &t.operatingSystem}};
    for (const auto& [id, text] : values) host()->SetItemText(id, *text);
}

// ---------------------------------------------------------------- command 1

bool ShowAboutDialog(DialogPlatform& dialogs, Window* owner) {
    // Only -1 from DoModal counts as failure. Closing with kIdOk or kIdCancel both return true, so
    // the caller learns that the dialog was shown, not how it was closed.
    AboutDialog dialog(owner);
    return dialog.DoModal(dialogs) != -1;
}

}  // namespace nbx
