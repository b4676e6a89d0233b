#include "net/network_update.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/calculator.h"
#include "app/signals.h"
#include "engine/commands.h"
#include "platform/headless/headless_platform.h"
#include "unit/net/loopback_server.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

using testing::LoopbackServer;
using testing::RefusingPort;
using Mode = LoopbackServer::Mode;
using Clock = std::chrono::steady_clock;

constexpr unsigned kExclamationOk = kMbOk | kMbIconExclamation;
// Room for a loaded machine on top of a deadline; a fetch that ends later is wrong.
constexpr auto kSlack = std::chrono::milliseconds(1500);
// The deadline most tests use, so that the silent servers cost little.
constexpr int kTestDeadlineMs = 600;

std::string Unwrapped(std::string text) {
    std::erase(text, '\n');
    return text;
}

size_t LongestLine(const std::string& text) {
    size_t longest = 0, run = 0;
    for (char c : text) {
        run = c == '\n' ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

// ---------------------------------------------------------------- address, request, text

struct SplitCase {
    const char* address;
    const char* host;
    const char* path;
};

TEST(UpdateAddressTest, SplitsPrefixHostAndPath) {
    const SplitCase cases[] = {
        {"http://www.ondrel.invalid/update.prp", "www.ondrel.invalid", "update.prp"},
        {"www.ondrel.invalid/a/b.prp", "www.ondrel.invalid", "a/b.prp"},
        {"www.ondrel.invalid", "www.ondrel.invalid", ""},
        {"www.ondrel.invalid/", "www.ondrel.invalid", ""},
        // Pieces end only at slashes: a prefix without them belongs to the host.
        {"http:www.ondrel.invalid/x", "http:www.ondrel.invalid", "x"},
        {"http:///10.0.0.1//a//b.prp", "10.0.0.1", "/a//b.prp"},
        {"//10.0.0.1/p", "10.0.0.1", "p"},
        // Only the exact lower-case prefix is skipped.
        {"HTTP://host/p", "HTTP:", "/host/p"},
        {"http:", "", ""},
        {"http://", "", ""},
        {"http:/", "", ""},
        {"http:///", "", ""},
        {"", "", ""},
        {"///", "", ""},
    };
    for (const SplitCase& c : cases) {
        const UpdateAddress a = SplitUpdateAddress(c.address);
        EXPECT_EQ(a.host, c.host) << c.address;
        EXPECT_EQ(a.path, c.path) << c.address;
    }
}

TEST(UpdateAddressTest, RequestIsABareGetLineEndedByOneLineFeed) {
    EXPECT_EQ(UpdateRequest(""), "GET /update.prp\n");
    EXPECT_EQ(UpdateRequest("a/b.prp"), "GET /a/b.prp\n");
    EXPECT_EQ(UpdateRequest("/x//y"), "GET //x//y\n");
}

TEST(ReplyTextTest, KeepsEveryByteAndMarksNulsAndControls) {
    const char bytes[] = {'a', 'b', '\0', 'c', '\0', '\xE9', '\x07', '\x7F', '\t', 'd'};
    EXPECT_EQ(ReplyText(bytes, sizeof bytes), std::string("ab?c?\xE9?? d"));
    EXPECT_EQ(ReplyText(bytes, 0), "");
    const std::string ends = "one\r\ntwo\rthree\n\nfour";
    EXPECT_EQ(ReplyText(ends.data(), ends.size()), "one\ntwo\nthree\n\nfour");
}

TEST(ReplyTextTest, WrapsLongLinesAtSpacesOrHard) {
    const std::string word(30, 'w');
    const std::string words = word + ' ' + word + ' ' + word;  // 92 columns
    EXPECT_EQ(ReplyText(words.data(), words.size()), word + ' ' + word + '\n' + word);

    const std::string solid(1024, 'x');
    const std::string text = ReplyText(solid.data(), solid.size());
    EXPECT_EQ(LongestLine(text), kReplyColumns);
    EXPECT_EQ(Unwrapped(text), solid);

    const std::string exact(kReplyColumns, 'y');
    EXPECT_EQ(ReplyText(exact.data(), exact.size()), exact);
}

TEST(ReplyTextTest, KeepsAtMostAScreenfulOfLines) {
    std::string many;
    for (int i = 0; i < 200; ++i) many += "line\n";
    const std::string text = ReplyText(many.data(), many.size());
    std::vector<std::string> lines;
    size_t from = 0;
    for (;;) {
        const size_t end = text.find('\n', from);
        lines.push_back(text.substr(from, end - from));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    ASSERT_EQ(lines.size(), kReplyLines);
    EXPECT_EQ(lines.front(), "line");
    EXPECT_EQ(lines[kReplyLines - 2], "line");
    EXPECT_EQ(lines.back(), "...");

    const std::string few = "a\nb\nc";
    EXPECT_EQ(ReplyText(few.data(), few.size()), few);
}

// Whatever a host sends, the text fits the box: short lines, few of them, nothing that is
// not printable but the line ends.
TEST(ReplyTextTest, AnyBytesGiveATextThatFits) {
    std::mt19937 random(20);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(random() % (kMaxReply + 1), '\0');
        const int spread = 1 + static_cast<int>(random() % 256);  // small: many controls
        for (char& c : bytes) c = static_cast<char>(random() % spread);
        const std::string text = ReplyText(bytes.data(), bytes.size());
        EXPECT_LE(LongestLine(text), kReplyColumns);
        EXPECT_LE(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), kReplyLines - 1);
        for (char c : text) {
            const auto u = static_cast<unsigned char>(c);
            ASSERT_TRUE(c == '\n' || (u >= 0x20 && u != 0x7F)) << round;
        }
    }
}

// ---------------------------------------------------------------- against loopback servers

class NetworkUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner = platform.CreateWindow(WindowKind::Main, nullptr, 0, {0, 0, 200, 200}, 0, "owner");
        SetNetworkTimeout(kTestDeadlineMs);
        updater = std::make_unique<NetworkUpdater>(platform);
    }
    void TearDown() override {
        updater.reset();
        SetNetworkTimeout(0);
        SetNetworkPortForTesting(0);
        SetHostLookupForTesting(nullptr);
    }

    // Starts a fetch and runs the event loop until it has reported; the time it took.
    Clock::duration Fetch(uint16_t port, const std::string& address) {
        SetNetworkPortForTesting(port);
        const auto start = Clock::now();
        EXPECT_TRUE(updater->Start(owner, address));
        WaitUntilDone();
        return Clock::now() - start;
    }
    void WaitUntilDone() {
        const auto limit = Clock::now() + std::chrono::seconds(20);
        while (updater->Running() && Clock::now() < limit) {
            platform.WaitForTask(100);
            platform.ProcessPosted();
        }
        EXPECT_FALSE(updater->Running()) << "the fetch never reported";
    }

    void ExpectOneBox(const std::string& text, const std::string& caption) {
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].text, text);
        EXPECT_EQ(platform.boxes[0].caption, caption);
        EXPECT_EQ(platform.boxes[0].style, kExclamationOk);
        EXPECT_EQ(platform.boxes[0].owner, owner);
    }

    HeadlessPlatform platform;
    Window* owner = nullptr;
    std::unique_ptr<NetworkUpdater> updater;
};

