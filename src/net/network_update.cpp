/*
 * Turns a typed address into a host and path, builds the one-line request, cleans and wraps the
 * reply for a message box, and runs one fetch at a time on a worker thread. Start gives the worker
 * its own copy of the target and a share of the Link; the result is posted through the platform to
 * Finish, which joins the worker and shows the box. Cancel signals the job's descriptor and joins
 * instead, so no box appears. A completion that arrives late is dropped by the Link's null pointer
 * or by a serial number that no longer matches.
 */
#include "net/network_update.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace nbx {

namespace {

constexpr const char* kNetworkCaption = "Network error";
constexpr const char* kReceivedCaption = "Received data from host";

// Start copies both values into the target, so a change reaches only later fetches, not the one
// running.
int timeoutMs = kDefaultNetworkTimeoutMs;
uint16_t port = kUpdatePort;

// One line of the reply broken into pieces of at most kReplyColumns, at the last space that
// fits where there is one.
void WrapLine(std::string_view line, std::vector<std::string>& lines) {
    while (line.size() > kReplyColumns) {
        // The search includes index kReplyColumns itself: a space right after 80 characters lets
        // all 80 stay on the line, and next then skips that space.
        size_t cut = line.rfind(' ', kReplyColumns);
        size_t next = cut + 1;
        // A cut at 0 would give an empty piece, so a lone leading space counts as no space. The
        // hard cut drops no character, hence next = cut.
        if (cut == std::string_view::npos || cut == 0) {
            cut = kReplyColumns;
            next = cut;
        }
        lines.emplace_back(line.substr(0, cut));
        line.remove_prefix(next);
    }
    lines.emplace_back(line);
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
    // Here end is the slash after the host, and only that one is skipped: "host//x" keeps the path
    // "/x", and "host/" gives an empty path.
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
    std::string clean;
    clean.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        // Unsigned, so that bytes from 0x80 up pass the test below; as negative chars they would
        // become '?'.
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r') {
            // CR LF and a lone CR both end a line.
            if (i + 1 < length && bytes[i + 1] == '\n') ++i;
            clean += '\n';
        } else if (c == '\t') {
            clean += ' ';
        } else if (c == '\n' || (c >= 0x20 && c != 0x7F)) {
            clean += static_cast<char>(c);
        } else {
            clean += '?';
        }
    }
    std::vector<std::string> lines;
    std::string_view rest = clean;
    for (;;) {
        const size_t end = rest.find('\n');
        // Without a further LF, end is npos and substr takes the whole rest. Even an empty reply
        // adds one empty line, so lines is never empty.
        WrapLine(rest.substr(0, end), lines);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    // Of 31 lines the first 29 survive and "..." takes the place of the 30th.
    if (lines.size() > kReplyLines) {
        lines.resize(kReplyLines);
        lines.back() = "...";
    }
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\n';
        text += lines[i];
    }
    return text;
}

UpdateMessage MessageOf(const FetchResult& result) {
    switch (result.outcome) {
        case FetchOutcome::Reply:
            return {ReplyText(result.reply.data(), result.reply.size()), kReceivedCaption};
        case FetchOutcome::NoHost:
        case FetchOutcome::NoConnection:
            return {"Couldn't make connection to host", kNetworkCaption};
        case FetchOutcome::SendFailed:
            return {"Couldn't send to host", kNetworkCaption};
        case FetchOutcome::NoAnswer:
            return {"No answer from host in time", kNetworkCaption};
        case FetchOutcome::Reset:
            return {"Connection reset by host", kNetworkCaption};
        case FetchOutcome::EmptyReply:
            return {"No data received from host", kNetworkCaption};
        case FetchOutcome::ReceiveFailed:
            return {"Couldn't receive from host", kNetworkCaption};
        case FetchOutcome::NotStarted:
            return {"Couldn't initialise connection", kNetworkCaption, false};
        case FetchOutcome::Cancelled:
            break;
    }
    return {"", ""};
}

