// The in-memory back-end: windows, texts and draw calls as plain data, message boxes and
// common dialogs answered from a script. Tests drive the whole calculator through it.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace nbx {

struct DrawCall {
    enum Kind { Fill, Line, Text, Icon, Bitmap } kind = Fill;
    Rect rect;          // Fill, Text (the layout rectangle), Icon/Bitmap (destination)
    Point from, to;     // Line
    Colour colour = 0;  // fill, pen or text colour
    int penWidth = 1;
    std::string text;
    unsigned format = 0;
    LogFont font;
    bool transparent = false;
    Point origin;  // window origin in force
    int resourceId = 0;
};

class HeadlessPlatform;

class HeadlessWindow : public Window {
public:
    HeadlessWindow(HeadlessPlatform& platform, WindowKind kind, HeadlessWindow* parent, int id,
                   const Rect& rect, unsigned style, std::string title);

    WindowKind Kind() const override { return kind; }
    void SetHandler(WindowHandler* h) override { handler = h; }
    Window* Parent() const override { return parent; }
    void Destroy() override;
    void Move(int x, int y, int width, int height, bool repaint) override;
    Rect ClientRect() const override { return {0, 0, rect.Width(), rect.Height()}; }
    Rect WindowRect() const override;
    Rect NormalRect() const override { return WindowRect(); }
    void Show(int showCommand) override;
    bool IsVisible() const override { return visible; }
    bool IsMinimised() const override { return minimised; }
    void Invalidate(bool erase) override;
    void InvalidateRect(const Rect& r, bool erase) override;
    void SetText(const std::string& t) override { text = t; }
    std::string Text() const override { return text; }
    void SetId(int newId) override { id = newId; }
    int Id() const override { return id; }
    void SetFont(const LogFont& f) override { font = f; }
    void SetBackgroundColour(Colour c) override { background = c; }
    void SetTopmost(bool t) override { topmost = t; }
    void SetAccessibleText(const std::string& t) override { accessibleText = t; }
    void SetAccessibleDescription(const std::string& t) override {
        accessibleDescription = t;
        ++accessibleDescriptions;
    }
    void SetAccessibleRole(AccessibleRole r) override { accessibleRole = r; }
    void AccessibleItemsChanged() override { ++accessibleItemChanges; }
    void SetFocus() override;
    bool HasFocus() const override;
    void SetScrollRange(int minimum, int maximum, bool) override;
    void SetScrollPos(int position, bool) override;
    int ScrollPos() const override { return scrollPos; }
    int ScrollMax() const override { return scrollMax; }
    unsigned SetTimer(unsigned timerId, unsigned milliseconds) override;
    void KillTimer(unsigned timerId) override;
    void SetMenuBar(const std::vector<MenuItem>& m) override { menuBar = m; }
    void AttachMenuBar(bool attached) override { menuAttached = attached; }
    void AddSystemMenuItems(const std::vector<MenuItem>& items) override;
    void CheckMenuItem(int command, bool checked) override;
    void SetMenuItemKey(int command, const std::string& key) override;
    void EnableMenuItem(int command, bool enabled) override;
    void SetIcon(int iconId) override { icon = iconId; }
    void SetMinimumClientSize(int width, int height) override { minimumClient = {width, height}; }
    int TitleFrameWidth() const override;

    HeadlessPlatform& platform;
    WindowKind kind;
    HeadlessWindow* parent;
    std::vector<HeadlessWindow*> children;
    WindowHandler* handler = nullptr;
    int id;
    Rect rect;
    unsigned style;
    bool visible;
    bool minimised = false;
    bool topmost = false;
    std::string text;
    std::string accessibleText;
    // Given apart from the text, and how often it was given.
    std::string accessibleDescription;
    int accessibleDescriptions = 0;
    AccessibleRole accessibleRole = AccessibleRole::Pane;
    int accessibleItemChanges = 0;
    LogFont font;
    Colour background = kLightGrey;
    int scrollMin = 0;
    int scrollMax = 100;
    int scrollPos = 0;
    bool invalid = false;
    int invalidations = 0;
    std::vector<MenuItem> menuBar;
    bool menuAttached = false;
    std::vector<MenuItem> systemMenu;  // the window system's own items end with its Close
    int icon = 0;
    std::string tooltip;  // set through the keypad's tooltip control
    Point minimumClient;  // what SetMinimumClientSize asked for
};

