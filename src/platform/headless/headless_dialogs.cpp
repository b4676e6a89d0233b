/*
 * Dialog state lives in a vector of controls that Find searches by id; the setters and getters
 * used by a handler read and write that vector and stay silent, while the simulated user actions
 * change it and then notify the handler. RunDialog drives one dialog from OnInit through a queued
 * script to OnDestroy, and falls back to closing and then cancelling, so it does not wait for
 * input. A sheet holds one host per page, created when the page is first shown, and asks the
 * handlers for consent before leaving a page or closing with OK. Modal runs raise the platform's
 * modalDepth for their whole length.
 */
#include "platform/headless/headless_dialogs.h"

#include <algorithm>

#include "numtext/code_page.h"

namespace nbx {

namespace {

// ComboEdit counts as a list for its entries, although its text is its own and need not match any
// of them.
bool IsList(ControlKind k) {
    return k == ControlKind::ListBox || k == ControlKind::ComboList ||
           k == ControlKind::ComboEdit;
}

}  // namespace

// The template and handler are kept by reference, so both must outlive the dialog. Each control
// gets its own copy of its template entry.
HeadlessDialog::HeadlessDialog(HeadlessPlatform& platform, Window* owner,
                               const DialogTemplate& d, DialogHandler& h)
    : dialog(d), handler(h), title(d.title), platform_(platform) {
    window_ = platform_.CreateWindow(WindowKind::Generic, owner, d.id, {0, 0, 400, 300},
                                     kStyleVisible, d.title);
    controls.reserve(d.controls.size());
    for (const auto& t : d.controls) {
        HeadlessControl c;
        c.tmpl = t;
        // List kinds start with empty text, whatever the template gives; for other kinds a null
        // text becomes an empty string.
        if (!IsList(t.kind)) c.text = t.text ? t.text : "";
        c.enabled = (t.style & kCsDisabled) == 0;
        c.shown = (t.style & kCsHidden) == 0;
        controls.push_back(std::move(c));
    }
}

// The platform owns the window, so it is ended through Destroy rather than deleted here.
HeadlessDialog::~HeadlessDialog() {
    if (window_) window_->Destroy();
}

// The id -1 is never found, even when controls carry it, so the accessors built on Find ignore
// such controls. The pointer leads into the controls vector and lasts only while that vector is
// not resized.
HeadlessControl* HeadlessDialog::Find(int id) {
    for (auto& c : controls)
        if (c.tmpl.id == id && id != -1) return &c;
    return nullptr;
}

const HeadlessControl* HeadlessDialog::Find(int id) const {
    // Casting const away is harmless here because the other overload only searches.
    return const_cast<HeadlessDialog*>(this)->Find(id);
}

// The line is the control's position in the template, hidden controls included. The third control
// (i = 2) without a size of its own gets top 10 + 2 * 25 = 60 and the rectangle {10, 60, 110, 80}.
Rect HeadlessDialog::ItemRect(int id) const {
    // A fixed, predictable layout: one control per line.
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].tmpl.id != id) continue;
        const int top = 10 + static_cast<int>(i) * 25;
        const int w = controls[i].tmpl.width > 0 ? controls[i].tmpl.width : 100;
        const int h = controls[i].tmpl.height > 0 ? controls[i].tmpl.height : 20;
        return {10, top, 10 + w, top + h};
    }
    return {};
}

void HeadlessDialog::SetItemText(int id, const std::string& text) {
    if (auto* c = Find(id)) c->text = text;
}

// ComboList and ListBox report the current entry and fall back to the stored text when there is
// none. A ComboEdit reports its stored text, which may have been typed.
std::string HeadlessDialog::ItemText(int id) const {
    const auto* c = Find(id);
    if (!c) return "";
    if (c->tmpl.kind == ControlKind::ComboList || c->tmpl.kind == ControlKind::ListBox) {
        if (c->current >= 0 && c->current < static_cast<int>(c->entries.size()))
            return c->entries[c->current].text;
        return c->text;
    }
    return c->text;
}

void HeadlessDialog::CheckItem(int id, bool checked) {
    if (auto* c = Find(id)) c->checked = checked;
}

bool HeadlessDialog::IsChecked(int id) const {
    const auto* c = Find(id);
    return c && c->checked;
}

void HeadlessDialog::EnableItem(int id, bool enabled) {
    if (auto* c = Find(id)) c->enabled = enabled;
}

