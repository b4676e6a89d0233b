// The network update's fetch itself: one bare GET over a TCP stream, run on a worker thread
// against a single deadline and stopped at once through a cancel descriptor. No window, no
// platform: the caller turns the outcome into a message.
#pragma once

#include <netinet/in.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace nbx {

enum class FetchOutcome {
    Reply,          // bytes arrived: the connection closed, the buffer filled or time ran out
    NoHost,         // no host in the address, or it could not be resolved in time
    NoConnection,   // refused, unreachable or not completed in time
    SendFailed,     // the request could not be sent
    NoAnswer,       // connected and sent, but not a byte came back in time
    Reset,          // the host reset the connection
    EmptyReply,     // the host closed the connection without sending anything
    ReceiveFailed,  // any other receive error
    NotStarted,     // the machinery (a thread, a descriptor) could not be set up
    Cancelled,      // the cancel descriptor turned readable
};

struct FetchResult {
    FetchOutcome outcome = FetchOutcome::NotStarted;
    std::string reply;  // the bytes received, at most kMaxReply
};

using FetchClock = std::chrono::steady_clock;

struct FetchTarget {
    std::string address;  // as the user gave it: "http://host/path", "host/path" or "host"
    uint16_t port = 80;
    FetchClock::time_point deadline;
};

// At most this many bytes of the reply are read; the rest is left unread.
constexpr size_t kMaxReply = 1024;

// Blocks the calling thread (never the GUI thread) until the reply is in, a step fails, the
// deadline passes or cancelFd turns readable, whichever comes first. A name look-up that
// outlives the deadline is left to finish on its own thread.
FetchResult FetchUpdate(const FetchTarget& target, int cancelFd);

// Looks a host name up, blocking for as long as the system resolver takes: the first IPv4
// address, with port left 0. Tests replace it to stand for a resolver that hangs.
using HostLookup = bool (*)(const std::string& host, sockaddr_in& address);
bool SystemHostLookup(const std::string& host, sockaddr_in& address);
// nullptr restores SystemHostLookup. Set it only while no fetch runs.
void SetHostLookupForTesting(HostLookup lookup);

// Name look-ups still running after their fetch gave up on them. While this many run, a
// name is not looked up at all: the fetch fails as an unknown host would.
int AbandonedLookups();
constexpr int kMostAbandonedLookups = 4;

}  // namespace nbx
