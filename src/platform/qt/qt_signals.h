// Requests to end the program that come from outside its window, delivered on the Qt event
// loop: a descriptor that turns readable (the signal pipe) and the end of the desktop session.
#pragma once

#include <functional>

namespace nbx {

class Platform;

// Call once the QApplication exists. onReadable runs from the event loop whenever fd (when
// >= 0) has data; onSessionEnd when the session manager asks the program to save its state
// and again just before the event loop ends, should the program still be open then. Neither
// runs while a modal dialog or a pop-up menu is open: those are cancelled first, as Escape
// would, and the request is delivered once they have gone.
void WatchShutdownRequests(Platform& platform, int fd, std::function<void()> onReadable,
                           std::function<void()> onSessionEnd);

}  // namespace nbx
