// Start-up and shutdown of the program and the routing of the main window's events.
#include "app/main_window.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "about/splash_dialog.h"
#include "app/calculator.h"
#include "app/signals.h"
#include "engine/commands.h"
#include "files/atomic_file.h"
#include "keys/accelerators.h"
#include "platform/settings_store.h"
#include "properties/factory_database.h"
#include "properties/properties_file.h"
#include "properties/property_database.h"
#include "resources/menu.h"

namespace nbx {

Window* theMainWindow = nullptr;

namespace {

MainWindowHandler mainWindowHandler;

// The close was asked for from outside the window (a signal, the end of the session): there
// is no one to answer a question.
bool closingFromOutside = false;

std::string SaveFailureText(const std::vector<SaveFailure>& failures) {
    std::string text = "Numbrix could not save:\n";
    for (const SaveFailure& f : failures) {
        text += "\n" + f.what + " in " + f.folder + ": " + FileErrorText(f.error);
    }
    text +=
        "\n\nChoose Retry to try again (after freeing space or fixing the folder), or Cancel "
        "to close without saving.";
    return text;
}

// The closing save. A failure is never silent: the user may retry until it works or close
// anyway; with no one to ask it goes to standard error. Returns the program's exit code.
int SaveBeforeClosing(Calculator& calculator) {
    for (;;) {
        const std::vector<SaveFailure> failures = calculator.SaveSettings();
        if (failures.empty()) return 0;
        if (closingFromOutside) {
            for (const SaveFailure& f : failures) {
                std::fprintf(stderr, "numbrix: could not save %s in %s: %s\n", f.what.c_str(),
                             f.folder.c_str(), FileErrorText(f.error).c_str());
            }
            return kExitSaveFailed;
        }
        const int answer = ThePlatform().MessageBox(theMainWindow, SaveFailureText(failures),
                                                    "Warning", kMbRetryCancel | kMbIconExclamation);
        // A signal that came while the box was open cancelled it: nobody chose, so it is
        // tried once more and reported as for any close from outside.
        if (TakeShutdownSignal() != 0) {
            closingFromOutside = true;
            continue;
        }
        if (answer != kIdRetry) return 0;
    }
}

// The properties file reports a damaged file and shows the wait cursor through the window
// system, owned by the main window.
void RoutePropertiesFileMessages() {
    PropertiesFileHooks hooks;
    hooks.showWarning = [](const std::string& text, const std::string& caption) {
        ThePlatform().MessageBox(theMainWindow, text, caption, kMbOk | kMbIconExclamation);
    };
    hooks.setWaitCursor = [](bool wait) { ThePlatform().SetWaitCursor(wait); };
    SetPropertiesFileHooks(hooks);
}

}  // namespace

// ---------------------------------------------------------------- event routing

void MainWindowHandler::OnPaint(Painter& painter) {
    if (theCalculator) theCalculator->Paint(painter);
}

void MainWindowHandler::OnSize(int sizeType, int width, int height) {
    if (theCalculator) theCalculator->Layout(sizeType, width, height);
}

void MainWindowHandler::OnMouseButton(MouseButton button, bool down, unsigned keys, int x, int y) {
    if (theCalculator) theCalculator->OnMouseButton(button, down, keys, x, y);
}

// Scroll bars of the main window itself do not exist; any other scroll is the window
// system's own and counts as activity.
void MainWindowHandler::OnScroll(bool, int, int, Window*) {
    if (theCalculator) theCalculator->RestartIdleTimer();
}

namespace {
// The key table read in what the calculator shows and the user chose.
int TranslateMainWindowKey(const KeyStroke& key) {
    return TranslateKey(key, theCalculator ? theCalculator->KeysIn() : KeyContext{});
}
}  // namespace

bool MainWindowHandler::OnCommand(int id, intptr_t argument) {
    return theCalculator ? theCalculator->ExecuteCommand(id, argument) : false;
}

void MainWindowHandler::OnTimer(int id) {
    if (theCalculator) theCalculator->OnTimer(id);
}

void MainWindowHandler::OnInputActivity() {
    if (theCalculator) theCalculator->RestartIdleTimer();
}

void MainWindowHandler::OnHelp() {
    if (theCalculator) theCalculator->ExecuteCommand(kCmdHelp, 0);
}

void MainWindowHandler::OnDestroy() {
    ShutdownApplication();
}

// ---------------------------------------------------------------- start-up and shutdown

Window* StartApplication() {
    Platform& platform = ThePlatform();
    DialogHost* splash = ShowSplash();
    closingFromOutside = false;

    // What killed writes of earlier runs left behind; the settings are read after this.
    RemoveStaleTemporaryFiles(SettingsFolder());
    RemoveStaleTemporaryFiles(".");

    theCalculator = new Calculator();

    Window* window =
        platform.CreateWindow(WindowKind::Main, nullptr, 0, kInitialMainRect, 0, kProductName);
    if (!window) {
        const int code = errno;
        char text[64];
        std::snprintf(text, sizeof text, "CreateWindow Failed - err code = %d", code);
        platform.MessageBox(nullptr, text, "Error", kMbOk | kMbIconExclamation);
        delete theCalculator;
        theCalculator = nullptr;
        CloseSplash(splash);
        return nullptr;
    }
    window->SetHandler(&mainWindowHandler);
    window->SetIcon(kMainIconId);
    platform.SetKeyTranslator(window, TranslateMainWindowKey);

    theMainWindow = window;
    window->AddSystemMenuItems(SystemMenuItems());
    window->SetMenuBar(MainMenu());

    RoutePropertiesFileMessages();
    BuildFactoryDatabase();

    if (theCalculator) theCalculator->Start(window);
    window->Show(kSwShowNormal);
    CloseSplash(splash);
    platform.SetWaitCursor(false);
    // Once the window is up, so that the box has something to stand over.
    if (theCalculator) theCalculator->ReportUnreadFiles();
    return window;
}

void ShutdownApplication() {
    int exitCode = 0;
    if (theCalculator) {
        exitCode = SaveBeforeClosing(*theCalculator);
        // Cleared first, so that nothing reached while it tears down finds it half gone.
        Calculator* calculator = theCalculator;
        theCalculator = nullptr;
        delete calculator;
    }
    if (!theMainWindow) return;
    ThePlatform().Quit(exitCode);
    // The menu bar goes with its window; the body colour is a value, with nothing to free.
    theMainWindow->AttachMenuBar(false);
    theMainWindow->SetMenuBar({});
    Database().Clear();
    SetPropertiesFileHooks({});
    CloseSettingsKey();
    theMainWindow = nullptr;
}

void CloseFromOutside() {
    closingFromOutside = true;
    if (theMainWindow) ThePlatform().PostClose(theMainWindow);
}

int RunApplication() {
    if (!StartApplication()) return 0;
    return ThePlatform().Run();
}

}  // namespace nbx