TEST_F(NetworkUpdateTest, SendsTheRequestOfEachAddressFormAndShowsTheReply) {
    struct Case {
        const char* address;
        const char* request;
    };
    const Case cases[] = {
        {"127.0.0.1", "GET /update.prp\n"},
        {"127.0.0.1/", "GET /update.prp\n"},
        {"http://127.0.0.1/a/b.prp", "GET /a/b.prp\n"},
        {"127.0.0.1/a/b.prp", "GET /a/b.prp\n"},
        {"http:///127.0.0.1//a//b.prp", "GET //a//b.prp\n"},
        {"http://localhost/by/name.prp", "GET /by/name.prp\n"},
    };
    for (const Case& c : cases) {
        platform.boxes.clear();
        LoopbackServer server(Mode::Reply, "P:new\n");
        Fetch(server.port, c.address);
        server.Join();
        EXPECT_EQ(server.Request(), c.request) << c.address;
        ExpectOneBox("P:new\n", "Received data from host");
    }
    // The window stays usable, so it is never shown as busy.
    EXPECT_EQ(platform.waitCursors, 0);
}

TEST_F(NetworkUpdateTest, CallerAddressIsNotModified) {
    LoopbackServer server(Mode::Reply, "x");
    char address[] = "http://127.0.0.1/a/b.prp";
    Fetch(server.port, address);
    server.Join();
    EXPECT_STREQ(address, "http://127.0.0.1/a/b.prp");
}

