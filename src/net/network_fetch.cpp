/*
 * Carries out one GET over TCP with each wait bounded by the same deadline and open to
 * cancellation. FetchUpdate resolves the host, then connects, sends and receives on one
 * non-blocking socket, and returns the result of the first step that ends in anything but Reply.
 * The steps sleep only in WaitFor, which watches the cancel descriptor beside their own. The
 * system resolver cannot be interrupted, so a name look-up runs on a detached thread that shares a
 * reference-counted record with the fetch. A fetch that gives up marks the record abandoned, and a
 * global count of such look-ups limits how many threads can pile up.
 */
#include "net/network_fetch.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "net/network_update.h"

namespace nbx {

namespace {

// Read once as a look-up thread starts, so a look-up already running keeps the function it began
// with.
std::atomic<HostLookup> hostLookup{&SystemHostLookup};
// Trivially destructible, so a look-up thread still running at exit may touch it.
std::atomic<int> abandonedLookups{0};

// Owns the socket so that each early return in FetchUpdate closes it. Copying is deleted because
// two owners would close the same number twice, and by then it could belong to another file.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

enum class Wait { Ready, TimedOut, Cancelled };

// Waits for events on fd, or for the cancel descriptor, until the deadline. An error or a
// hang-up on fd counts as ready: the call that follows reports it.
Wait WaitFor(int fd, short events, FetchClock::time_point deadline, int cancelFd) {
    for (;;) {
        // Rounded up, so 0.4 ms left becomes 1 and not 0: rounding down would report a time-out
        // before the deadline is reached.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - FetchClock::now()).count();
        if (left <= 0) return Wait::TimedOut;
        pollfd p[2] = {{cancelFd, POLLIN, 0}, {fd, events, 0}};
        const int r = poll(p, 2, static_cast<int>(left));
        // A signal restarts the wait with the time left worked out afresh, so interruptions do not
        // extend the deadline.
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return Wait::TimedOut;
        // Tested before fd, so a cancel wins when both are ready.
        if (p[0].revents) return Wait::Cancelled;
        // When poll returned 0 neither test holds, and the next round finds no time left and
        // reports the time-out.
        if (p[1].revents) return Wait::Ready;
    }
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// One look-up on its own detached thread. The thread holds the record alive, so a fetch that
// gives up on it can go: the thread then writes only into this record and its own
// descriptor, both freed by whichever side lets go last.
struct PendingLookup {
    // Guards done, found, abandoned and address. readyFd is set before the thread starts and not
    // changed after, so it is read without the lock.
    std::mutex mutex;
    bool done = false;
    bool found = false;
    bool abandoned = false;
    sockaddr_in address{};
    int readyFd = -1;
    // Runs when the last shared_ptr goes, so the descriptor is still open when the look-up thread
    // signals it, even if the fetch returned long before.
    ~PendingLookup() {
        if (readyFd >= 0) close(readyFd);
    }
};

void RunLookup(const std::shared_ptr<PendingLookup>& pending, const std::string& host,
               HostLookup lookup) {
    sockaddr_in address{};
    // Called without the lock: the fetch must be able to take it and give up while the resolver
    // still blocks.
    const bool found = lookup(host, address);
    bool abandoned = false;
    {
        // One lock covers both storing the result and reading abandoned, so either the fetch finds
        // done set or this thread finds abandoned set, never neither.
        std::lock_guard<std::mutex> lock(pending->mutex);
        pending->done = true;
        pending->found = found;
        pending->address = address;
        abandoned = pending->abandoned;
    }
    if (abandoned) abandonedLookups.fetch_sub(1);
    // An eventfd takes writes of exactly 8 bytes. The signal comes after done is set, so a fetch
    // woken by it finds the result in place.
    const uint64_t one = 1;
    (void)!write(pending->readyFd, &one, sizeof one);
}

enum class Resolved { Found, NotFound, Cancelled, NotStarted };

Resolved ResolveByName(const std::string& host, FetchClock::time_point deadline, int cancelFd,
                       sockaddr_in& address) {
    // A resolver that never answers must not gather threads without end.
    if (abandonedLookups.load() >= kMostAbandonedLookups) return Resolved::NotFound;
    auto pending = std::make_shared<PendingLookup>();
    pending->readyFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (pending->readyFd < 0) return Resolved::NotStarted;
    // std::thread throws when the system refuses a new thread. The record then has no other
    // holder, and leaving the function closes its descriptor.
    try {
        std::thread(RunLookup, pending, host, hostLookup.load()).detach();
    } catch (const std::system_error&) {
        return Resolved::NotStarted;
    }
    const Wait wait = WaitFor(pending->readyFd, POLLIN, deadline, cancelFd);
    // What counts is done, not the result of the wait: a look-up that finished just after a
    // time-out or cancel is still used, and the next WaitFor meets the deadline or cancel again.
    std::lock_guard<std::mutex> lock(pending->mutex);
    if (!pending->done) {
        pending->abandoned = true;
        // Added while the lock is held. The thread has to read abandoned under the same lock
        // before it subtracts, so the count cannot drop below zero.
        abandonedLookups.fetch_add(1);
        return wait == Wait::Cancelled ? Resolved::Cancelled : Resolved::NotFound;
    }
    if (!pending->found) return Resolved::NotFound;
    address = pending->address;
    return Resolved::Found;
}

// A name starting with a letter is looked up; anything else must be a dotted numeric
// address, taken as it is without asking the network for its name.
Resolved Resolve(const std::string& host, FetchClock::time_point deadline, int cancelFd,
                 sockaddr_in& address) {
    if (host.empty()) return Resolved::NotFound;
    if (IsAsciiLetter(host[0])) return ResolveByName(host, deadline, cancelFd, address);
    // With AI_NUMERICHOST getaddrinfo only parses the text, so it needs no thread or deadline. A
    // name such as "4host" fails here and is reported as not found.
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) {
        return Resolved::NotFound;
    }
    // The copy below reads a whole sockaddr_in, so both family and length must fit first.
    const bool ok = found->ai_family == AF_INET && found->ai_addrlen >= sizeof(sockaddr_in);
    if (ok) std::memcpy(&address, found->ai_addr, sizeof address);
    freeaddrinfo(found);
    return ok ? Resolved::Found : Resolved::NotFound;
}

FetchResult Outcome(FetchOutcome outcome, std::string reply = {}) {
    return {outcome, std::move(reply)};
}

// Reply here and in Send means only that the step succeeded and the next may start; its reply text
// is empty.
FetchResult Connect(int fd, const sockaddr_in& address, FetchClock::time_point deadline,
                    int cancelFd) {
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        return Outcome(FetchOutcome::Reply);
    }
    if (errno != EINPROGRESS) return Outcome(FetchOutcome::NoConnection);
    const Wait wait = WaitFor(fd, POLLOUT, deadline, cancelFd);
    if (wait == Wait::Cancelled) return Outcome(FetchOutcome::Cancelled);
    if (wait == Wait::TimedOut) return Outcome(FetchOutcome::NoConnection);
    // A writable socket says only that the attempt has ended. SO_ERROR holds how: 0 for connected,
    // otherwise the reason it failed.
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
        return Outcome(FetchOutcome::NoConnection);
    }
    return Outcome(FetchOutcome::Reply);
}

