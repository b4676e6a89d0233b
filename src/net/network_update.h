// The network update: fetches a short text from a web server with a bare GET line and shows
// it in a message box. Nothing in the reply is parsed or kept. The fetch runs on a worker
// thread, so the window keeps working; its outcome comes back through the event loop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "net/network_fetch.h"

namespace nbx {

class Platform;
class Window;

// The address as the update reads it: the host (empty when the address names none) and the
// path after the slash that ends the host, unchanged.
struct UpdateAddress {
    std::string host;
    std::string path;
};
UpdateAddress SplitUpdateAddress(std::string_view address);
// "GET /" + path + LF, or "GET /update.prp" + LF for an empty path.
std::string UpdateRequest(std::string_view path);

// The reply as message text that fits a screen: NUL and other control bytes become '?' (so
// nothing after a NUL is lost from view), line ends become LF, lines are wrapped at
// kReplyColumns and at most kReplyLines are kept, the last one "..." when some were left out.
std::string ReplyText(const char* bytes, size_t length);
constexpr size_t kReplyColumns = 80;
constexpr size_t kReplyLines = 30;

// What the user is told of one fetch.
struct UpdateMessage {
    std::string text;
    std::string caption;
    bool owned = true;  // false: shown without an owner window
};
UpdateMessage MessageOf(const FetchResult& result);

constexpr int kDefaultNetworkTimeoutMs = 5000;
constexpr uint16_t kUpdatePort = 80;

// One fetch at a time for one owner window. Its destructor ends a running fetch at once and
// shows nothing, so the owner may go away at any moment.
class NetworkUpdater {
public:
    // Boxes and the hand-back of the worker's result go through platform.
    explicit NetworkUpdater(Platform& platform);
    ~NetworkUpdater();
    NetworkUpdater(const NetworkUpdater&) = delete;
    NetworkUpdater& operator=(const NetworkUpdater&) = delete;

    // Starts fetching from address (copied); the reply or the failure is shown, owned by
    // owner, from the event loop once the fetch is done. While one runs, another request
    // changes nothing: the running one reports. False when none was started.
    bool Start(Window* owner, std::string_view address);
    // The window that will own the box when the first one goes away before the end.
    void SetOwner(Window* owner);
    // Ends a running fetch at once; nothing is shown.
    void Cancel();
    bool Running() const { return job_ != nullptr; }

private:
    struct Job;
    struct Link;
    Platform& platform_;
    void Finish(uint64_t serial, FetchResult result);

    std::unique_ptr<Job> job_;
    std::shared_ptr<Link> link_;
    Window* owner_ = nullptr;
    uint64_t nextSerial_ = 1;
};

// The one deadline of a whole fetch, from its start to its last byte; values below 1 restore
// the default.
void SetNetworkTimeout(int milliseconds);
// Tests serve on a port of their own; 0 restores port 80.
void SetNetworkPortForTesting(uint16_t port);

}  // namespace nbx