TEST_F(NetworkUpdateTest, NulBytesInTheReplyDoNotCutTheText) {
    LoopbackServer server(Mode::Reply, std::string("first\0second", 12));
    Fetch(server.port, "127.0.0.1");
    server.Join();
    ExpectOneBox("first?second", "Received data from host");
}

// 50 MB come back: the first 1024 bytes are shown, wrapped to lines that fit a screen, and
// the rest is never read.
TEST_F(NetworkUpdateTest, HugeReplyShowsTheFirst1024BytesWrapped) {
    LoopbackServer server(Mode::Flood);
    const auto took = Fetch(server.port, "127.0.0.1/big.prp");
    server.Join();
    EXPECT_LT(took, std::chrono::milliseconds(kTestDeadlineMs) + kSlack);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Received data from host");
    std::string first;
    for (size_t i = 0; i < kMaxReply; ++i) first += static_cast<char>('A' + i % 26);
    EXPECT_EQ(Unwrapped(platform.boxes[0].text), first);
    EXPECT_LE(LongestLine(platform.boxes[0].text), kReplyColumns);
    EXPECT_LT(server.Flooded(), LoopbackServer::kFloodBytes);
}

// A reply that arrives a byte at a time is kept whole, not cut at the first piece.
TEST_F(NetworkUpdateTest, ReplyInManyPiecesIsShownWhole) {
    LoopbackServer server(Mode::Drip, "P:slow");
    Fetch(server.port, "127.0.0.1");
    server.Join();
    ExpectOneBox("P:slow", "Received data from host");
}

