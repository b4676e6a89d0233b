#include "net/network_update.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "app/app_hooks.h"
#include "platform/platform.h"

namespace nbx {

namespace {

constexpr const char* kNetworkCaption = "Network error";
constexpr const char* kNoConnection = "Couldn't make connection to host";
constexpr const char* kNoSend = "Couldn't send to host";
constexpr const char* kReceivedCaption = "Received data from host";

int timeoutMs = kDefaultNetworkTimeoutMs;
uint16_t port = kUpdatePort;

using Clock = std::chrono::steady_clock;

// Waits for events on fd until deadline; false on time-out or error.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, events, 0};
        const int r = poll(&p, 1, static_cast<int>(left.count()));
        if (r > 0) return (p.revents & (events | POLLHUP | POLLERR)) != 0;
        if (r == 0) return false;
        if (errno != EINTR) return false;
    }
}

Clock::time_point Deadline() {
    return Clock::now() + std::chrono::milliseconds(timeoutMs);
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The host's first IPv4 address: a name is looked up, anything else must be a dotted
// numeric address (which is taken as it is, without asking the network for its name).
bool Resolve(const std::string& host, sockaddr_in& address) {
    if (host.empty()) return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = IsAsciiLetter(host[0]) ? 0 : AI_NUMERICHOST;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
    bool ok = false;
    if (found->ai_family == AF_INET && found->ai_addrlen >= sizeof(sockaddr_in)) {
        std::memcpy(&address, found->ai_addr, sizeof address);
        address.sin_port = htons(port);
        ok = true;
    }
    freeaddrinfo(found);
    return ok;
}

// A non-blocking stream socket connected to address within the time-out; -1 on failure.
int Connect(const sockaddr_in& address) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    if (errno == EINPROGRESS && WaitFor(fd, POLLOUT, Deadline())) {
        int error = 0;
        socklen_t length = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) return fd;
    }
    close(fd);
    return -1;
}

bool SendAll(int fd, const std::string& bytes) {
    const auto deadline = Deadline();
    size_t sent = 0;
    while (sent < bytes.size()) {
        // A peer that has gone must not end the program with SIGPIPE.
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLOUT, deadline)) return false;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

// One receive of at most kMaxReply bytes; -1 when it failed or timed out.
ssize_t ReceiveOnce(int fd, char* buffer) {
    const auto deadline = Deadline();
    for (;;) {
        if (!WaitFor(fd, POLLIN, deadline)) return -1;
        const ssize_t n = recv(fd, buffer, kMaxReply, 0);
        if (n >= 0) return n;
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return -1;
    }
}

void Tell(Window* owner, const std::string& text, const char* caption) {
    ThePlatform().MessageBox(owner, text, caption, kMbOk | kMbIconExclamation);
}

}  // namespace

UpdateAddress SplitUpdateAddress(std::string_view address) {
    // Pieces are separated by runs of slashes; leading slashes are skipped.
    auto nextPiece = [&](size_t from, size_t& begin, size_t& end) {
        begin = address.find_first_not_of('/', from);
        if (begin == std::string_view::npos) return false;
        end = address.find('/', begin);
        if (end == std::string_view::npos) end = address.size();
        return true;
    };
    UpdateAddress result;
    size_t begin = 0, end = 0;
    if (!nextPiece(0, begin, end)) return result;
    if (address.substr(begin, end - begin) == "http:" && !nextPiece(end, begin, end)) {
        return result;
    }
    result.host = std::string(address.substr(begin, end - begin));
    if (end < address.size()) result.path = std::string(address.substr(end + 1));
    return result;
}

std::string UpdateRequest(std::string_view path) {
    if (path.empty()) return "GET /update.prp\n";
    std::string request = "GET /";
    request += path;
    request += '\n';
    return request;
}

std::string ReplyText(const char* bytes, size_t length) {
    std::string text(bytes, length);
    for (char& c : text) {
        if (c == '\0') c = '?';
    }
    return text;
}

void SetNetworkTimeout(int milliseconds) {
    timeoutMs = milliseconds > 0 ? milliseconds : kDefaultNetworkTimeoutMs;
}

void SetNetworkPortForTesting(uint16_t newPort) {
    port = newPort ? newPort : kUpdatePort;
}

void NetworkUpdate(Window* owner, const char* address) {
    Platform& platform = ThePlatform();
    platform.SetWaitCursor(true);

    const UpdateAddress parts = SplitUpdateAddress(address ? address : "");
    sockaddr_in server{};
    const int fd = Resolve(parts.host, server) ? Connect(server) : -1;
    if (fd < 0) {
        platform.SetWaitCursor(false);
        Tell(owner, kNoConnection, kNetworkCaption);
        platform.SetWaitCursor(false);
        return;
    }

    if (!SendAll(fd, UpdateRequest(parts.path))) {
        platform.SetWaitCursor(false);
        Tell(owner, kNoSend, kNetworkCaption);
    } else {
        char buffer[kMaxReply];
        const ssize_t received = ReceiveOnce(fd, buffer);
        platform.SetWaitCursor(false);
        if (received >= 0) {
            Tell(owner, ReplyText(buffer, static_cast<size_t>(received)), kReceivedCaption);
        }
    }
    close(fd);
    platform.SetWaitCursor(false);
}

void RunNetworkUpdate(Window* owner, const char* url) {
    NetworkUpdate(owner, url);
}

}  // namespace nbx
