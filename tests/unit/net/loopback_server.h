// A one-connection server on 127.0.0.1 for the network update's tests: it listens on a port
// the system picks, runs on its own thread and records the bytes the client sent.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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
    };

    explicit LoopbackServer(Mode mode, std::string reply = {}) : mode_(mode), reply_(reply) {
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

    uint16_t port = 0;

private:
    static constexpr int kLimitMs = 5000;  // a test that goes wrong still ends

    static bool Readable(int fd) {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, kLimitMs) > 0;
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
        switch (mode_) {
            case Mode::Reply:
                ReadRequest(fd);
                send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL);
                break;
            case Mode::Silent: {
                ReadRequest(fd);
                char byte;
                // Until the client closes its end.
                while (Readable(fd) && recv(fd, &byte, 1, 0) > 0) {
                }
                break;
            }
            case Mode::CloseAfterRequest:
                ReadRequest(fd);
                break;
            case Mode::CloseAtOnce:
            case Mode::NeverAccept:
                break;
        }
        close(fd);
    }

    Mode mode_;
    std::string reply_;
    std::string request_;
    bool accepted_ = false;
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