bool HeadlessDialog::IsEnabled(int id) const {
    const auto* c = Find(id);
    return c && c->enabled;
}

void HeadlessDialog::ShowItem(int id, bool shown) {
    if (auto* c = Find(id)) c->shown = shown;
}

bool HeadlessDialog::IsShown(int id) const {
    const auto* c = Find(id);
    return c && c->shown;
}

// Only the flags move; no focus notification is sent. An id that no control has leaves nothing
// focused.
void HeadlessDialog::SetFocus(int id) {
    for (auto& c : controls) c.focused = c.tmpl.id == id;
}

void HeadlessDialog::SetItemFont(int id, const LogFont& font) {
    if (auto* c = Find(id)) {
        c->font = font;
        c->hasFont = true;
    }
}

// Returns the index where the entry landed, or -1 when the id is unknown or the control holds no
// list. In a sorted list that index depends on the text, so callers must use the returned value.
int HeadlessDialog::AddItem(int id, const std::string& text, intptr_t data) {
    auto* c = Find(id);
    if (!c || !IsList(c->tmpl.kind)) return -1;
    auto at = c->entries.end();
    if (c->tmpl.style & kCsSorted) {
        // The new entry goes before the first one that sorts after it, so equal texts keep the
        // order in which they were added.
        at = std::find_if(c->entries.begin(), c->entries.end(),
                          [&](const HeadlessControl::Entry& e) {
                              return CompareNoCase(text, e.text) < 0;
                          });
    }
    // The index is taken before the insert, which invalidates the iterator.
    const int index = static_cast<int>(at - c->entries.begin());
    c->entries.insert(at, {text, data, false});
    // Keeps the same entry current. With entries a and c and c current at 1, adding b at index 1
    // moves current to 2; a current of -1 is never shifted.
    if (c->current >= index) ++c->current;
    return index;
}

void HeadlessDialog::ClearItems(int id) {
    if (auto* c = Find(id)) {
        c->entries.clear();
        c->current = -1;
        c->top = 0;
        // A ComboList's text comes from its entries and goes with them; a ComboEdit keeps what was
        // typed.
        if (c->tmpl.kind == ControlKind::ComboList) c->text.clear();
    }
}

int HeadlessDialog::ItemCount(int id) const {
    const auto* c = Find(id);
    return c ? static_cast<int>(c->entries.size()) : 0;
}

std::string HeadlessDialog::ItemString(int id, int index) const {
    const auto* c = Find(id);
    if (!c || index < 0 || index >= static_cast<int>(c->entries.size())) return "";
    return c->entries[index].text;
}

intptr_t HeadlessDialog::ItemData(int id, int index) const {
    const auto* c = Find(id);
    if (!c || index < 0 || index >= static_cast<int>(c->entries.size())) return 0;
    return c->entries[index].data;
}

int HeadlessDialog::CurrentIndex(int id) const {
    const auto* c = Find(id);
    return c ? c->current : -1;
}

// An index outside the list means no current entry. A valid one also copies the entry's text into
// the control, which is how a ComboEdit shows the pick. The handler is not told; Choose does that.
void HeadlessDialog::SetCurrentIndex(int id, int index) {
    auto* c = Find(id);
    if (!c) return;
    c->current = (index >= 0 && index < static_cast<int>(c->entries.size())) ? index : -1;
    if (c->current >= 0) c->text = c->entries[c->current].text;
}

