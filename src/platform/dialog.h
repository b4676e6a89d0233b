// Dialogs as the calculator sees them: templates as data, a host that reads and writes the
// controls of a running dialog by id, a handler that receives its events, and the property
// sheet of option pages. The Qt back-end builds real dialogs with layouts from the templates;
// the headless back-end keeps the controls as data and lets a test script answer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace nbx {

enum class ControlKind : uint8_t {
    Label,     // static text
    GroupBox,  // a frame with a caption; controls name it as their group
    PushButton,
    CheckBox,
    RadioButton,  // radios of one group box (or of the dialog) exclude each other
    Edit,         // single-line text field
    ComboList,    // drop-down list (no typing)
    ComboEdit,    // drop-down with an editable field
    ListBox,
    UpDown,       // spin arrows driving the Edit named by `buddy`
    Placeholder,  // an empty area that a self-drawn child window is created over
    Picture,      // icon or bitmap `resource`
    TextBox,      // read-only multi-line text
};

enum : unsigned {
    kCsHidden = 1u << 0,
    kCsDisabled = 1u << 1,
    kCsDefault = 1u << 2,      // the default push button
    kCsSorted = 1u << 3,       // list and combo boxes keep their entries sorted
    kCsMultiSelect = 1u << 4,  // list box with extended selection
    kCsReadOnly = 1u << 5,
    kCsNumber = 1u << 6,       // edit accepting digits only
    kCsMultiColumn = 1u << 7,  // list box laid out in columns, scrolling horizontally
    kCsNotify = 1u << 8,       // list box reports selection changes and double clicks
    kCsPassword = 1u << 9,
};

struct ControlTemplate {
    ControlKind kind = ControlKind::Label;
    int id = -1;  // -1: a static control nobody addresses
    const char* text = "";
    int group = 0;  // id of the enclosing group box; 0 for the dialog itself
    int row = 0;    // controls with the same row inside one group sit side by side
    unsigned style = 0;
    int buddy = 0;     // UpDown: the edit it drives
    int resource = 0;  // Picture: icon or bitmap id
    int width = 0;     // preferred size in pixels at the default font, 0 for natural
    int height = 0;
    // What screen readers call a control that no label in its row names (null: its own text).
    const char* name = nullptr;
};

struct DialogTemplate {
    int id = 0;
    const char* title = "";
    std::vector<ControlTemplate> controls;
    const ControlTemplate* Find(int controlId) const {
        for (const auto& c : controls)
            if (c.id == controlId) return &c;
        return nullptr;
    }
};

// Notification codes that come with a control's command.
enum : int {
    kNotifyClicked = 0,    // buttons; also OK (1) and Cancel (2)
    kNotifySelChange = 1,  // list and combo boxes
    kNotifyDblClick = 2,
    kNotifyKillFocus = 3,  // edits: the field lost the focus
    kNotifyChange = 4,     // edits: the text changed
};

// A dialog or page while its window exists.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    // The dialog's window: owner of message boxes and parent of child windows created over
    // placeholders (in the dialog's client coordinates).
    virtual Window* AsWindow() = 0;
    virtual bool HasItem(int id) const = 0;
    virtual Rect ItemRect(int id) const = 0;
    virtual void SetTitle(const std::string& text) = 0;

    virtual void SetItemText(int id, const std::string& text) = 0;
    virtual std::string ItemText(int id) const = 0;
    virtual void CheckItem(int id, bool checked) = 0;
    virtual bool IsChecked(int id) const = 0;
    virtual void EnableItem(int id, bool enabled) = 0;
    virtual bool IsEnabled(int id) const = 0;
    virtual void ShowItem(int id, bool shown) = 0;
    virtual bool IsShown(int id) const = 0;
    virtual void SetFocus(int id) = 0;
    virtual void SetItemFont(int id, const LogFont& font) = 0;

    // List and combo boxes. Indices are 0-based; -1 means none.
    virtual int AddItem(int id, const std::string& text, intptr_t data) = 0;
    virtual void ClearItems(int id) = 0;
    virtual int ItemCount(int id) const = 0;
    virtual std::string ItemString(int id, int index) const = 0;
    virtual intptr_t ItemData(int id, int index) const = 0;
    virtual int CurrentIndex(int id) const = 0;
    virtual void SetCurrentIndex(int id, int index) = 0;
    // Selects the first entry that begins with text, ignoring case; returns it or -1.
    virtual int SelectString(int id, const std::string& text) = 0;
    // Multi-selection list boxes.
    virtual void SetSelected(int id, int index, bool selected) = 0;
    virtual std::vector<int> SelectedIndices(int id) const = 0;
    virtual void SetTopIndex(int id, int index) = 0;
    virtual void SetColumnWidth(int id, int pixels) = 0;

    virtual void SetUpDownRange(int id, int minimum, int maximum) = 0;

    // window was created over placeholder id and stands for it: readers call it by the label
    // that names the placeholder, and one that takes the focus comes in the tab order where
    // the placeholder stands. Hosts with neither tab order nor readers keep nothing.
    virtual void StandInForItem(int /*id*/, Window& /*window*/) {}

    // Modal dialogs: ends the run; RunDialog returns result.
    virtual void End(int result) = 0;
};

class DialogHandler {
public:
    virtual ~DialogHandler() = default;
    // The dialog's window exists and its controls are filled from the template.
    virtual void OnInit(DialogHost&) {}
    // A control's command, OK (1) and Cancel (2) included. The close box and Escape arrive as
    // OnClose. Returns true when handled.
    virtual bool OnCommand(DialogHost&, int /*id*/, int /*notification*/) { return false; }
    virtual void OnClose(DialogHost&) {}
    virtual void OnDestroy(DialogHost&) {}
};

// One page of a property sheet. Its window is created the first time it is shown.
class PageHandler : public DialogHandler {
public:
    // OK and Apply call this for every page whose window exists; anything but 1 keeps the
    // sheet open on this page.
    virtual int OnApply(DialogHost&) { return 1; }
    virtual void OnSetActive(DialogHost&) {}
    // True lets the page be left.
    virtual bool OnKillActive(DialogHost&) { return true; }
};

// The property sheet's own buttons, OK, Cancel and Apply: their letters share each page's.
inline constexpr const char* kSheetButtonTexts[] = {"OK", "Cancel", "&Apply"};

struct SheetPage {
    const DialogTemplate* dialog = nullptr;
    std::string title;
    PageHandler* handler = nullptr;
};

class DialogPlatform {
public:
    virtual ~DialogPlatform() = default;
    // Runs a modal dialog; returns the value given to End, or -1 when it cannot be shown.
    virtual int RunDialog(Window* owner, const DialogTemplate& dialog, DialogHandler& handler) = 0;
    // A modeless dialog (the splash): shown until DestroyModeless.
    virtual DialogHost* CreateModeless(const DialogTemplate& dialog, DialogHandler& handler) = 0;
    virtual void DestroyModeless(DialogHost* host) = 0;
    // Runs the modal sheet; returns 1 when closed with OK, 0 otherwise.
    virtual int RunPropertySheet(Window* owner, const std::string& caption, int iconId,
                                 const std::vector<SheetPage>& pages, int startPage) = 0;
    // The window system the dialogs are made on: their message boxes and pickers.
    virtual Platform& WindowSystem() = 0;
};

}  // namespace nbx
