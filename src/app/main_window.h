// The main window: start-up and shutdown order, the routing of its events to the calculator,
// its menu bar and its window-menu additions. The same sequence runs on the real window
// system and on the headless one, so tests start the calculator exactly as the program does.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace nbx {

// The main window as created: class title and rectangle before the calculator moves it.
constexpr const char* kProductName = "Numbrix";
constexpr Rect kInitialMainRect{45, 45, 45 + 229, 45 + 310};
constexpr int kMainIconId = 2;
constexpr int kSmallIconId = 140;

class Application;
class Calculator;
class DialogPlatform;

// Routes the main window's events to the application's calculator; every handler does nothing
// while there is no calculator. Its OnDestroy runs the shutdown sequence.
class MainWindowHandler : public WindowHandler {
public:
    explicit MainWindowHandler(Application& application) : application_(application) {}
    void OnPaint(Painter& painter) override;
    void OnSize(int sizeType, int width, int height) override;
    void OnMouseButton(MouseButton button, bool down, unsigned keys, int x, int y) override;
    void OnScroll(bool vertical, int code, int position, Window* bar) override;
    bool OnCommand(int id, intptr_t argument) override;
    void OnTimer(int id) override;
    void OnInputActivity() override;
    void OnHelp() override;
    void OnDestroy() override;

private:
    Application& application_;
};

constexpr int kExitSaveFailed = 1;

// The program from the splash to the closing save, on the back-end it is given: the one
// calculator and its main window. main() builds one; tests build their own.
class Application {
public:
    Application(Platform& platform, DialogPlatform& dialogs);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Start-up from the splash to the shown window. Returns the main window, or null when it
    // could not be created (the user has then been told).
    Window* Start();
    // The shutdown sequence; the main window's destruction runs it. Safe to call twice. When
    // the closing save fails the user is asked to retry or to close anyway.
    void Shutdown();
    // Closes the main window as its Close item does, for a request from outside it (a signal,
    // the end of the session): with no one to ask, a failed save is reported on standard
    // error and the program ends with kExitSaveFailed.
    void CloseFromOutside();
    // Start, then the event loop; the program's exit code.
    int Run();

    // Null before Start and after the shutdown.
    Calculator* TheCalculator() const { return calculator_.get(); }
    // Null until created and again after it is destroyed.
    Window* MainWindow() const { return mainWindow_; }

private:
    int SaveBeforeClosing(Calculator& calculator);
    void RoutePropertiesFileMessages();
    int TranslateMainWindowKey(const KeyStroke& key) const;

    Platform& platform_;
    DialogPlatform& dialogs_;
    std::unique_ptr<Calculator> calculator_;
    Window* mainWindow_ = nullptr;
    MainWindowHandler handler_{*this};
    // The close was asked for from outside the window (a signal, the end of the session):
    // there is no one to answer a question.
    bool closingFromOutside_ = false;
};

}  // namespace nbx