// Takes the first entry accepted by StartsWithNoCase, unlike ChooseText, which needs the exact
// text. Without a match the current entry stays as it was.
int HeadlessDialog::SelectString(int id, const std::string& text) {
    auto* c = Find(id);
    if (!c) return -1;
    for (size_t i = 0; i < c->entries.size(); ++i) {
        if (StartsWithNoCase(c->entries[i].text, text)) {
            SetCurrentIndex(id, static_cast<int>(i));
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A negative index applies to all entries, and one past the end is ignored. These flags are
// separate from the current index.
void HeadlessDialog::SetSelected(int id, int index, bool selected) {
    auto* c = Find(id);
    if (!c) return;
    if (index < 0) {
        for (auto& e : c->entries) e.selected = selected;
        return;
    }
    if (index < static_cast<int>(c->entries.size())) c->entries[index].selected = selected;
}

std::vector<int> HeadlessDialog::SelectedIndices(int id) const {
    std::vector<int> out;
    if (const auto* c = Find(id)) {
        for (size_t i = 0; i < c->entries.size(); ++i)
            if (c->entries[i].selected) out.push_back(static_cast<int>(i));
    }
    return out;
}

void HeadlessDialog::SetTopIndex(int id, int index) {
    if (auto* c = Find(id)) c->top = index;
}

void HeadlessDialog::SetColumnWidth(int id, int pixels) {
    if (auto* c = Find(id)) c->columnWidth = pixels;
}

void HeadlessDialog::SetUpDownRange(int id, int minimum, int maximum) {
    if (auto* c = Find(id)) {
        c->rangeMin = minimum;
        c->rangeMax = maximum;
    }
}

// Only records the outcome. RunDialog looks at ended after OnInit, after the script and after
// Close, and does the teardown itself.
void HeadlessDialog::End(int r) {
    ended = true;
    result = r;
}

void HeadlessDialog::Notify(int id, int code) { handler.OnCommand(*this, id, code); }

void HeadlessDialog::Click(int id) {
    auto* c = Find(id);
    // Disabled and hidden controls swallow the click, but an id with no control still reaches the
    // handler as a command.
    if (c && (!c->enabled || !c->shown)) return;
    if (c && c->tmpl.kind == ControlKind::RadioButton) {
        // The whole group is cleared before the clicked button is set, so one radio button per
        // group stays checked. The state must be final before Notify, since the handler may read
        // it.
        for (auto& other : controls)
            if (other.tmpl.kind == ControlKind::RadioButton && other.tmpl.group == c->tmpl.group)
                other.checked = false;
        c->checked = true;
    } else if (c && c->tmpl.kind == ControlKind::CheckBox) {
        c->checked = !c->checked;
    }
    Notify(id, kNotifyClicked);
}

void HeadlessDialog::Type(int id, const std::string& text) {
    auto* c = Find(id);
    if (!c) return;
    SetFocus(id);
    c->text = text;
    // The handler sees the change while the field still has focus, and the loss of focus only
    // after the flag is cleared.
    Notify(id, kNotifyChange);
    c->focused = false;
    Notify(id, kNotifyKillFocus);
}

void HeadlessDialog::Choose(int id, int index) {
    auto* c = Find(id);
    if (!c) return;
    // In a multi-select list a plain pick replaces the earlier selection, so the other flags are
    // cleared first.
    if (c->tmpl.style & kCsMultiSelect) {
        for (auto& e : c->entries) e.selected = false;
        SetSelected(id, index, true);
    }
    SetCurrentIndex(id, index);
    Notify(id, kNotifySelChange);
}

bool HeadlessDialog::ChooseText(int id, const std::string& text) {
    auto* c = Find(id);
    if (!c) return false;
    for (size_t i = 0; i < c->entries.size(); ++i) {
        if (c->entries[i].text == text) {
            Choose(id, static_cast<int>(i));
            return true;
        }
    }
    return false;
}

void HeadlessDialog::DoubleClick(int id, int index) {
    // The selection change is reported before the double click, so the handler finds the entry
    // already current.
    Choose(id, index);
    Notify(id, kNotifyDblClick);
}

void HeadlessDialog::Close() { handler.OnClose(*this); }

// ---------------------------------------------------------------- sheet

HeadlessDialog* HeadlessSheet::Page(int index) {
    if (index < 0 || index >= static_cast<int>(hosts.size())) return nullptr;
    return hosts[index].get();
}

// The order matters: the old page may refuse through OnKillActive before anything changes, then
// the new page is created and initialised, and only then does it become current. Showing the
// current page again succeeds without calling its handler. hosts must be as long as pages, which
// RunPropertySheet sees to.
bool HeadlessSheet::ShowPage(int index) {
    if (closed || index < 0 || index >= static_cast<int>(pages.size())) return false;
    if (index == current) return true;
    if (current >= 0 && hosts[current] && !pages[current].handler->OnKillActive(*hosts[current]))
        return false;
    if (!hosts[index]) {
        hosts[index] = std::make_unique<HeadlessDialog>(*platform, owner, *pages[index].dialog,
                                                        *pages[index].handler);
        // Set before OnInit, so the handler can still replace the title.
        hosts[index]->title = pages[index].title;
        pages[index].handler->OnInit(*hosts[index]);
    }
    current = index;
    pages[index].handler->OnSetActive(*hosts[index]);
    applyEnabled = true;
    return true;
}

bool HeadlessSheet::Apply() {
    if (closed) return false;
    for (size_t i = 0; i < pages.size(); ++i) {
        // Pages never shown have no host, and their handlers are not asked.
        if (!hosts[i]) continue;
        // Only a result of 1 accepts. Pages before the refusing one have already applied their
        // changes, and nothing takes them back.
        if (pages[i].handler->OnApply(*hosts[i]) != 1) {
            ShowPage(static_cast<int>(i));
            return false;
        }
    }
    applyEnabled = false;
    return true;
}

// A refusal leaves the sheet open on whatever page Apply could show, so the script can correct it
// and try again.
void HeadlessSheet::Ok() {
    if (Apply()) {
        closed = true;
        result = 1;
    }
}

void HeadlessSheet::Cancel() {
    closed = true;
    result = 0;
}

// ---------------------------------------------------------------- platform

int HeadlessDialogPlatform::RunDialog(Window* owner, const DialogTemplate& d,
                                      DialogHandler& handler) {
    // Template id 0 stands for a dialog that cannot be opened: nothing is logged and no script is
    // used up.
    if (d.id == 0) return -1;
    auto dialog = std::make_unique<HeadlessDialog>(platform_, owner, d, handler);
    ++platform_.modalDepth;
    handler.OnInit(*dialog);
    // Logged after OnInit so that the title set there is the one recorded.
    opened.push_back({d.id, dialog->title});
    if (!dialog->ended) {
        if (!dialogScripts.empty()) {
            // The script leaves the queue before it runs, so a dialog opened from inside it takes
            // the next script.
            DialogScript script = std::move(dialogScripts.front());
            dialogScripts.pop_front();
            script(*dialog);
        }
        // The handler gets its chance to end the dialog through OnClose; if it does not, the
        // cancel result is forced.
        if (!dialog->ended) dialog->Close();
        if (!dialog->ended) dialog->End(kIdCancel);
    }
    handler.OnDestroy(*dialog);
    --platform_.modalDepth;
    return dialog->result;
}

// No script is taken and modalDepth is not raised, since the dialog stays open after the call. The
// modeless list owns it until DestroyModeless.
DialogHost* HeadlessDialogPlatform::CreateModeless(const DialogTemplate& d,
                                                   DialogHandler& handler) {
    modeless.push_back(std::make_unique<HeadlessDialog>(platform_, nullptr, d, handler));
    handler.OnInit(*modeless.back());
    opened.push_back({d.id, modeless.back()->title});
    return modeless.back().get();
}

void HeadlessDialogPlatform::DestroyModeless(DialogHost* host) {
    auto it = std::find_if(modeless.begin(), modeless.end(),
                           [&](const std::unique_ptr<HeadlessDialog>& d) { return d.get() == host; });
    // An unknown host is ignored; a known one is still alive when its handler hears OnDestroy.
    if (it == modeless.end()) return;
    (*it)->handler.OnDestroy(**it);
    modeless.erase(it);
}

int HeadlessDialogPlatform::RunPropertySheet(Window* owner, const std::string& caption, int,
                                             const std::vector<SheetPage>& pages,
                                             int startPage) {
    HeadlessSheet sheet;
    sheet.platform = &platform_;
    sheet.owner = owner;
    sheet.caption = caption;
    sheet.pages = pages;
    sheet.hosts.resize(pages.size());
    ++platform_.modalDepth;
    // The start page is forced into range: with 3 pages, 7 becomes 2. With no pages the bounds are
    // 0 and 0, and ShowPage then refuses index 0.
    sheet.ShowPage(std::clamp(startPage, 0, std::max(0, static_cast<int>(pages.size()) - 1)));
    if (!sheetScripts.empty()) {
        SheetScript script = std::move(sheetScripts.front());
        sheetScripts.pop_front();
        script(sheet);
    }
    if (!sheet.closed) sheet.Cancel();
    for (size_t i = 0; i < pages.size(); ++i)
        if (sheet.hosts[i]) pages[i].handler->OnDestroy(*sheet.hosts[i]);
    // The hosts' windows are destroyed here, while the sheet still counts as modal.
    sheet.hosts.clear();
    --platform_.modalDepth;
    return sheet.result;
}

}  // namespace nbx