class HeadlessTooltip : public Tooltip {
public:
    void Activate(bool on) override { active = on; }
    void SetDelay(int ms) override { delay = ms; }
    void AddTool(Window* button, const std::string& text) override;
    void UpdateTipText(Window* button, const std::string& text) override;
    bool active = true;
    int delay = 500;
    std::map<Window*, std::string> tips;
};

class HeadlessPlatform : public Platform {
public:
    HeadlessPlatform();
    ~HeadlessPlatform() override;

    Window* CreateWindow(WindowKind kind, Window* parent, int id, const Rect& rect, unsigned style,
                         const std::string& title) override;
    Tooltip* CreateTooltip(Window* owner) override;
    int MessageBox(Window* owner, const std::string& text, const std::string& caption,
                   unsigned style) override;
    void Beep(unsigned type) override { beeps.push_back(type); }
    bool SetClipboardText(const std::string& text) override;
    bool GetClipboardText(std::string& text) override;
    SystemTime LocalTime() override { return localTime; }
    SystemTime UtcTime() override { return utcTime; }
    int64_t UnixSeconds() override { return unixSeconds; }
    int TrackPopupMenu(Window* owner, const std::vector<MenuItem>& items, int x, int y) override;
    bool OpenFileDialog(Window* owner, const FileDialogOptions& options,
                        std::string& path) override;
    bool SaveFileDialog(Window* owner, const FileDialogOptions& options,
                        std::string& path) override;
    bool PickFont(Window* owner, LogFont& font, Colour* colour) override;
    bool PickColour(Window* owner, Colour& colour, Colour customColours[16]) override;
    void SetWaitCursor(bool wait) override { wait ? ++waitCursors : ++arrowCursors; }
    bool Launch(const std::string& program, const std::vector<std::string>& args) override;
    bool OpenDocument(const std::string& path) override;
    int SystemIconSize() const override { return 32; }
    Rect DesktopRect() const override { return desktop; }
    bool WindowPositionsKnown() const override { return windowPositionsKnown; }
    NumberSeparators LocaleSeparators() const override { return separators; }
    int Run() override;
    void Quit(int code) override;
    void PostCommand(Window* window, int id) override;
    void PostClose(Window* window) override;
    void PostTask(std::function<void()> task) override;
    bool ModalActive() const override { return modalDepth > 0; }
    void SetKeyTranslator(Window* mainWindow, KeyTranslator t) override {
        keyWindow = mainWindow;
        translator = t;
    }

    // --- for tests ---
    // Paints the window through its handler and returns what was drawn.
    std::vector<DrawCall> Paint(Window* window);
    // Presses a button: its parent's handler receives the button's current id.
    bool Click(Window* button);
    // A key press in the main window: offered to the focused kStyleInput window first, then
    // translated like the real back-end does.
    bool PressKey(const KeyStroke& key);
    // A left or right click at (x, y) in the window's client area: the press and the release.
    void ClickAt(Window* window, MouseButton button, int x, int y);
    // A left double click as the Qt back-end delivers it: press, release, the second press,
    // the double click and the second release.
    void DoubleClickAt(Window* window, int x, int y);
    // The mouse wheel over the window, lines > 0 away from the user (up), as line scrolls.
    void Wheel(Window* window, int lines);
    // Moves the clock on and fires the timers that fall due, in order. localTime and utcTime
    // move with it.
    void AdvanceTime(unsigned milliseconds);
    // Delivers posted commands, closes and tasks until none are left.
    void ProcessPosted();
    // Waits until a worker has posted a task or timeoutMs has passed; true when one is
    // waiting. Runs nothing: ProcessPosted does, on the test's thread.
    bool WaitForTask(unsigned timeoutMs);
    void CloseWindow(Window* window);
    std::vector<HeadlessWindow*> WindowsOfKind(WindowKind kind) const;
    HeadlessWindow* FindChild(Window* parent, int id) const;

