// Dialogs on Qt: a template becomes a QDialog (or a sheet page) with Qt layouts, each control
// named by its id; the property sheet is a QDialog with tabs and OK, Cancel and Apply.
#pragma once

#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "platform/dialog.h"
#include "platform/qt/qt_platform.h"

// Puts a dialog template on screen as live Qt widgets that callers address by control id. A host
// works inside a container widget handed to it and keeps the ended flag and the result to be read
// back afterwards. The platform class is the way in for modal dialogs, modeless dialogs and
// property sheets, and it owns modeless hosts together with their widgets.
class QDialog;

namespace nbx {

class QtDialogHost : public DialogHost {
public:
    // Builds the template's controls into container (a dialog, or a page of the sheet).
    QtDialogHost(QtPlatform& platform, QWidget* container, const DialogTemplate& dialog,
                 DialogHandler& handler, QDialog* modal);
    ~QtDialogHost() override;

    Window* AsWindow() override { return window_; }
    // Rests on Item() giving null for an id that has no widget, so callers can probe an id before
    // using it.
    bool HasItem(int id) const override { return Item(id) != nullptr; }
    Rect ItemRect(int id) const override;
    void SetTitle(const std::string& text) override;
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
    void End(int result) override;

    QWidget* Item(int id) const;
    const ControlTemplate* Template(int id) const { return dialog_.Find(id); }
    bool Ended() const { return ended_; }
    // Reads kIdCancel until another result is stored, so the value alone cannot tell a cancelled
    // dialog from one still open; Ended() makes that distinction.
    int Result() const { return result_; }
    DialogHandler& Handler() { return handler_; }
    // Events of the controls, as the handler receives them.
    void Notify(int id, int code);
    void StepUpDown(int id, int step);

private:
    void Build();
    QtPlatform& platform_;
    QWidget* container_;
    // Held by reference, like the handler and the platform: all three must outlive the host. A
    // template built as a temporary would leave Template() searching a dead object.
    const DialogTemplate& dialog_;
    DialogHandler& handler_;
    QDialog* modal_;
    QtWindow* window_ = nullptr;
    std::map<int, QWidget*> items_;
    std::map<int, std::pair<int, int>> ranges_;
    bool ended_ = false;
    int result_ = kIdCancel;
    bool building_ = true;
};

class QtDialogPlatform : public DialogPlatform {
public:
    explicit QtDialogPlatform(QtPlatform& platform) : platform_(platform) {}
    ~QtDialogPlatform() override;
    int RunDialog(Window* owner, const DialogTemplate& dialog, DialogHandler& handler) override;
    DialogHost* CreateModeless(const DialogTemplate& dialog, DialogHandler& handler) override;
    void DestroyModeless(DialogHost* host) override;
    int RunPropertySheet(Window* owner, const std::string& caption, int iconId,
                         const std::vector<SheetPage>& pages, int startPage) override;

private:
    QtPlatform& platform_;
    // Members are destroyed in reverse order of declaration, so when an entry is destroyed the
    // host goes first, while the widget it was built into still exists. Swapping the two fields
    // would leave the host's destructor with a dangling container.
    struct Modeless {
        std::unique_ptr<QWidget> widget;
        std::unique_ptr<QtDialogHost> host;
    };
    std::vector<Modeless> modeless_;
};

}  // namespace nbx
