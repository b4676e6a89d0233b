// The window system as the calculator sees it: a small typed interface with two back-ends,
// Qt (the real program) and headless (tests). Nothing outside platform/qt includes Qt.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "files/log_font.h"
#include "math/calendar_time.h"
#include "numtext/locale_number.h"
#include "platform/key_codes.h"

namespace nbx {

// 0x00BBGGRR, the byte order the settings records store.
using Colour = uint32_t;
constexpr Colour Rgb(int r, int g, int b) {
    return static_cast<Colour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(Colour c) {
    return c & 0xFF;
}
constexpr int GreenOf(Colour c) {
    return (c >> 8) & 0xFF;
}
constexpr int BlueOf(Colour c) {
    return (c >> 16) & 0xFF;
}

struct Point {
    int x = 0;
    int y = 0;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const Rect&) const = default;
};

// Text layout flags for Painter::DrawText.
enum : unsigned {
    kDtLeft = 0x0000,
    kDtCenter = 0x0001,
    kDtRight = 0x0002,
    kDtVCenter = 0x0004,
    kDtBottom = 0x0008,
    kDtSingleLine = 0x0020,
    kDtNoClip = 0x0100,
    kDtCalcRect = 0x0400,
};

// System colours the painting code asks for by role.
enum class SystemColour { ButtonFace, ButtonShadow, ButtonHighlight, WindowText, Window };

// Stock objects.
constexpr Colour kLightGrey = Rgb(192, 192, 192);
constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kWhite = Rgb(255, 255, 255);

class Painter {
public:
    virtual ~Painter() = default;
    virtual void FillRect(const Rect& rect, Colour colour) = 0;
    // Selects a solid pen; lines are drawn without antialiasing.
    virtual void SetPen(Colour colour, int width = 1) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void SetFont(const LogFont& font) = 0;
    virtual void SetTextColour(Colour colour) = 0;
    virtual void SetTransparentText(bool transparent) = 0;
    // Draws text (Windows-1252) inside rect with the kDt* flags; with kDtCalcRect the rect is
    // only measured and updated. Returns the text height.
    virtual int DrawText(const char* text, int length, Rect& rect, unsigned format) = 0;
    virtual Point TextExtent(const char* text, int length) = 0;
    // Later drawing is shifted by (-x, -y), as a window origin.
    virtual void SetWindowOrigin(int x, int y) = 0;
    // The part of the window that needs painting, in window coordinates (before the origin).
    virtual Rect PaintRect() const = 0;
    virtual void DrawIcon(int x, int y, int iconId, int size) = 0;
    virtual void DrawBitmap(const Rect& rect, int bitmapId) = 0;
    virtual Colour GetSystemColour(SystemColour which) const = 0;
};

enum class MouseButton { Left, Right };

// Mouse-key flags of a button message.
enum : unsigned { kMkLeft = 0x1, kMkRight = 0x2, kMkShift = 0x4, kMkControl = 0x8 };

// Scroll-bar request codes.
enum : int {
    kSbLineUp = 0,
    kSbLineDown = 1,
    kSbPageUp = 2,
    kSbPageDown = 3,
    kSbThumbPosition = 4,
    kSbThumbTrack = 5,
    kSbTop = 6,
    kSbBottom = 7,
    kSbEndScroll = 8,
};

// Show commands.
enum : int { kSwHide = 0, kSwShowNormal = 1, kSwShowMinimized = 2, kSwShow = 5 };

// Size types of OnSize.
enum : int { kSizeRestored = 0, kSizeMinimized = 1, kSizeMaximized = 2 };

class Window;
// Receives a window's events. A window delivers nothing before a handler is bound: events
// that arrive while it is being created get the window system's default handling.
class WindowHandler {
public:
    virtual ~WindowHandler() = default;
    virtual void OnPaint(Painter&) {}
    virtual void OnSize(int /*sizeType*/, int /*width*/, int /*height*/) {}
    virtual void OnMouseButton(MouseButton, bool /*down*/, unsigned /*keys*/, int /*x*/,
                               int /*y*/) {}
    // A second left click in quick succession; its press has been delivered before it.
    virtual void OnDoubleClick(unsigned /*keys*/, int /*x*/, int /*y*/) {}
    // kStyleInput windows: a key pressed while the window has the focus, before the key table
    // sees it; true when the window took it.
    virtual bool OnKey(const KeyStroke& /*key*/) { return false; }
    // kStyleInput windows: the keyboard focus came or went.
    virtual void OnFocus(bool /*gained*/) {}
    virtual void OnScroll(bool /*vertical*/, int /*code*/, int /*position*/, Window* /*bar*/) {}
    // A command from a child button, a menu item or a system-menu item; true when handled.
    virtual bool OnCommand(int /*id*/, intptr_t /*argument*/) { return false; }
    virtual void OnTimer(int /*id*/) {}
    // The window's own mouse, keyboard, non-client and position messages (idle tracking).
    virtual void OnInputActivity() {}
    // The window system's help request (F1 where no accelerator took it).
    virtual void OnHelp() {}
    // The user asked to close the top-level window; the back-end then destroys it.
    virtual void OnClose() {}
    // The window is going away (top-level: the shutdown sequence runs here).
    virtual void OnDestroy() {}
    // AccessibleRole::List windows, asked when a screen reader reads them: the items, the one
    // selected (-1: none), and a reader's choice of an item.
    virtual int AccessibleItemCount() const { return 0; }
    virtual std::string AccessibleItem(int /*index*/) const { return {}; }
    virtual int AccessibleSelectedItem() const { return -1; }
    virtual void OnAccessibleSelect(int /*index*/) {}
    // AccessibleRole::Button windows: a reader pressed it.
    virtual void OnAccessiblePress() {}
};

// What a screen reader takes a Generic window for: a plain pane, a read-only text (its
// accessible text), a status bar, a list of the items its handler gives, or a button.
enum class AccessibleRole { Pane, Text, StatusBar, List, Button };

enum class WindowKind { Main, Generic, Button, ScrollBar, CornerBox };

// kStyleInput: a Generic window that takes the keyboard focus (clicked, or by Tab), hears keys
// while it has it (OnKey), and hears the mouse wheel as line scrolls (OnScroll, no bar).
enum : unsigned { kStyleVisible = 0x1, kStyleVertical = 0x2, kStyleInput = 0x4 };

struct MenuItem {
    std::string text;  // "&File"; empty text with command 0 is a separator
    int command = 0;
    bool enabled = true;
    std::vector<MenuItem> children;  // a popup when non-empty
    bool checkable = false;          // shows a check mark when checked
    bool checked = false;
};

// The window system's own Close, the last item of the window menu. Its letter is not C, which
// the window menu's Copy has.
constexpr int kWindowCloseCommand = 0xF060;
MenuItem WindowCloseItem();

// Sets the check mark of every checkable item of command, in the popups too.
void CheckMenuItems(std::vector<MenuItem>& items, int command, bool checked);
// Names key after the tab of every item of command (its own text kept), in the popups too;
// an empty key leaves the text alone.
void NameMenuItemKeys(std::vector<MenuItem>& items, int command, const std::string& key);
// Greys (or no longer greys) every item of command, in the popups too.
void EnableMenuItems(std::vector<MenuItem>& items, int command, bool enabled);

class Window {
public:
    virtual ~Window() = default;
    virtual WindowKind Kind() const = 0;
    virtual void SetHandler(WindowHandler* handler) = 0;
    virtual Window* Parent() const = 0;
    // Destroys the window and its children; the object is deleted.
    virtual void Destroy() = 0;

