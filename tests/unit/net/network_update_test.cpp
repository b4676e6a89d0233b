#include "net/network_update.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/calculator.h"
#include "platform/headless/headless_platform.h"
#include "unit/net/loopback_server.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

using testing::LoopbackServer;
using testing::RefusingPort;
using Mode = LoopbackServer::Mode;

constexpr unsigned kExclamationOk = kMbOk | kMbIconExclamation;

// ---------------------------------------------------------------- address and request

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

TEST(UpdateAddressTest, ReplyTextKeepsEveryByteAndMarksNuls) {
    const char bytes[] = {'a', 'b', '\0', 'c', '\0', '\xE9'};
    EXPECT_EQ(ReplyText(bytes, sizeof bytes), std::string("ab?c?\xE9"));
    EXPECT_EQ(ReplyText(bytes, 0), "");
}

// ---------------------------------------------------------------- against loopback servers

class NetworkUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPlatform(&platform);
        owner = platform.CreateWindow(WindowKind::Main, nullptr, 0, {0, 0, 200, 200}, 0, "owner");
        // Short, so the silent servers cost little; each step still has its own limit.
        SetNetworkTimeout(300);
    }
    void TearDown() override {
        SetNetworkTimeout(0);
        SetNetworkPortForTesting(0);
        SetPlatform(nullptr);
    }

    void Fetch(uint16_t port, const std::string& address) {
        SetNetworkPortForTesting(port);
        NetworkUpdate(owner, address.c_str());
    }

    void ExpectOneBox(const std::string& text, const std::string& caption, Window* boxOwner) {
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].text, text);
        EXPECT_EQ(platform.boxes[0].caption, caption);
        EXPECT_EQ(platform.boxes[0].style, kExclamationOk);
        EXPECT_EQ(platform.boxes[0].owner, boxOwner);
    }

    // The wait cursor went up once and the arrow is back.
    void ExpectCursorRestored() {
        EXPECT_EQ(platform.waitCursors, 1);
        EXPECT_GE(platform.arrowCursors, 1);
    }

    HeadlessPlatform platform;
    Window* owner = nullptr;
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
        platform.waitCursors = platform.arrowCursors = 0;
        LoopbackServer server(Mode::Reply, "P:new\n");
        Fetch(server.port, c.address);
        server.Join();
        EXPECT_EQ(server.Request(), c.request) << c.address;
        ExpectOneBox("P:new\n", "Received data from host", owner);
        ExpectCursorRestored();
    }
}

TEST_F(NetworkUpdateTest, CallerAddressIsNotModified) {
    LoopbackServer server(Mode::Reply, "x");
    char address[] = "http://127.0.0.1/a/b.prp";
    SetNetworkPortForTesting(server.port);
    NetworkUpdate(owner, address);
    server.Join();
    EXPECT_STREQ(address, "http://127.0.0.1/a/b.prp");
}

TEST_F(NetworkUpdateTest, LongReplyShowsExactlyTheFirst1024Bytes) {
    std::string reply;
    for (int i = 0; i < 3000; ++i) reply += static_cast<char>('a' + i % 26);
    LoopbackServer server(Mode::Reply, reply);
    Fetch(server.port, "127.0.0.1/big.prp");
    server.Join();
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text.size(), kMaxReply);
    EXPECT_EQ(platform.boxes[0].text, reply.substr(0, kMaxReply));
}

TEST_F(NetworkUpdateTest, NulBytesInTheReplyDoNotCutTheText) {
    LoopbackServer server(Mode::Reply, std::string("first\0second", 12));
    Fetch(server.port, "127.0.0.1");
    server.Join();
    ExpectOneBox("first?second", "Received data from host", owner);
}

TEST_F(NetworkUpdateTest, SilentServerTimesOutAndShowsNothing) {
    LoopbackServer server(Mode::Silent);
    Fetch(server.port, "127.0.0.1/quiet.prp");
    // The call has returned, so the server sees the client close and ends.
    server.Join();
    EXPECT_EQ(server.Request(), "GET /quiet.prp\n");
    EXPECT_TRUE(platform.boxes.empty());
    ExpectCursorRestored();
}

TEST_F(NetworkUpdateTest, ServerThatNeverCompletesTheConnectionTimesOut) {
    LoopbackServer server(Mode::NeverAccept);
    Fetch(server.port, "127.0.0.1");
    ExpectOneBox("Couldn't make connection to host", "Network error", owner);
    ExpectCursorRestored();
}

