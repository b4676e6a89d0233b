// Windows on Qt widgets: a top-level frame holding the menu bar and the client area, self-drawn
// child windows, push buttons and scroll bars.
#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

class QMenu;
class QMenuBar;
class QObject;
class QPoint;
class QTimer;

namespace nbx {

class QtPlatform;

// The items into menu, popups and separators included, each action carrying its command;
// chosen (when given) hears the command of the action triggered.
void AddMenuItems(QMenu* menu, const std::vector<MenuItem>& items,
                  const std::function<void(int)>& chosen = {});

class QtWindow : public Window {
public:
    QtWindow(WindowKind kind, QtWindow* parent, int id, const Rect& rect, unsigned style,
             const std::string& title);
    // A window for a widget the back-end made itself (a dialog or an options page): child
    // windows can be created on it; destroying it leaves the widget to its maker.
    explicit QtWindow(QWidget* existing);
    ~QtWindow() override;

    WindowKind Kind() const override { return kind_; }
    void SetHandler(WindowHandler* handler) override { handler_ = handler; }
    Window* Parent() const override { return parent_; }
    void Destroy() override;
    void Move(int x, int y, int width, int height, bool repaint) override;
    Rect ClientRect() const override;
    Rect WindowRect() const override;
    Rect NormalRect() const override;
    void Show(int showCommand) override;
    bool IsVisible() const override;
    bool IsMinimised() const override;
    void Invalidate(bool erase) override;
    void InvalidateRect(const Rect& rect, bool erase) override;
    void SetText(const std::string& text) override;
    std::string Text() const override { return text_; }
    void SetId(int id) override { id_ = id; }
    int Id() const override { return id_; }
    void SetFont(const LogFont& font) override;
    void SetBackgroundColour(Colour colour) override;
    void SetTopmost(bool topmost) override;
    void SetAccessibleText(const std::string& text) override;
    void SetAccessibleDescription(const std::string& text) override;
    void SetAccessibleRole(AccessibleRole role) override { accessibleRole_ = role; }
    void AccessibleItemsChanged() override;
    void SetFocus() override;
    bool HasFocus() const override;
    void SetScrollRange(int minimum, int maximum, bool redraw) override;
    void SetScrollPos(int position, bool redraw) override;
    int ScrollPos() const override;
    int ScrollMax() const override;
    unsigned SetTimer(unsigned id, unsigned milliseconds) override;
    void KillTimer(unsigned id) override;
    void SetMenuBar(const std::vector<MenuItem>& menu) override;
    void AttachMenuBar(bool attached) override;
    void SetMinimumClientSize(int width, int height) override;
    int TitleFrameWidth() const override;
    void AddSystemMenuItems(const std::vector<MenuItem>& items) override;
    void CheckMenuItem(int command, bool checked) override;
    void SetMenuItemKey(int command, const std::string& key) override;
    void EnableMenuItem(int command, bool enabled) override;
    void SetIcon(int iconId) override;

    // --- for the back-end ---
    WindowHandler* Handler() const { return handler_; }
    // The outer widget (top-level frame, or the control itself).
    QWidget* Widget() const { return widget_; }
    // Where children are placed and painting happens.
    QWidget* Client() const { return client_; }
    // The user or a posted close: OnClose, then the window goes.
    void RequestClose();
    // The window menu: the additions, then Close.
    void ShowWindowMenu(const QPoint& globalPosition);
    // Makes the menu bar from the pending menu.
    void BuildMenuBar();
    // Places the menu bar and the client inside a top-level frame.
    void LayoutFrame();
    // Tells the handler about a new client size once.
    void DeliverSize();
    void DeliverScroll(int action);
    void DeliverClick();
    // The accessible name and description from the text and the accessible text.
    void UpdateAccessibleText();
    AccessibleRole AccessibleRoleOf() const { return accessibleRole_; }
    const std::string& AccessibleTextOf() const { return accessibleText_; }
    const std::vector<MenuItem>& SystemMenu() const { return systemMenu_; }
    // The menu bar, made now if it was not yet needed.
    QMenuBar* MenuBarWidget();
    bool MenuBarAttached() const { return menuAttached_; }
    // A kStyleInput window: takes the focus and hears keys.
    bool TakesInput() const { return takesInput_; }
    // Expires when the window is destroyed: a queued call or a handler that may have
    // destroyed the window checks it before touching the window again.
    using Life = std::weak_ptr<QtWindow* const>;
    Life Liveness() const { return life_; }

private:
    std::shared_ptr<QtWindow* const> life_ = std::make_shared<QtWindow* const>(this);
    WindowKind kind_;
    QtWindow* parent_;
    std::vector<QtWindow*> children_;
    WindowHandler* handler_ = nullptr;
    int id_;
    std::string text_;
    std::string accessibleText_;
    // Set apart from the text once described apart.
    std::optional<std::string> accessibleDescription_;
    AccessibleRole accessibleRole_ = AccessibleRole::Pane;
    QPointer<QWidget> widget_;
    QWidget* client_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    // A detached menu bar is made when it is first attached: nothing shows it before, and the
    // main window starts without it.
    std::vector<MenuItem> pendingMenu_;
    bool menuAttached_ = false;
    std::vector<MenuItem> systemMenu_;
    std::map<unsigned, QTimer*> timers_;
    int scrollPos_ = 0;
    bool settingScroll_ = false;
    QSize deliveredSize_{-1, -1};
    bool destroying_ = false;
    bool wrapped_ = false;
    bool takesInput_ = false;
    friend class QtPlatform;
};

// The kStyleInput window whose client area is this widget, else null.
QtWindow* InputWindowOf(QWidget* widget);
// Which of the back-end's own widgets an object is: a top-level window's frame, a window's
// client area, or neither; owner (when given) hears the window, null once it went.
enum class OwnWidget { None, Frame, Client };
OwnWidget OwnWidgetKind(const QObject* object, QtWindow** owner);

}  // namespace nbx