    virtual void Move(int x, int y, int width, int height, bool repaint) = 0;
    virtual Rect ClientRect() const = 0;
    // Position and size in the parent's client coordinates (top-level: on the screen).
    virtual Rect WindowRect() const = 0;
    // Top-level only: the rectangle of the normal (not minimised or maximised) state.
    virtual Rect NormalRect() const = 0;
    virtual void Show(int showCommand) = 0;
    virtual bool IsVisible() const = 0;
    virtual bool IsMinimised() const = 0;
    virtual void Invalidate(bool erase) = 0;
    virtual void InvalidateRect(const Rect& rect, bool erase) = 0;

    virtual void SetText(const std::string& text) = 0;  // title or button face (Windows-1252)
    virtual std::string Text() const = 0;
    virtual void SetId(int id) = 0;  // a button sends its id as the command when pressed
    virtual int Id() const = 0;
    virtual void SetFont(const LogFont& font) = 0;
    virtual void SetBackgroundColour(Colour colour) = 0;
    virtual void SetTopmost(bool topmost) = 0;
    // Accessible description (buttons: the tooltip; the display: the text it shows).
    virtual void SetAccessibleText(const std::string& text) = 0;
    // A description apart from the accessible text, for a window named by what it shows (the
    // display: the calculation so far); once given, the accessible text only names the window.
    virtual void SetAccessibleDescription(const std::string& text) = 0;
    virtual void SetAccessibleRole(AccessibleRole role) = 0;
    // List windows: the items or the selection may have changed; readers hear what did.
    virtual void AccessibleItemsChanged() = 0;
    // kStyleInput windows: the keyboard focus; HasFocus is true while keys go to it.
    virtual void SetFocus() = 0;
    virtual bool HasFocus() const = 0;

