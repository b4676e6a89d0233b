// Orderly shutdown when the program is told to end from outside its window (SIGTERM, SIGINT,
// SIGHUP, the end of the desktop session): the main window closes exactly as its Close item
// closes it, so pending operators are evaluated and the settings and "default.dat" written.
// A signal handler may do almost nothing safely, so it only writes the signal's number to a
// pipe; the event loop watches the pipe's read end and starts the close from there.
#pragma once

#include <csignal>

namespace nbx {

class Application;

// The signals that end the program in order.
inline constexpr int kShutdownSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Creates the pipe and installs the handlers. Returns the pipe's read end for the event loop
// to watch, or -1 when it could not be set up (the signals then keep their earlier action).
// Each handler gives way to the default action once it has fired, so that a second signal
// still ends a program whose close does not finish.
int InstallShutdownSignals();
// Puts the earlier handlers back and closes the pipe.
void RemoveShutdownSignals();
// Empties the pipe; the number of the last signal that arrived, 0 when none did.
int TakeShutdownSignal();
// The event loop's part when the pipe turns readable: empties it and, when a signal had
// arrived, asks the main window to close. True when a close was asked for.
bool HandleShutdownSignals(Application& application);
// Asks the main window to close as its Close item does; nothing when there is no window.
void RequestOrderlyShutdown(Application& application);

}  // namespace nbx
