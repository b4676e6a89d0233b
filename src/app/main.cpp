// The numbrix program: the calculator on the real window system. Of its arguments only --help
// and --version are its own; they are answered before anything of the window system starts.
// This is where the program is put together: the back-end, then the application on it.
#include <cstdio>

#include "app/command_line.h"
#include "app/main_window.h"
#include "app/signals.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_signals.h"

namespace {

// SIGTERM, SIGINT, SIGHUP and the end of the desktop session close the window as its Close
// item does, so nothing the user had is lost.
int RunWithOrderlyShutdown(nbx::Platform& platform, nbx::DialogPlatform& dialogs) {
    nbx::Application application(platform, dialogs);
    nbx::WatchShutdownRequests(
        platform, nbx::InstallShutdownSignals(),
        [&application] { nbx::HandleShutdownSignals(application); },
        [&application] { nbx::RequestOrderlyShutdown(application); });
    const int code = application.Run();
    nbx::RemoveShutdownSignals();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto answer = nbx::CommandLineAnswer(argc, argv)) {
        std::fputs(answer->c_str(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    // Caught from the first moment: a signal during the window system's own start-up or the
    // loading of the properties waits in the pipe for the event loop, which then closes.
    nbx::InstallShutdownSignals();
    return nbx::RunQtProgram(argc, argv, RunWithOrderlyShutdown);
}
