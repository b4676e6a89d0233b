// Dialogs without a window system: each control is data, and a test script plays the user.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/headless/headless_platform.h"

namespace nbx {

struct HeadlessControl {
    ControlTemplate tmpl;
    std::string text;
    bool checked = false;
    bool enabled = true;
    bool shown = true;
    bool focused = false;
    LogFont font;
    bool hasFont = false;
    struct Entry {
        std::string text;
        intptr_t data;
        bool selected;
    };
    std::vector<Entry> entries;
    int current = -1;
    int top = 0;
    int columnWidth = 0;
    int rangeMin = 0;
    int rangeMax = 100;
};

class HeadlessDialog : public DialogHost {
public:
    HeadlessDialog(HeadlessPlatform& platform, Window* owner, const DialogTemplate& dialog,
                   DialogHandler& handler);
    ~HeadlessDialog() override;

    Window* AsWindow() override { return window_; }
    bool HasItem(int id) const override { return Find(id) != nullptr; }
    Rect ItemRect(int id) const override;
    void SetTitle(const std::string& text) override { title = text; }
    void SetItemText(int id, const std::string& text) override;
    std::string ItemText(int id) const override;
    void CheckItem(int id, bool checked) override;
    bool IsChecked(int id) const override;
    void EnableItem(int id, bool enabled) override;
    bool IsEnabled(int id) const override;
    void ShowItem(int id, bool shown) override;
    bool IsShown(int id) const override;
    void SetFocus(int id) override;
    void SetItemFont(int id, const LogFont& font) override;
    int AddItem(int id, const std::string& text, intptr_t data) override;
    void ClearItems(int id) override;
    int ItemCount(int id) const override;
    std::string ItemString(int id, int index) const override;
    intptr_t ItemData(int id, int index) const override;
    int CurrentIndex(int id) const override;
    void SetCurrentIndex(int id, int index) override;
    int SelectString(int id, const std::string& text) override;
    void SetSelected(int id, int index, bool selected) override;
    std::vector<int> SelectedIndices(int id) const override;
    void SetTopIndex(int id, int index) override;
    void SetColumnWidth(int id, int pixels) override;
    void SetUpDownRange(int id, int minimum, int maximum) override;
    void StandInForItem(int id, Window& window) override { standIns[id] = &window; }
    void End(int result) override;

    // --- what a user does, for test scripts ---
    // Presses a button: radios and check boxes change state first, as a click would.
    void Click(int id);
    // Types into an edit (replacing its text), then leaves the field (focus lost).
    void Type(int id, const std::string& text);
    // Picks an entry of a list or combo box by index or by exact text, with its notification.
    void Choose(int id, int index);
    bool ChooseText(int id, const std::string& text);
    void DoubleClick(int id, int index);
    void Close();  // the close box or Escape

    HeadlessControl* Find(int id);
    const HeadlessControl* Find(int id) const;

    const DialogTemplate& dialog;
    DialogHandler& handler;
    std::string title;
    std::vector<HeadlessControl> controls;
    // The windows created over placeholders, by the placeholder's id.
    std::map<int, Window*> standIns;
    bool ended = false;
    int result = 0;

private:
    void Notify(int id, int code);
    HeadlessPlatform& platform_;
    Window* window_;
};

// A script step receives the dialog just opened (after OnInit) and acts as the user; when it
// returns without ending the dialog, the dialog is closed as with Escape.
using DialogScript = std::function<void(HeadlessDialog&)>;

class HeadlessSheet;
using SheetScript = std::function<void(HeadlessSheet&)>;

class HeadlessSheet {
public:
    // Shows page i (its window is created on first show): the old page is asked to let go,
    // the new one becomes active.
    bool ShowPage(int index);
    // Apply: every created page's OnApply in order; false (and that page shown) on refusal.
    bool Apply();
    void Ok();                        // Apply, and close when every page accepted
    void Cancel();                    // close without applying
    HeadlessDialog* Page(int index);  // null until the page has been shown
    int current = -1;
    bool closed = false;
    int result = 0;
    bool applyEnabled = false;
    std::string caption;
    std::vector<SheetPage> pages;
    std::vector<std::unique_ptr<HeadlessDialog>> hosts;
    HeadlessPlatform* platform = nullptr;
    Window* owner = nullptr;
};

class HeadlessDialogPlatform : public DialogPlatform {
public:
    explicit HeadlessDialogPlatform(HeadlessPlatform& platform) : platform_(platform) {}
    int RunDialog(Window* owner, const DialogTemplate& dialog, DialogHandler& handler) override;
    DialogHost* CreateModeless(const DialogTemplate& dialog, DialogHandler& handler) override;
    void DestroyModeless(DialogHost* host) override;
    int RunPropertySheet(Window* owner, const std::string& caption, int iconId,
                         const std::vector<SheetPage>& pages, int startPage) override;
    Platform& WindowSystem() override { return platform_; }

    // Scripts answer the dialogs in the order they open; with none left a dialog is closed
    // at once (as with Escape) and a sheet cancelled.
    std::deque<DialogScript> dialogScripts;
    std::deque<SheetScript> sheetScripts;
    // Every dialog that ran: its template id and title as shown.
    struct Opened {
        int templateId;
        std::string title;
    };
    std::vector<Opened> opened;
    std::vector<std::unique_ptr<HeadlessDialog>> modeless;

private:
    HeadlessPlatform& platform_;
};

}  // namespace nbx