TEST_F(NetworkUpdateTest, ServerClosingAfterTheRequestShowsAnEmptyReply) {
    LoopbackServer server(Mode::CloseAfterRequest);
    Fetch(server.port, "127.0.0.1");
    server.Join();
    EXPECT_EQ(server.Request(), "GET /update.prp\n");
    ExpectOneBox("", "Received data from host", owner);
}

// Whether the request reaches the server before it closes decides between an empty reply,
// a reset (nothing shown) and a failed send; the program must survive each, with no signal.
TEST_F(NetworkUpdateTest, ServerClosingAtOnceEndsTheCallQuietly) {
    for (int round = 0; round < 5; ++round) {
        platform.boxes.clear();
        LoopbackServer server(Mode::CloseAtOnce);
        Fetch(server.port, "127.0.0.1");
        server.Join();
        EXPECT_TRUE(server.Accepted());
        ASSERT_LE(platform.boxes.size(), 1u);
        if (platform.boxes.empty()) continue;
        const auto& box = platform.boxes[0];
        const bool emptyReply = box.caption == "Received data from host" && box.text.empty();
        const bool sendFailed =
            box.caption == "Network error" && box.text == "Couldn't send to host";
        EXPECT_TRUE(emptyReply || sendFailed) << box.caption << ": " << box.text;
    }
}

TEST_F(NetworkUpdateTest, RefusedPortCannotConnect) {
    RefusingPort refusing;
    Fetch(refusing.port, "http://127.0.0.1/update.prp");
    ExpectOneBox("Couldn't make connection to host", "Network error", owner);
    ExpectCursorRestored();
}

TEST_F(NetworkUpdateTest, AddressWithoutHostCannotConnect) {
    for (const char* address : {"http:", "http://", "http:/", "", "/"}) {
        platform.boxes.clear();
        platform.waitCursors = platform.arrowCursors = 0;
        Fetch(1, address);
        ExpectOneBox("Couldn't make connection to host", "Network error", owner);
        ExpectCursorRestored();
    }
    platform.boxes.clear();
    NetworkUpdate(owner, nullptr);
    ExpectOneBox("Couldn't make connection to host", "Network error", owner);
}

// A numeric host must be a dotted address; anything else that does not start with a letter
// is refused without a look-up.
TEST_F(NetworkUpdateTest, MalformedNumericHostCannotConnect) {
    for (const char* address : {"127.0.0.1:8080/x", "1.2.3.4.5", "-host/x", "300.1.1.1"}) {
        platform.boxes.clear();
        Fetch(1, address);
        ExpectOneBox("Couldn't make connection to host", "Network error", owner);
    }
}

// ---------------------------------------------------------------- the idle timer's update

class AutomaticUpdateTest : public testing::CalculatorFixture {
protected:
    void TearDown() override {
        SetNetworkTimeout(0);
        SetNetworkPortForTesting(0);
        CalculatorFixture::TearDown();
    }
    // The idle timer runs out once.
    void IdleExpires() {
        calc->RestartIdleTimer();
        platform.AdvanceTime(static_cast<unsigned>(calc->powerOffSeconds) * 1000u);
    }
};

TEST_F(AutomaticUpdateTest, TwoUpdatesInARowUseTheSameAddress) {
    SetNetworkTimeout(300);
    calc->autoUpdate = 1;
    calc->updateIntervalDays = 0;
    std::strcpy(calc->updateUrl, "http://127.0.0.1/auto.prp");
    const std::string before(calc->updateUrl);

    std::vector<std::string> requests;
    for (int64_t now : {int64_t{100000}, int64_t{200000}}) {
        LoopbackServer server(Mode::Reply, "news");
        SetNetworkPortForTesting(server.port);
        platform.unixSeconds = now;
        platform.boxes.clear();
        IdleExpires();
        server.Join();
        requests.push_back(server.Request());
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].caption, "Received data from host");
        EXPECT_EQ(platform.boxes[0].text, "news");
        EXPECT_EQ(platform.boxes[0].owner, mainWindow);
        EXPECT_EQ(calc->lastUpdateTime, now);
    }
    EXPECT_EQ(requests, (std::vector<std::string>{"GET /auto.prp\n", "GET /auto.prp\n"}));
    EXPECT_EQ(std::string(calc->updateUrl), before);
}

TEST_F(AutomaticUpdateTest, DefaultAddressNamesNoRealHost) {
    const UpdateAddress a = SplitUpdateAddress(calc->updateUrl);
    const std::string suffix = ".invalid";
    ASSERT_GE(a.host.size(), suffix.size());
    EXPECT_EQ(a.host.substr(a.host.size() - suffix.size()), suffix);
    EXPECT_EQ(a.path, "update.prp");
}

}  // namespace
}  // namespace nbx