    // Scroll bars.
    virtual void SetScrollRange(int minimum, int maximum, bool redraw) = 0;
    virtual void SetScrollPos(int position, bool redraw) = 0;
    virtual int ScrollPos() const = 0;
    virtual int ScrollMax() const = 0;

    // Timers post OnTimer(id) to this window's handler until killed. Returns id, 0 on failure.
    virtual unsigned SetTimer(unsigned id, unsigned milliseconds) = 0;
    virtual void KillTimer(unsigned id) = 0;

    // Top-level only.
    virtual void SetMenuBar(const std::vector<MenuItem>& menu) = 0;
    virtual void AttachMenuBar(bool attached) = 0;
    virtual void AddSystemMenuItems(const std::vector<MenuItem>& items) = 0;
    // Top-level only: checks or unchecks the checkable items with this command in the menu bar
    // and the window menu.
    virtual void CheckMenuItem(int command, bool checked) = 0;
    // Top-level only: the key the items with this command name in the menu bar and the window
    // menu, for a key that a setting moves.
    virtual void SetMenuItemKey(int command, const std::string& key) = 0;
    // Top-level only: greys or ungreys the items with this command in the menu bar and the
    // window menu.
    virtual void EnableMenuItem(int command, bool enabled) = 0;
    virtual void SetIcon(int iconId) = 0;
    // Top-level only: the user cannot make the client area smaller than this.
    virtual void SetMinimumClientSize(int width, int height) = 0;
    // Top-level only: where the program draws the window's frame itself (Wayland without the
    // compositor's decorations), the narrowest client area whose title bar shows the whole
    // title; 0 where the window system draws the frame and its title.
    virtual int TitleFrameWidth() const = 0;
};

// A tooltip control shared by the buttons of one keypad.
class Tooltip {
public:
    virtual ~Tooltip() = default;
    virtual void Activate(bool on) = 0;
    virtual void SetDelay(int milliseconds) = 0;
    virtual void AddTool(Window* button, const std::string& text) = 0;
    virtual void UpdateTipText(Window* button, const std::string& text) = 0;
};

// Message box styles and answers.
enum : unsigned {
    kMbOk = 0x0,
    kMbOkCancel = 0x1,
    kMbYesNoCancel = 0x3,
    kMbYesNo = 0x4,
    kMbRetryCancel = 0x5,
    kMbIconStop = 0x10,
    kMbIconQuestion = 0x20,
    kMbIconExclamation = 0x30,
    kMbIconInformation = 0x40,
};
enum : int { kIdOk = 1, kIdCancel = 2, kIdRetry = 4, kIdYes = 6, kIdNo = 7 };

// What the system clock says, in the calendar the engine reads.
using SystemTime = CalendarTime;

struct FileDialogOptions {
    std::string title;
    std::string filter;  // pairs separated by '|': "Data (*.dat)|*.dat|All (*.*)|*.*"
    std::string defaultExtension;
    std::string initialName;
    bool overwritePrompt = false;
    bool mustExist = false;
};

// Turns a key press into a command, or 0 to let it through.
using KeyTranslator = std::function<int(const KeyStroke& key)>;

class Platform {
public:
    virtual ~Platform() = default;

