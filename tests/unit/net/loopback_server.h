// A one-connection server on 127.0.0.1 for the network update's tests: it listens on a port
// the system picks, runs on its own thread and records the bytes the client sent. Every wait
// is bounded, so a test that goes wrong still ends.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

namespace nbx::testing {

class LoopbackServer {
public:
    enum class Mode {
        Reply,              // reads the request line, answers, closes
        Silent,             // reads the request line, then waits for the client to give up
        CloseAtOnce,        // closes the connection as soon as it is accepted
        CloseAfterRequest,  // reads the request line, closes without a word
        NeverAccept,        // a full backlog: the client's connection is never completed
        Drip,               // reads the request line, sends the reply a byte at a time, closes
        DripForever,        // reads the request line, sends a byte now and then until cut off
        Reset,              // reads the request line, resets the connection (SO_LINGER 0)
        Flood,              // reads the request line, sends kFloodBytes until cut off
    };

    static constexpr size_t kFloodBytes = 50u << 20;
    static constexpr int kDripMs = 40;

    // delayMs: a pause after the request line before the server does what its mode says.
    explicit LoopbackServer(Mode mode, std::string reply = {}, int delayMs = 0)
        : mode_(mode), reply_(std::move(reply)), delayMs_(delayMs) {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t length = sizeof a;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
        port = ntohs(a.sin_port);
        listen(listener_, 0);
        if (mode_ == Mode::NeverAccept) {
            // One connection fills a backlog of 0; the kernel then drops further attempts.
            filler_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            connect(filler_, reinterpret_cast<sockaddr*>(&a), sizeof a);
            return;
        }
        thread_ = std::thread([this] { Serve(); });
    }

    ~LoopbackServer() {
        Join();
        if (filler_ >= 0) close(filler_);
        close(listener_);
    }

    void Join() {
        if (thread_.joinable()) thread_.join();
    }

    // What the client sent; read it after Join.
    const std::string& Request() const { return request_; }
    bool Accepted() const { return accepted_; }
    // Waits (bounded) until the request line is in, so that a test can act on a fetch that is
    // really waiting for its answer; false when it never came.
    bool WaitForRequest() const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLimitMs);
        while (!requestRead_.load()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Flood: how many bytes went out before the client stopped taking them.
    size_t Flooded() const { return flooded_; }

    uint16_t port = 0;

private:
    static constexpr int kLimitMs = 10000;

    static bool Readable(int fd, int ms = kLimitMs) {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, ms) > 0;
    }

    // Sends all of bytes unless the client goes away or stops reading for kLimitMs.
    static bool SendAll(int fd, const char* bytes, size_t size) {
        while (size > 0) {
            pollfd p{fd, POLLOUT, 0};
            if (poll(&p, 1, kLimitMs) <= 0) return false;
            const ssize_t n = send(fd, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            if (n <= 0) return false;
            bytes += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }

    // A byte at a time, kDripMs apart; false once the client has gone.
    static bool Drip(int fd, char byte) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kDripMs));
        return SendAll(fd, &byte, 1);
    }

    void ReadRequest(int fd) {
        char buffer[512];
        while (request_.find('\n') == std::string::npos && Readable(fd)) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request_.append(buffer, static_cast<size_t>(n));
        }
    }

    void Serve() {
        if (!Readable(listener_)) return;
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        accepted_ = true;
        if (mode_ != Mode::CloseAtOnce) {
            ReadRequest(fd);
            requestRead_.store(true);
            if (delayMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_));
        }
        switch (mode_) {
            case Mode::Reply:
                SendAll(fd, reply_.data(), reply_.size());
                break;
            case Mode::Silent: {
                char byte;
                // Until the client closes its end.
                while (Readable(fd) && recv(fd, &byte, 1, 0) > 0) {
                }
                break;
            }
            case Mode::Drip:
                for (char c : reply_) {
                    if (!Drip(fd, c)) break;
                }
                break;
            case Mode::DripForever: {
                // Bounded all the same: the client's deadline is far shorter.
                const int most = 2 * kLimitMs / kDripMs;
                for (int i = 0; i < most && Drip(fd, static_cast<char>('a' + i % 26)); ++i) {
                }
                break;
            }
            case Mode::Reset: {
                const linger abort{1, 0};
                setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
                break;
            }
            case Mode::Flood: {
                std::string chunk(64 * 1024, '\0');
                for (size_t i = 0; i < chunk.size(); ++i)
                    chunk[i] = static_cast<char>('A' + i % 26);
                for (size_t sent = 0; sent < kFloodBytes; sent += chunk.size()) {
                    if (!SendAll(fd, chunk.data(), chunk.size())) break;
                    flooded_ = sent + chunk.size();
                }
                break;
            }
            case Mode::CloseAfterRequest:
            case Mode::CloseAtOnce:
            case Mode::NeverAccept:
                break;
        }
        close(fd);
    }

    Mode mode_;
    std::string reply_;
    int delayMs_ = 0;
    std::string request_;
    bool accepted_ = false;
    std::atomic<bool> requestRead_{false};
    size_t flooded_ = 0;
    int listener_ = -1;
    int filler_ = -1;
    std::thread thread_;
};

// A port on 127.0.0.1 that is bound but not listening: connections to it are refused.
class RefusingPort {
public:
    RefusingPort() {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t length = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length);
        port = ntohs(a.sin_port);
    }
    ~RefusingPort() { close(fd_); }
    uint16_t port = 0;

private:
    int fd_ = -1;
};

}  // namespace nbx::testing
