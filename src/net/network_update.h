// The network update: fetches a short text from a web server with a bare GET line and shows
// it in a message box. Nothing in the reply is parsed or kept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nbx {

class Window;

// Fetches from address ("http://host/path", "host/path" or "host") and shows the reply, or
// the failure, in a message box owned by owner. Every step waits at most the time-out, so a
// silent server cannot hold the window for long.
void NetworkUpdate(Window* owner, const char* address);

// The address as the update reads it: the host (empty when the address names none) and the
// path after the slash that ends the host, unchanged.
struct UpdateAddress {
    std::string host;
    std::string path;
};
UpdateAddress SplitUpdateAddress(std::string_view address);
// "GET /" + path + LF, or "GET /update.prp" + LF for an empty path.
std::string UpdateRequest(std::string_view path);
// The reply as message text: NUL bytes become '?', so nothing after one is lost from view.
std::string ReplyText(const char* bytes, size_t length);

constexpr int kDefaultNetworkTimeoutMs = 5000;
constexpr uint16_t kUpdatePort = 80;
constexpr size_t kMaxReply = 1024;

// The limit for each of connect, send and receive; values below 1 restore the default.
void SetNetworkTimeout(int milliseconds);
// Tests serve on a port of their own; 0 restores port 80.
void SetNetworkPortForTesting(uint16_t port);

}  // namespace nbx
