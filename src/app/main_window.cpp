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

namespace {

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

}  // namespace

Application::Application(Platform& platform, DialogPlatform& dialogs)
    : platform_(platform), dialogs_(dialogs) {}

Application::~Application() = default;

// The closing save. A failure is never silent: the user may retry until it works or close
// anyway; with no one to ask it goes to standard error. Returns the program's exit code.
int Application::SaveBeforeClosing(Calculator& calculator) {
    for (;;) {
        const std::vector<SaveFailure> failures = calculator.SaveSettings();
        if (failures.empty()) return 0;
        if (closingFromOutside_) {
            for (const SaveFailure& f : failures) {
                std::fprintf(stderr, "numbrix: could not save %s in %s: %s\n", f.what.c_str(),
                             f.folder.c_str(), FileErrorText(f.error).c_str());
            }
            return kExitSaveFailed;
        }
        const int answer = platform_.MessageBox(mainWindow_, SaveFailureText(failures), "Warning",
                                                kMbRetryCancel | kMbIconExclamation);
        // A signal that came while the box was open cancelled it: nobody chose, so it is
        // tried once more and reported as for any close from outside.
        if (TakeShutdownSignal() != 0) {
            closingFromOutside_ = true;
            continue;
        }
        if (answer != kIdRetry) return 0;
    }
}

// The properties file reports a damaged file and shows the wait cursor through the window
// system, owned by the main window.
void Application::RoutePropertiesFileMessages() {
    PropertiesFileHooks hooks;
    hooks.showWarning = [this](const std::string& text, const std::string& caption) {
        platform_.MessageBox(mainWindow_, text, caption, kMbOk | kMbIconExclamation);
    };
    hooks.setWaitCursor = [this](bool wait) { platform_.SetWaitCursor(wait); };
    SetPropertiesFileHooks(hooks);
}

// ---------------------------------------------------------------- event routing

void MainWindowHandler::OnPaint(Painter& painter) {
    if (Calculator* c = application_.TheCalculator()) c->Paint(painter);
}

void MainWindowHandler::OnSize(int sizeType, int width, int height) {
    if (Calculator* c = application_.TheCalculator()) c->Layout(sizeType, width, height);
}

void MainWindowHandler::OnMouseButton(MouseButton button, bool down, unsigned keys, int x, int y) {
    if (Calculator* c = application_.TheCalculator()) c->OnMouseButton(button, down, keys, x, y);
}

// Scroll bars of the main window itself do not exist; any other scroll is the window
// system's own and counts as activity.
void MainWindowHandler::OnScroll(bool, int, int, Window*) {
    if (Calculator* c = application_.TheCalculator()) c->RestartIdleTimer();
}

bool MainWindowHandler::OnCommand(int id, intptr_t argument) {
    Calculator* c = application_.TheCalculator();
    return c ? c->ExecuteCommand(id, argument) : false;
}

void MainWindowHandler::OnTimer(int id) {
    if (Calculator* c = application_.TheCalculator()) c->OnTimer(id);
}

void MainWindowHandler::OnInputActivity() {
    if (Calculator* c = application_.TheCalculator()) c->RestartIdleTimer();
}

void MainWindowHandler::OnHelp() {
    if (Calculator* c = application_.TheCalculator()) c->ExecuteCommand(kCmdHelp, 0);
}

// The key table read in what the calculator shows and the user chose.
int Application::TranslateMainWindowKey(const KeyStroke& key) const {
    return TranslateKey(key, calculator_ ? calculator_->KeysIn() : KeyContext{});
}

void MainWindowHandler::OnDestroy() {
    application_.Shutdown();
}

// ---------------------------------------------------------------- start-up and shutdown

Window* Application::Start() {
    Platform& platform = platform_;
    SplashDialog splashDialog;
    DialogHost* splash = ShowSplash(dialogs_, splashDialog);
    closingFromOutside_ = false;

    // What killed writes of earlier runs left behind; the settings are read after this.
    RemoveStaleTemporaryFiles(SettingsFolder());
    RemoveStaleTemporaryFiles(".");

    calculator_ = std::make_unique<Calculator>(platform_, dialogs_);

    Window* window =
        platform.CreateWindow(WindowKind::Main, nullptr, 0, kInitialMainRect, 0, kProductName);
    if (!window) {
        const int code = errno;
        char text[64];
        std::snprintf(text, sizeof text, "CreateWindow Failed - err code = %d", code);
        platform.MessageBox(nullptr, text, "Error", kMbOk | kMbIconExclamation);
        calculator_.reset();
        CloseSplash(dialogs_, splash);
        return nullptr;
    }
    window->SetHandler(&handler_);
    window->SetIcon(kMainIconId);
    platform.SetKeyTranslator(window,
                              [this](const KeyStroke& key) { return TranslateMainWindowKey(key); });

    mainWindow_ = window;
    window->AddSystemMenuItems(SystemMenuItems());
    window->SetMenuBar(MainMenu());

    RoutePropertiesFileMessages();
    BuildFactoryDatabase();

    if (calculator_) calculator_->Start(window);
    window->Show(kSwShowNormal);
    CloseSplash(dialogs_, splash);
    platform.SetWaitCursor(false);
    // Once the window is up, so that the box has something to stand over.
    if (calculator_) calculator_->ReportUnreadFiles();
    return window;
}

void Application::Shutdown() {
    int exitCode = 0;
    if (calculator_) {
        exitCode = SaveBeforeClosing(*calculator_);
        calculator_->Stop();
        // Cleared first, so that nothing reached while it tears down finds it half gone.
        std::unique_ptr<Calculator> calculator = std::move(calculator_);
        calculator.reset();
    }
    if (!mainWindow_) return;
    platform_.Quit(exitCode);
    // The back-end keeps nothing of this object once its window has gone.
    platform_.SetKeyTranslator(nullptr, {});
    // The menu bar goes with its window; the body colour is a value, with nothing to free.
    mainWindow_->AttachMenuBar(false);
    mainWindow_->SetMenuBar({});
    Database().Clear();
    SetPropertiesFileHooks({});
    CloseSettingsKey();
    mainWindow_ = nullptr;
}

void Application::CloseFromOutside() {
    closingFromOutside_ = true;
    if (mainWindow_) platform_.PostClose(mainWindow_);
}

int Application::Run() {
    if (!Start()) return 0;
    return platform_.Run();
}

}  // namespace nbx