    struct BoxRecord {
        std::string text;
        std::string caption;
        unsigned style;
        Window* owner = nullptr;
    };
    std::vector<BoxRecord> boxes;
    std::deque<int> boxAnswers;  // empty: the first button's answer (OK / Yes / Retry)
    // Runs while a box is open, before it is answered: what a user does meanwhile.
    std::function<void(const BoxRecord& box)> whileBoxOpen;
    std::vector<unsigned> beeps;
    std::optional<std::string> clipboard;
    bool clipboardFails = false;
    SystemTime localTime;
    SystemTime utcTime;
    int64_t unixSeconds = 0;
    Rect desktop{0, 0, 1920, 1080};
    // False: the window system is one that does not tell positions (as Wayland); main windows'
    // rectangles then read as at (0, 0), wherever they were moved.
    bool windowPositionsKnown = true;
    // The user's locale as the calculator reads it: the classic "." by default; {',', '.'}
    // for a German one.
    NumberSeparators separators;
    // Set: the program draws its main window's frame, whose title bar needs this client width
    // for a title; unset: the window system's frame (TitleFrameWidth is 0).
    std::function<int(const std::string& title)> ownFrameTitleWidth;
    uint64_t nowMs = 0;
    std::deque<int> popupAnswers;  // empty: dismissed (0)
    std::vector<std::vector<MenuItem>> popups;
    std::deque<std::optional<std::string>> fileAnswers;  // nullopt or empty queue: cancelled
    std::vector<FileDialogOptions> fileDialogs;
    std::function<bool(LogFont&, Colour*)> fontAnswer;  // unset: cancelled
    std::function<bool(Colour&)> colourAnswer;          // unset: cancelled
    int fontDialogs = 0;
    int colourDialogs = 0;
    std::vector<std::pair<std::string, std::vector<std::string>>> launches;
    bool launchSucceeds = true;
    // When set, decides per program whether it starts (launchSucceeds is then not used).
    std::function<bool(const std::string& program)> launchAnswer;
    std::vector<std::string> openedDocuments;
    bool openDocumentSucceeds = false;
    int waitCursors = 0;
    int arrowCursors = 0;
    int modalDepth = 0;
    bool quit = false;
    int quitCode = 0;
    Window* keyWindow = nullptr;
    KeyTranslator translator;
    // The window SetFocus last gave the keyboard focus; null when it went away.
    HeadlessWindow* focus = nullptr;

    struct TimerEntry {
        HeadlessWindow* window;
        unsigned id;
        unsigned period;
        uint64_t due;
    };
    std::vector<TimerEntry> timers;

private:
    friend class HeadlessWindow;
    void MoveClocks(uint64_t toMs);
    void Forget(HeadlessWindow* window);
    // Whether the window still exists (an event may have destroyed it).
    bool FindWindow(const HeadlessWindow* window) const;
    std::vector<std::unique_ptr<HeadlessWindow>> windows_;
    std::vector<std::unique_ptr<HeadlessTooltip>> tooltips_;
    struct Posted {
        Window* window;
        int id;  // 0: close
    };
    std::deque<Posted> posted_;
    std::mutex tasksMutex_;
    std::condition_variable tasksPosted_;
    std::deque<std::function<void()>> tasks_;
};

// Records every draw call; text metrics are fixed so that tests can predict layouts.
class RecordingPainter : public Painter {
public:
    explicit RecordingPainter(Rect paintRect) : paintRect_(paintRect) {}
    void FillRect(const Rect& rect, Colour colour) override;
    void SetPen(Colour colour, int width) override;
    void MoveTo(int x, int y) override { pos_ = {x, y}; }
    void LineTo(int x, int y) override;
    void SetFont(const LogFont& font) override { font_ = font; }
    void SetTextColour(Colour colour) override { textColour_ = colour; }
    void SetTransparentText(bool transparent) override { transparent_ = transparent; }
    int DrawText(const char* text, int length, Rect& rect, unsigned format) override;
    Point TextExtent(const char* text, int length) override;
    void SetWindowOrigin(int x, int y) override { origin_ = {x, y}; }
    Rect PaintRect() const override { return paintRect_; }
    void DrawIcon(int x, int y, int iconId, int size) override;
    void DrawBitmap(const Rect& rect, int bitmapId) override;
    Colour GetSystemColour(SystemColour which) const override;

    std::vector<DrawCall> calls;

    // Fixed metrics: each character is half the font height wide (at least 1 pixel).
    static int CharWidth(const LogFont& font);
    static int LineHeight(const LogFont& font);

private:
    Rect paintRect_;
    Point pos_;
    Point origin_;
    Colour pen_ = 0;
    int penWidth_ = 1;
    LogFont font_;
    Colour textColour_ = 0;
    bool transparent_ = false;
};

}  // namespace nbx