void SetNetworkTimeout(int milliseconds) {
    timeoutMs = milliseconds > 0 ? milliseconds : kDefaultNetworkTimeoutMs;
}

void SetNetworkPortForTesting(uint16_t newPort) {
    port = newPort ? newPort : kUpdatePort;
}

// ---------------------------------------------------------------- the updater

// Reaches the updater from a completion waiting in the event loop; null once it is gone.
// Read and cleared on the GUI thread only.
struct NetworkUpdater::Link {
    NetworkUpdater* updater = nullptr;
};

struct NetworkUpdater::Job {
    uint64_t serial = 0;
    int cancelFd = -1;
    std::thread worker;
    // The join comes first because the worker still waits on cancelFd; a descriptor closed earlier
    // could be reused for something else. Either member may be unset when Start failed halfway.
    ~Job() {
        if (worker.joinable()) worker.join();
        if (cancelFd >= 0) close(cancelFd);
    }
};

NetworkUpdater::NetworkUpdater(Platform& platform)
    : platform_(platform), link_(std::make_shared<Link>()) {
    link_->updater = this;
}

NetworkUpdater::~NetworkUpdater() {
    // After this join the worker can post nothing more; clearing the link then disarms a
    // completion already queued.
    Cancel();
    link_->updater = nullptr;
}

bool NetworkUpdater::Start(Window* owner, std::string_view address) {
    if (job_) return false;
    // The worker captures this reference instead of the updater, so it touches no member from its
    // own thread. The platform has to outlive the worker.
    Platform& platform = platform_;
    auto job = std::make_unique<Job>();
    job->serial = nextSerial_++;
    job->cancelFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    FetchTarget target{std::string(address), port,
                       FetchClock::now() + std::chrono::milliseconds(timeoutMs)};
    if (job->cancelFd >= 0) {
        auto work = [&platform, link = link_, serial = job->serial, target = std::move(target),
                     cancelFd = job->cancelFd] {
            FetchResult result = FetchUpdate(target, cancelFd);
            if (result.outcome == FetchOutcome::Cancelled) return;
            // The task shares ownership of the Link, so its test is valid even after the updater
            // is gone. It is mutable because a const result could not be moved out.
            platform.PostTask([link, serial, result = std::move(result)]() mutable {
                if (link->updater) link->updater->Finish(serial, std::move(result));
            });
        };
        try {
            job->worker = std::thread(std::move(work));
        } catch (const std::system_error&) {
        }
    }
    if (!job->worker.joinable()) {
        const UpdateMessage m = MessageOf({FetchOutcome::NotStarted, {}});
        platform.MessageBox(nullptr, m.text, m.caption, kMbOk | kMbIconExclamation);
        return false;
    }
    // Finish comes through the event loop, so even a very quick worker cannot have its result
    // handled before job_ is set.
    owner_ = owner;
    job_ = std::move(job);
    return true;
}

void NetworkUpdater::SetOwner(Window* owner) {
    owner_ = owner;
}

void NetworkUpdater::Cancel() {
    if (!job_) return;
    // An eventfd takes an 8-byte integer; adding 1 to its counter makes it readable, which wakes
    // the worker.
    const uint64_t one = 1;
    (void)!write(job_->cancelFd, &one, sizeof one);
    // Every wait of the worker watches the cancel descriptor, so this join is immediate.
    job_.reset();
}

void NetworkUpdater::Finish(uint64_t serial, FetchResult result) {
    // If fetch 1 posted its result just before Cancel and fetch 2 has started since, serial 1 does
    // not match 2 and the old result is dropped.
    if (!job_ || job_->serial != serial) return;
    // The worker's last act was to post this: the join does not wait on the network.
    job_.reset();
    const UpdateMessage m = MessageOf(result);
    // job_ is already empty, so a Start made while the box is open can begin a new fetch.
    Window* owner = m.owned ? owner_ : nullptr;
    // Nothing of this object is touched after the box: its loop may close the owner and
    // end this updater with it.
    platform_.MessageBox(owner, m.text, m.caption, kMbOk | kMbIconExclamation);
}

}  // namespace nbx