// Every way a fetch can fail ends by the deadline with its own message.
TEST_F(NetworkUpdateTest, EachFailureEndsByTheDeadlineWithItsMessage) {
    struct Case {
        Mode mode;
        const char* text;
    };
    const Case cases[] = {
        {Mode::Silent, "No answer from host in time"},
        {Mode::NeverAccept, "Couldn't make connection to host"},
        {Mode::Reset, "Connection reset by host"},
        {Mode::CloseAfterRequest, "No data received from host"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform.boxes.clear();
        LoopbackServer server(c.mode, {}, 100);
        const auto took = Fetch(server.port, "127.0.0.1/x.prp");
        server.Join();
        EXPECT_LT(took, std::chrono::milliseconds(kTestDeadlineMs) + kSlack);
        ExpectOneBox(c.text, "Network error");
        if (c.mode != Mode::NeverAccept) {
            EXPECT_EQ(server.Request(), "GET /x.prp\n");
        }
    }
}

TEST_F(NetworkUpdateTest, RefusedPortAndUnresolvableNameCannotConnect) {
    RefusingPort refusing;
    // A name under .invalid resolves nowhere; no outside host is asked to answer.
    for (const char* address : {"http://127.0.0.1/update.prp", "http://update.ondrel.invalid/u"}) {
        platform.boxes.clear();
        const auto took = Fetch(refusing.port, address);
        EXPECT_LT(took, std::chrono::milliseconds(kTestDeadlineMs) + kSlack) << address;
        ExpectOneBox("Couldn't make connection to host", "Network error");
    }
}

// A host that keeps dripping bytes cannot hold the fetch past its deadline; what came in
// time is shown.
TEST_F(NetworkUpdateTest, EndlessDripIsCutAtTheDeadline) {
    LoopbackServer server(Mode::DripForever);
    const auto took = Fetch(server.port, "127.0.0.1");
    server.Join();
    EXPECT_LT(took, std::chrono::milliseconds(kTestDeadlineMs) + kSlack);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Received data from host");
    const std::string& text = platform.boxes[0].text;
    ASSERT_FALSE(text.empty());
    EXPECT_LT(text.size(), kMaxReply);
    for (size_t i = 0; i < text.size(); ++i) EXPECT_EQ(text[i], 'a' + static_cast<int>(i % 26));
}

// Whether the request reaches the server before it closes decides between an empty reply,
// a reset and a failed send; each is told, and none raises a signal.
TEST_F(NetworkUpdateTest, ServerClosingAtOnceIsAlwaysTold) {
    for (int round = 0; round < 5; ++round) {
        platform.boxes.clear();
        LoopbackServer server(Mode::CloseAtOnce);
        Fetch(server.port, "127.0.0.1");
        server.Join();
        EXPECT_TRUE(server.Accepted());
        ASSERT_EQ(platform.boxes.size(), 1u);
        const auto& box = platform.boxes[0];
        EXPECT_EQ(box.caption, "Network error");
        EXPECT_TRUE(box.text == "No data received from host" ||
                    box.text == "Connection reset by host" || box.text == "Couldn't send to host")
            << box.text;
    }
}

TEST_F(NetworkUpdateTest, AddressWithoutHostCannotConnect) {
    for (const char* address : {"http:", "http://", "http:/", "", "/"}) {
        platform.boxes.clear();
        Fetch(1, address);
        ExpectOneBox("Couldn't make connection to host", "Network error");
    }
}

// A numeric host must be a dotted address; anything else that does not start with a letter
// is refused without a look-up.
TEST_F(NetworkUpdateTest, MalformedNumericHostCannotConnect) {
    for (const char* address : {"127.0.0.1:8080/x", "1.2.3.4.5", "-host/x", "300.1.1.1"}) {
        platform.boxes.clear();
        Fetch(1, address);
        ExpectOneBox("Couldn't make connection to host", "Network error");
    }
}

// The real deadline, once: a silent host is given up on five seconds after the start.
TEST_F(NetworkUpdateTest, SilentHostIsGivenUpOnAfterFiveSeconds) {
    SetNetworkTimeout(0);
    LoopbackServer server(Mode::Silent);
    const auto took = Fetch(server.port, "127.0.0.1");
    server.Join();
    EXPECT_GE(took, std::chrono::milliseconds(kDefaultNetworkTimeoutMs - 100));
    EXPECT_LT(took, std::chrono::milliseconds(kDefaultNetworkTimeoutMs) + kSlack);
    ExpectOneBox("No answer from host in time", "Network error");
}

TEST_F(NetworkUpdateTest, OneFetchAtATime) {
    LoopbackServer server(Mode::Reply, "once", 200);
    SetNetworkPortForTesting(server.port);
    ASSERT_TRUE(updater->Start(owner, "127.0.0.1"));
    EXPECT_FALSE(updater->Start(owner, "127.0.0.1/other"));
    WaitUntilDone();
    server.Join();
    EXPECT_EQ(server.Request(), "GET /update.prp\n");
    ExpectOneBox("once", "Received data from host");
}

// A completion still waiting in the event loop when the fetch is cancelled, or its updater
// gone, shows nothing and touches nothing.
TEST_F(NetworkUpdateTest, CompletionAfterCancelShowsNothing) {
    for (bool destroy : {false, true}) {
        LoopbackServer server(Mode::Reply, "late");
        SetNetworkPortForTesting(server.port);
        ASSERT_TRUE(updater->Start(owner, "127.0.0.1"));
        ASSERT_TRUE(platform.WaitForTask(10000));
        if (destroy) {
            updater.reset();
        } else {
            updater->Cancel();
        }
        platform.ProcessPosted();
        server.Join();
        EXPECT_TRUE(platform.boxes.empty());
    }
}

TEST_F(NetworkUpdateTest, TheBoxGoesToTheNewOwnerWhenTheFirstHasGone) {
    Window* other = platform.CreateWindow(WindowKind::Main, nullptr, 0, {}, 0, "other");
    LoopbackServer server(Mode::Reply, "moved", 100);
    SetNetworkPortForTesting(server.port);
    ASSERT_TRUE(updater->Start(owner, "127.0.0.1"));
    updater->SetOwner(other);
    WaitUntilDone();
    server.Join();
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].owner, other);
}

// ---------------------------------------------------------------- a resolver that hangs

std::atomic<bool> releaseLookup{false};