FetchResult Send(int fd, const std::string& bytes, FetchClock::time_point deadline, int cancelFd) {
    // Bytes accepted so far. The kernel may take a part: if 12 of 20 go first, the next call
    // starts at offset 12 with 8 left.
    size_t sent = 0;
    while (sent < bytes.size()) {
        // A peer that has gone must not end the program with SIGPIPE.
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // The send buffer is full; waiting for room avoids a busy loop and keeps the deadline and
        // cancel in force.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const Wait wait = WaitFor(fd, POLLOUT, deadline, cancelFd);
            if (wait == Wait::Cancelled) return Outcome(FetchOutcome::Cancelled);
            if (wait == Wait::TimedOut) return Outcome(FetchOutcome::NoAnswer);
            continue;
        }
        return Outcome(FetchOutcome::SendFailed);
    }
    return Outcome(FetchOutcome::Reply);
}

// Reads until the host closes, kMaxReply bytes are in or the deadline passes; a reply that
// comes in several pieces is kept whole.
FetchResult Receive(int fd, FetchClock::time_point deadline, int cancelFd) {
    // Allocated at full size so recv can write straight into it; the unused tail is cut off at the
    // end.
    std::string reply(kMaxReply, '\0');
    size_t received = 0;
    bool timedOut = false;
    // Stopping at a full buffer also keeps recv from being asked for 0 bytes, whose result of 0
    // would look like a close.
    while (received < kMaxReply) {
        const Wait wait = WaitFor(fd, POLLIN, deadline, cancelFd);
        if (wait == Wait::Cancelled) return Outcome(FetchOutcome::Cancelled);
        if (wait == Wait::TimedOut) {
            // Running out of time is not yet a failure: bytes that already arrived are still
            // returned as a Reply.
            timedOut = true;
            break;
        }
        const ssize_t n = recv(fd, reply.data() + received, kMaxReply - received, 0);
        if (n > 0) {
            received += static_cast<size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno == ECONNRESET) {
            // Unlike a time-out or a close, a reset discards whatever was received before it.
            return Outcome(FetchOutcome::Reset);
        } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            // EINTR and the would-block errors are left out because readiness may prove false; the
            // loop then simply waits again.
            return Outcome(FetchOutcome::ReceiveFailed);
        }
    }
    if (received == 0) return Outcome(timedOut ? FetchOutcome::NoAnswer : FetchOutcome::EmptyReply);
    reply.resize(received);
    return Outcome(FetchOutcome::Reply, std::move(reply));
}

}  // namespace

