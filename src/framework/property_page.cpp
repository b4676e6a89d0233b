/*
 * Turns the events a sheet sends to one page into calls on virtual slots. The private overloads
 * that take a DialogHost note the host, go through HandleMessage and, for Apply and KillActive,
 * translate messageResult into the answer the sheet gets. Descriptor must have run before
 * PickFont, because it supplies the window system the picker runs on.
 */
#include "framework/property_page.h"

namespace nbx {

PropertyPage::PropertyPage(const DialogTemplate* tmpl, const char* pageTitle)
    : templateId(tmpl ? tmpl->id : 0), dialogTemplate(tmpl), title(pageTitle) {}

PropertyPage::~PropertyPage() {
    host_ = nullptr;
}

SheetPage PropertyPage::Descriptor(Platform& windowSystem) {
    windowSystem_ = &windowSystem;
    return {dialogTemplate, title ? title : "", this};
}

void PropertyPage::Attach(DialogHost& page) {
    host_ = &page;
}

bool PropertyPage::HandleMessage(PageMessage message, int id, int notification) {
    switch (message) {
        case PageMessage::Destroy:
            // Answers false although OnDestroy has run; the routing below does not look at the
            // answer.
            OnDestroy();
            return false;
        case PageMessage::Command:
            return OnCommand(id, notification);
        case PageMessage::Apply:
            // Exactly 1 accepts; any other number from OnApply keeps the sheet on this page.
            messageResult = OnApply() == 1 ? kPsnRetNoError : kPsnRetInvalidNoChangePage;
            return true;
        case PageMessage::KillActive:
            OnKillActive();
            return true;
        case PageMessage::SetActive:
            // The sheet enables its Apply button whenever a page is shown.
            OnSetActive();
            return true;
    }
    return false;
}

void PropertyPage::OnDestroy() {}

bool PropertyPage::OnCommand(int, int) {
    return false;
}

int PropertyPage::OnApply() {
    return 1;
}

void PropertyPage::OnSetActive() {
    if (title && startPage) *startPage = title;
}

void PropertyPage::OnKillActive() {
    // An override refuses to let the page go by storing another value here.
    messageResult = kPsnRetNoError;
}

int PropertyPage::PickFont(LogFont& logFont, Colour& colour, unsigned flags) {
    // Kept so that a cancelled picker leaves logFont unchanged, whatever was written to it
    // meanwhile.
    const LogFont before = logFont;
    Window* owner = host_ ? host_->AsWindow() : nullptr;
    const bool withColour = (flags & kCfEffects) != 0;
    Colour chosen = colour;
    // Without kCfEffects the picker gets a null colour.
    if (windowSystem_->PickFont(owner, logFont, withColour ? &chosen : nullptr)) {
        if (withColour) colour = chosen;
        return 1;
    }
    logFont = before;
    return 0;
}

int32_t PropertyPage::ReadUnsigned(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    uint64_t value = 0;
    size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        // Checked after each digit, so value stays far below the 64-bit limit however long the
        // text is. 4294967295 passes and is capped to 2147483647 at the end, while 4294967296
        // reads as 0.
        if (value > UINT32_MAX) return 0;
    }
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // " 12 " gives 12, but "12 a" stops at the letter, short of the end, and gives 0.
    if (digits == 0 || i != text.size()) return 0;
    return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

int32_t PropertyPage::ItemUnsigned(int id) const {
    return host_ ? ReadUnsigned(host_->ItemText(id)) : 0;
}

void PropertyPage::SetItemUnsigned(int id, int64_t value) {
    // A value of -1 is shown as 4294967295, which ItemUnsigned then reads back as 2147483647.
    if (!host_) return;
    // Shown as the unsigned 32-bit number it is stored as.
    host_->SetItemText(id, std::to_string(static_cast<uint32_t>(value)));
}

// ---------------------------------------------------------------- routing

void PropertyPage::OnInit(DialogHost& page) {
    // Attach is virtual, so this is where a concrete page fills its controls.
    Attach(page);
}

bool PropertyPage::OnCommand(DialogHost& page, int id, int notification) {
    host_ = &page;
    return HandleMessage(PageMessage::Command, id, notification);
}

// The window still exists while it is destroyed; afterwards the page has none.
void PropertyPage::OnDestroy(DialogHost& page) {
    host_ = &page;
    HandleMessage(PageMessage::Destroy, 0, 0);
    host_ = nullptr;
}

int PropertyPage::OnApply(DialogHost& page) {
    host_ = &page;
    // Reset first, so that a refusal left from an earlier event does not count when an override of
    // HandleMessage sets no result.
    messageResult = kPsnRetNoError;
    HandleMessage(PageMessage::Apply, 0, 0);
    return messageResult == kPsnRetNoError ? 1 : 0;
}

void PropertyPage::OnSetActive(DialogHost& page) {
    host_ = &page;
    HandleMessage(PageMessage::SetActive, 0, 0);
}

bool PropertyPage::OnKillActive(DialogHost& page) {
    host_ = &page;
    messageResult = kPsnRetNoError;
    HandleMessage(PageMessage::KillActive, 0, 0);
    // True lets the sheet leave the page.
    return messageResult == kPsnRetNoError;
}

}  // namespace nbx