// Stands for a resolver with no answer: returns only when released (or after 10 s).
bool HangingLookup(const std::string&, sockaddr_in& address) {
    for (int i = 0; i < 1000 && !releaseLookup.load(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return true;
}

class HangingResolverTest : public NetworkUpdateTest {
protected:
    void SetUp() override {
        NetworkUpdateTest::SetUp();
        releaseLookup = false;
        SetHostLookupForTesting(&HangingLookup);
    }
    void TearDown() override {
        // The abandoned look-up finishes on its own thread, into state of its own.
        releaseLookup = true;
        const auto limit = Clock::now() + std::chrono::seconds(10);
        while (AbandonedLookups() > 0 && Clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(AbandonedLookups(), 0);
        NetworkUpdateTest::TearDown();
    }
};

TEST_F(HangingResolverTest, LookUpIsAbandonedAtTheDeadline) {
    RefusingPort refusing;
    const auto took = Fetch(refusing.port, "http://hangs.invalid/u.prp");
    EXPECT_LT(took, std::chrono::milliseconds(kTestDeadlineMs) + kSlack);
    ExpectOneBox("Couldn't make connection to host", "Network error");
    EXPECT_EQ(AbandonedLookups(), 1);
}

// Each fetch leaves its look-up behind; past a few, no more threads are started.
TEST_F(HangingResolverTest, AbandonedLookUpsAreBounded) {
    SetNetworkTimeout(100);
    for (int i = 0; i < kMostAbandonedLookups + 2; ++i) {
        platform.boxes.clear();
        Fetch(1, "hangs.invalid");
        ExpectOneBox("Couldn't make connection to host", "Network error");
        EXPECT_EQ(AbandonedLookups(), std::min(i + 1, kMostAbandonedLookups));
    }
}

TEST_F(HangingResolverTest, CancelDuringTheLookUpIsImmediate) {
    SetNetworkTimeout(0);
    ASSERT_TRUE(updater->Start(owner, "hangs.invalid"));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = Clock::now();
    updater.reset();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(kDefaultNetworkTimeoutMs / 2));
    platform.ProcessPosted();
    EXPECT_TRUE(platform.boxes.empty());
}

// ---------------------------------------------------------------- the calculator's update

class AutomaticUpdateTest : public testing::CalculatorFixture {
protected:
    void SetUp() override {
        CalculatorFixture::SetUp();
        SetNetworkTimeout(kTestDeadlineMs);
        calc->Settings().autoUpdate = 1;
        calc->Settings().updateIntervalDays = 0;
        std::strcpy(calc->Settings().updateUrl, "http://127.0.0.1/auto.prp");
        platform.unixSeconds = 100000;
    }
    void TearDown() override {
        CalculatorFixture::TearDown();
        SetNetworkTimeout(0);
        SetNetworkPortForTesting(0);
    }
    // The idle timer runs out once.
    void IdleExpires() {
        calc->RestartIdleTimer();
        platform.AdvanceTime(static_cast<unsigned>(calc->Settings().powerOffSeconds) * 1000u);
    }
    bool Fetching() const { return calc->NetworkUpdate() && calc->NetworkUpdate()->Running(); }
    void WaitUntilDone() {
        const auto limit = Clock::now() + std::chrono::seconds(20);
        while (Fetching() && Clock::now() < limit) {
            platform.WaitForTask(100);
            platform.ProcessPosted();
        }
        EXPECT_FALSE(Fetching()) << "the fetch never reported";
    }
};

TEST_F(AutomaticUpdateTest, TwoUpdatesInARowUseTheSameAddress) {
    const std::string before(calc->Settings().updateUrl);
    std::vector<std::string> requests;
    for (int64_t now : {int64_t{100000}, int64_t{200000}}) {
        LoopbackServer server(Mode::Reply, "news");
        SetNetworkPortForTesting(server.port);
        platform.unixSeconds = now;
        platform.boxes.clear();
        IdleExpires();
        WaitUntilDone();
        server.Join();
        requests.push_back(server.Request());
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].caption, "Received data from host");
        EXPECT_EQ(platform.boxes[0].text, "news");
        EXPECT_EQ(platform.boxes[0].owner, mainWindow);
        EXPECT_EQ(calc->Settings().lastUpdateTime, now);
    }
    EXPECT_EQ(requests, (std::vector<std::string>{"GET /auto.prp\n", "GET /auto.prp\n"}));
    EXPECT_EQ(std::string(calc->Settings().updateUrl), before);
}

class DefaultUpdateAddressTest : public testing::CalculatorFixture {};

TEST_F(DefaultUpdateAddressTest, NamesNoRealHost) {
    const UpdateAddress a = SplitUpdateAddress(calc->Settings().updateUrl);
    const std::string suffix = ".invalid";
    ASSERT_GE(a.host.size(), suffix.size());
    EXPECT_EQ(a.host.substr(a.host.size() - suffix.size()), suffix);
    EXPECT_EQ(a.path, "update.prp");
}

