// The real window system: the platform interface on Qt 6 Widgets. Text crosses into Qt as
// UTF-8 here and nowhere else; geometry is in the records' pixels and Qt scales it for the
// screen.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"

class QMenu;
class QMenuBar;
class QPainter;
class QTimer;
class QKeyEvent;
class QLocale;

namespace nbx {

class QtPlatform;
class QtWindow;

QString ToQString(const std::string& cp1252);
std::string FromQString(const QString& text);
// The clipboard's text in the code page; spaces it has no byte for become its no-break space.
std::string ClipboardTextFromQString(QString text);
// The separators the calculator reads typed and pasted numbers with in this locale.
NumberSeparators LocaleSeparatorsOf(const QLocale& locale);
QColor ToQColor(Colour colour);
Colour FromQColor(const QColor& colour);
QFont ToQFont(const LogFont& font);
LogFont FromQFont(const QFont& font);
// The program's icons (2 and 140) and bitmaps, drawn when the desktop theme has none.
QIcon ProgramIcon();
// Gives a top-level window the program icon as its own.
void GiveProgramIcon(QWidget* window);
// The same for the windows of the start: they get the icon once the main window is on the
// screen.
void GiveProgramIconWhenShown(QWidget* window);
// The items into menu, popups and separators included, each action carrying its command;
// chosen (when given) hears the command of the action triggered.
void AddMenuItems(QMenu* menu, const std::vector<MenuItem>& items,
                  const std::function<void(int)>& chosen = {});
// After the main window's first paint (at the latest half a second into the event loop), once:
// deletes the windows of the start that went, looks for the desktop theme's own program icon,
// gives the icon to the windows waiting for it and makes it the application's.
void MainWindowOnScreen();
// Hides a top-level window at once and deletes it after the main window's first paint (from the
// event loop, once that has been): tearing a window down (its X window and the shared memory of
// its backing store) takes a millisecond that the main window's first frame need not wait for.
void DeleteOnceMainWindowOnScreen(QWidget* window);
QPixmap ProgramPixmap(int resourceId, int width, int height);

// The painter interface on a QPainter: lines without antialiasing, text in the selected
// font and colour, an optional opaque text background as the classic device context has.
class QtPainter : public Painter {
public:
    QtPainter(QPainter& painter, const Rect& paintRect);
    void FillRect(const Rect& rect, Colour colour) override;
    void SetPen(Colour colour, int width) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetFont(const LogFont& font) override;
    void SetTextColour(Colour colour) override;
    void SetTransparentText(bool transparent) override;
    int DrawText(const char* text, int length, Rect& rect, unsigned format) override;
    Point TextExtent(const char* text, int length) override;
    void SetWindowOrigin(int x, int y) override;
    Rect PaintRect() const override { return paintRect_; }
    void DrawIcon(int x, int y, int iconId, int size) override;
    void DrawBitmap(const Rect& rect, int bitmapId) override;
    Colour GetSystemColour(SystemColour which) const override;

private:
    QPainter& p_;
    Rect paintRect_;
    Point pos_;
    Colour pen_ = kBlack;
    int penWidth_ = 1;
    Colour textColour_ = kBlack;
    bool transparent_ = false;
};

// Forwards the events of the widget that stands for a window to that window.
class WindowWidget;
class DialogPlatform;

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

// Tooltips with their own delay: Qt's tooltip event is swallowed and the tip shown when the
// pointer has rested on a tool for the delay.
class QtTooltip : public QObject, public Tooltip {
public:
    QtTooltip();
    ~QtTooltip() override;
    void Activate(bool on) override;
    void SetDelay(int milliseconds) override;
    void AddTool(Window* button, const std::string& text) override;
    void UpdateTipText(Window* button, const std::string& text) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The tip of a tool whose window still exists, else null (and a dead tool is dropped).
    const QString* TipOf(QObject* widget);
    bool active_ = true;
    int delay_ = 500;
    // A tool whose window is gone is ignored (its widget may linger until deleted later).
    std::unordered_map<QObject*, std::pair<QtWindow::Life, QString>> tools_;
    QTimer* timer_;
    QPointer<QWidget> pending_;
};

class QtPlatform : public Platform {
public:
    QtPlatform();
    ~QtPlatform() override;

    Window* CreateWindow(WindowKind kind, Window* parent, int id, const Rect& rect, unsigned style,
                         const std::string& title) override;
    Tooltip* CreateTooltip(Window* owner) override;
    int MessageBox(Window* owner, const std::string& text, const std::string& caption,
                   unsigned style) override;
    void Beep(unsigned type) override;
    bool SetClipboardText(const std::string& text) override;
    bool GetClipboardText(std::string& text) override;
    SystemTime LocalTime() override;
    SystemTime UtcTime() override;
    int64_t UnixSeconds() override;
    int TrackPopupMenu(Window* owner, const std::vector<MenuItem>& items, int x, int y) override;
    bool OpenFileDialog(Window* owner, const FileDialogOptions& options,
                        std::string& path) override;
    bool SaveFileDialog(Window* owner, const FileDialogOptions& options,
                        std::string& path) override;
    bool PickFont(Window* owner, LogFont& font, Colour* colour) override;
    bool PickColour(Window* owner, Colour& colour, Colour customColours[16]) override;
    void SetWaitCursor(bool wait) override;
    bool Launch(const std::string& program, const std::vector<std::string>& args) override;
    bool OpenDocument(const std::string& path) override;
    int SystemIconSize() const override;
    Rect DesktopRect() const override;
    bool WindowPositionsKnown() const override;
    NumberSeparators LocaleSeparators() const override { return separators_; }
    int Run() override;
    void Quit(int code) override;
    void PostCommand(Window* window, int id) override;
    void PostClose(Window* window) override;
    void PostTask(std::function<void()> task) override;
    bool ModalActive() const override;
    void SetKeyTranslator(Window* mainWindow, KeyTranslator translator) override;

    // --- for the back-end ---
    // The widget a dialog owned by owner is parented to (null: none).
    QWidget* OwnerWidget(Window* owner) const;
    // Counts the modal loops the back-end runs itself (message boxes, pickers, dialogs).
    void EnterModal() { ++modalDepth_; }
    void LeaveModal() { --modalDepth_; }
    // Every key press of the application passes here first.
    bool FilterKey(QObject* target, QEvent* event);
    QtWindow* KeyWindow() const {
        const auto window = keyWindow_.lock();
        return window ? *window : nullptr;
    }

private:
    class KeyFilter;
    std::vector<std::unique_ptr<QtTooltip>> tooltips_;
    int modalDepth_ = 0;
    QtWindow::Life keyWindow_;
    KeyTranslator translator_;
    std::unique_ptr<KeyFilter> keyFilter_;
    NumberSeparators separators_;
    int waitCursors_ = 0;
    bool filterInstalled_ = false;
    bool quitRequested_ = false;
    int quitCode_ = 0;
};

// The key press as the accelerator table sees it: the key's own virtual-key code (from its
// scan code where the window system gives one), the typed character and the modifiers.
KeyStroke KeyStrokeFromEvent(const QKeyEvent& event);

// Whether a window system can be reached; when not, why (one line for the user).
bool DisplayAvailable(std::string& why);

// The program on Qt: the display check, the application object and the back-end, then run
// (the calculator's start-up and event loop); returns the exit code.
int RunQtProgram(int argc, char** argv, int (*run)(Platform& platform, DialogPlatform& dialogs));

}  // namespace nbx
