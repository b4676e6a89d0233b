// The main window: start-up and shutdown order, the routing of its events to the calculator,
// its menu bar and its window-menu additions. The same sequence runs on the real window
// system and on the headless one, so tests start the calculator exactly as the program does.
#pragma once

#include "platform/platform.h"

namespace nbx {

// The main window as created: class title and rectangle before the calculator moves it.
constexpr const char* kProductName = "Numbrix";
constexpr Rect kInitialMainRect{45, 45, 45 + 229, 45 + 310};
constexpr int kMainIconId = 2;
constexpr int kSmallIconId = 140;

// The main window; null until created and again after it is destroyed.
extern Window* theMainWindow;

// Routes the main window's events to the calculator; every handler does nothing while there
// is no calculator. Its OnDestroy runs the shutdown sequence.
class MainWindowHandler : public WindowHandler {
public:
    void OnPaint(Painter& painter) override;
    void OnSize(int sizeType, int width, int height) override;
    void OnMouseButton(MouseButton button, bool down, unsigned keys, int x, int y) override;
    void OnScroll(bool vertical, int code, int position, Window* bar) override;
    bool OnCommand(int id, intptr_t argument) override;
    void OnTimer(int id) override;
    void OnInputActivity() override;
    void OnHelp() override;
    void OnDestroy() override;
};

// Start-up from the splash to the shown window, on ThePlatform(). Returns the main window,
// or null when it could not be created (the user has then been told).
Window* StartApplication();
// The shutdown sequence; the main window's destruction runs it. Safe to call twice. When the
// closing save fails the user is asked to retry or to close anyway.
void ShutdownApplication();
// Closes the main window as its Close item does, for a request from outside it (a signal, the
// end of the session): with no one to ask, a failed save is reported on standard error and
// the program ends with kExitSaveFailed.
void CloseFromOutside();
constexpr int kExitSaveFailed = 1;
// StartApplication, then the event loop; the program's exit code.
int RunApplication();

}  // namespace nbx