// While the fetch runs the calculator goes on computing; when the outcome comes, the keys
// typed before and after it all count.
TEST_F(AutomaticUpdateTest, KeysWorkDuringEveryKindOfFetch) {
    struct Case {
        Mode mode;
        const char* caption;
        const char* text;  // null: the reply is not checked here
    };
    const Case cases[] = {
        {Mode::Silent, "Network error", "No answer from host in time"},
        {Mode::DripForever, "Received data from host", nullptr},
        {Mode::Reset, "Network error", "Connection reset by host"},
        {Mode::CloseAfterRequest, "Network error", "No data received from host"},
        {Mode::Flood, "Received data from host", nullptr},
    };
    int64_t now = 100000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Each server first waits, so that the keys below are typed while the fetch runs.
        LoopbackServer server(c.mode, {}, 300);
        SetNetworkPortForTesting(server.port);
        platform.unixSeconds = now += 10;
        platform.boxes.clear();
        Key(kCmdAllClear);
        IdleExpires();
        ASSERT_TRUE(Fetching());
        Keys("12+3");
        EXPECT_EQ(Shown(), "3");
        Keys("4=");
        EXPECT_EQ(Shown(), "46.");
        Keys("*2");
        EXPECT_TRUE(Fetching());
        WaitUntilDone();
        server.Join();
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].caption, c.caption);
        if (c.text) {
            EXPECT_EQ(platform.boxes[0].text, c.text);
        }
        EXPECT_EQ(platform.boxes[0].owner, mainWindow);
        Keys("=");
        EXPECT_EQ(Shown(), "92.");
    }
}

// The Data page's button (hidden, but still wired) fetches what its "URL:" field names; the
// sheet may close first, and the box then goes to the main window.
TEST_F(AutomaticUpdateTest, DataPageButtonFetchesAndReportsAfterTheSheetCloses) {
    constexpr int kDataPage = 5;
    LoopbackServer server(Mode::Reply, "by hand", 300);
    SetNetworkPortForTesting(server.port);
    calc->Settings().autoUpdate = 0;
    dialogs.sheetScripts.push_back([&](HeadlessSheet& s) {
        s.ShowPage(kDataPage);
        HeadlessDialog& page = *s.Page(kDataPage);
        page.SetItemText(1165, "127.0.0.1/manual.prp");
        page.ShowItem(1007, true);
        page.Click(1007);
        s.Cancel();
    });
    Key(116);  // Options
    ASSERT_TRUE(dialogs.sheetScripts.empty());
    EXPECT_TRUE(platform.boxes.empty());
    Keys("6*7=");
    EXPECT_EQ(Shown(), "42.");
    const auto limit = Clock::now() + std::chrono::seconds(20);
    while (platform.boxes.empty() && Clock::now() < limit) {
        platform.WaitForTask(100);
        platform.ProcessPosted();
    }
    server.Join();
    EXPECT_EQ(server.Request(), "GET /manual.prp\n");
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, "by hand");
    EXPECT_EQ(platform.boxes[0].owner, mainWindow);
}

// Closing the window, or a signal, while a fetch waits on a silent host ends it at once: no
// box, and no waiting on the deadline.
TEST_F(AutomaticUpdateTest, CloseOrSignalDuringAFetchEndsItAtOnce) {
    SetNetworkTimeout(0);
    for (bool bySignal : {false, true}) {
        SCOPED_TRACE(bySignal ? "signal" : "close");
        if (!calc) Launch();
        calc->Settings().autoUpdate = 1;
        calc->Settings().updateIntervalDays = 0;
        std::strcpy(calc->Settings().updateUrl, "http://127.0.0.1/auto.prp");
        platform.unixSeconds += 10;
        LoopbackServer server(Mode::Silent);
        SetNetworkPortForTesting(server.port);
        IdleExpires();
        ASSERT_TRUE(Fetching());
        Keys("7");
        // The fetch must be waiting for its answer, not still connecting, when it is ended.
        ASSERT_TRUE(server.WaitForRequest());
        const auto start = Clock::now();
        if (bySignal) {
            RequestOrderlyShutdown(*app);
            platform.ProcessPosted();
            mainWindow = nullptr;
            calc = nullptr;
        } else {
            Close();
        }
        EXPECT_EQ(app->TheCalculator(), nullptr);
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(kDefaultNetworkTimeoutMs / 2));
        platform.ProcessPosted();
        EXPECT_TRUE(platform.boxes.empty());
        server.Join();
        EXPECT_EQ(server.Request(), "GET /auto.prp\n");
    }
}

}  // namespace
}  // namespace nbx