    virtual Window* CreateWindow(WindowKind kind, Window* parent, int id, const Rect& rect,
                                 unsigned style, const std::string& title) = 0;
    virtual Tooltip* CreateTooltip(Window* owner) = 0;

    virtual int MessageBox(Window* owner, const std::string& text, const std::string& caption,
                           unsigned style) = 0;
    virtual void Beep(unsigned type) = 0;

    virtual bool SetClipboardText(const std::string& text) = 0;
    virtual bool GetClipboardText(std::string& text) = 0;

    virtual SystemTime LocalTime() = 0;
    virtual SystemTime UtcTime() = 0;
    virtual int64_t UnixSeconds() = 0;

    // Returns the command picked from a pop-up menu at (x, y) in owner's client coordinates,
    // or 0 when dismissed.
    virtual int TrackPopupMenu(Window* owner, const std::vector<MenuItem>& items, int x, int y) = 0;

    virtual bool OpenFileDialog(Window* owner, const FileDialogOptions& options,
                                std::string& path) = 0;
    virtual bool SaveFileDialog(Window* owner, const FileDialogOptions& options,
                                std::string& path) = 0;
    // On OK the chosen font (and colour, when given) are stored; on cancel nothing changes.
    virtual bool PickFont(Window* owner, LogFont& font, Colour* colour) = 0;
    virtual bool PickColour(Window* owner, Colour& colour, Colour customColours[16]) = 0;

    virtual void SetWaitCursor(bool wait) = 0;
    // Starts a program with an argument list, never through a shell.
    virtual bool Launch(const std::string& program, const std::vector<std::string>& args) = 0;
    // Opens a document with the desktop's own opener for its type; false when the opener could
    // not be started or reports that nothing can show the document.
    virtual bool OpenDocument(const std::string& path) = 0;

    virtual int SystemIconSize() const = 0;
    // The desktop's usable area in the coordinates top-level windows are placed in.
    virtual Rect DesktopRect() const = 0;
    // False where the window system keeps the places of top-level windows to itself (Wayland):
    // a program can neither place its window nor learn where it is, and the window's rectangle
    // reads as at (0, 0).
    virtual bool WindowPositionsKnown() const = 0;
    // How the user's locale writes a number's decimal and group separators: typed and pasted
    // numbers may follow it, while the display and every file keep the classic form.
    virtual NumberSeparators LocaleSeparators() const = 0;

    // Runs the event loop until Quit; returns the quit code.
    virtual int Run() = 0;
    virtual void Quit(int code) = 0;
    // Delivers OnCommand(id, 0) to the window's handler from the event loop.
    virtual void PostCommand(Window* window, int id) = 0;
    // Asks the window to close as its Close item would (OnClose, then destroy).
    virtual void PostClose(Window* window) = 0;
    // Runs task on the GUI thread from the event loop. The one operation that may be called
    // from any thread: workers hand their results back through it.
    virtual void PostTask(std::function<void()> task) = 0;
    // While a modal dialog runs, keys go to the dialog and are never translated.
    virtual bool ModalActive() const = 0;
    // Every key press in the main window goes through this before any widget sees it.
    virtual void SetKeyTranslator(Window* mainWindow, KeyTranslator translator) = 0;
};

}  // namespace nbx