bool SystemHostLookup(const std::string& host, sockaddr_in& address) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
    // Only the first entry of the list is looked at; on failure address is left as it was.
    const bool ok = found->ai_family == AF_INET && found->ai_addrlen >= sizeof(sockaddr_in);
    if (ok) std::memcpy(&address, found->ai_addr, sizeof address);
    freeaddrinfo(found);
    return ok;
}

void SetHostLookupForTesting(HostLookup lookup) {
    hostLookup.store(lookup ? lookup : &SystemHostLookup);
}

int AbandonedLookups() {
    return abandonedLookups.load();
}

FetchResult FetchUpdate(const FetchTarget& target, int cancelFd) {
    const UpdateAddress parts = SplitUpdateAddress(target.address);
    sockaddr_in address{};
    switch (Resolve(parts.host, target.deadline, cancelFd, address)) {
        case Resolved::Found:
            break;
        case Resolved::NotFound:
            return Outcome(FetchOutcome::NoHost);
        case Resolved::Cancelled:
            return Outcome(FetchOutcome::Cancelled);
        case Resolved::NotStarted:
            return Outcome(FetchOutcome::NotStarted);
    }
    // Set here for both ways of resolving, since neither fills in the port. htons puts it in
    // network order, so 80 goes out as the bytes 0x00 0x50.
    address.sin_family = AF_INET;
    address.sin_port = htons(target.port);

    // Non-blocking, so connect, send and recv return at once and only WaitFor sleeps;
    // close-on-exec keeps the socket out of programs started meanwhile.
    const Descriptor socketFd(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socketFd.Get() < 0) return Outcome(FetchOutcome::NoConnection);
    const int fd = socketFd.Get();

    FetchResult step = Connect(fd, address, target.deadline, cancelFd);
    if (step.outcome != FetchOutcome::Reply) return step;
    step = Send(fd, UpdateRequest(parts.path), target.deadline, cancelFd);
    if (step.outcome != FetchOutcome::Reply) return step;
    return Receive(fd, target.deadline, cancelFd);
}

}  // namespace nbx
