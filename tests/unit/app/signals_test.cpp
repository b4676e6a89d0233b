// SIGTERM, SIGINT and SIGHUP end the calculator as closing its window does: the handler only
// wakes the event loop, which evaluates what is pending and writes the settings and the data
// file; the next start finds them.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "app/signals.h"
#include "engine/commands.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

class ShutdownSignalTest : public testing::CalculatorFixture,
                           public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        RemoveShutdownSignals();
        CalculatorFixture::TearDown();
    }
    // What the event loop does when the pipe turns readable, then the loop's next turn.
    void RunEventLoopOnce() {
        handled = HandleShutdownSignals(*app);
        platform.ProcessPosted();
        if (!app->MainWindow()) {
            mainWindow = nullptr;
            calc = nullptr;
        }
    }
    bool handled = false;
};

TEST_P(ShutdownSignalTest, ClosesAsTheWindowDoesAndTheNextStartFindsEverything) {
    ASSERT_GE(InstallShutdownSignals(), 0);
    Keys("7");
    Key(kCmdMemoryInput);
    Keys("4");
    Key(kCmdEnterData);
    Keys("6");
    Key(kCmdEnterData);
    Key(kCmdAllClear);
    Keys("2+3*4");  // both operators still pending

    ASSERT_EQ(raise(GetParam()), 0);  // the process lives on: the handler only wrote a byte
    EXPECT_EQ(app->TheCalculator(), calc) << "nothing may happen inside the handler";
    RunEventLoopOnce();
    EXPECT_TRUE(handled);
    EXPECT_EQ(app->TheCalculator(), nullptr);
    EXPECT_EQ(app->MainWindow(), nullptr);
    for (const char* record : {"Mode", "Display", "MainKeypad", "FunctionKeypad"}) {
        EXPECT_TRUE(FileExists(SettingsPath(record))) << record;
    }
    EXPECT_TRUE(FileExists(WorkPath("default.dat")));

    Launch();
    EXPECT_EQ(Shown(), "14.");
    EXPECT_EQ(calc->GetEngine().Memory(0), 7);
    EXPECT_EQ(calc->GetEngine().StatisticsRegisters().count, 2);
    EXPECT_EQ(calc->GetEngine().StatisticsRegisters().sumX, 10);
    EXPECT_EQ(calc->GetEngine().StatisticsRegisters().sumX2, 52);
}

INSTANTIATE_TEST_SUITE_P(EachSignal, ShutdownSignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

class ShutdownSignalPipeTest : public testing::CalculatorFixture {
protected:
    void TearDown() override {
        RemoveShutdownSignals();
        CalculatorFixture::TearDown();
    }
};

TEST_F(ShutdownSignalPipeTest, NoSignalNoClose) {
    ASSERT_GE(InstallShutdownSignals(), 0);
    EXPECT_EQ(TakeShutdownSignal(), 0);
    EXPECT_FALSE(HandleShutdownSignals(*app));
    platform.ProcessPosted();
    EXPECT_EQ(app->TheCalculator(), calc);
}

TEST_F(ShutdownSignalPipeTest, PipeIsNonBlockingCloseOnExecAndReportsTheLastSignal) {
    const int fd = InstallShutdownSignals();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(InstallShutdownSignals(), fd) << "installing twice keeps the one pipe";
    EXPECT_TRUE(fcntl(fd, F_GETFL) & O_NONBLOCK);
    EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
    // Each handler gives way to the default action after it fired, so raise each only once.
    ASSERT_EQ(raise(SIGHUP), 0);
    ASSERT_EQ(raise(SIGINT), 0);
    EXPECT_EQ(TakeShutdownSignal(), SIGINT);
    EXPECT_EQ(TakeShutdownSignal(), 0) << "the pipe is empty once read";
}

TEST_F(ShutdownSignalPipeTest, HandlerKeepsErrnoAndGivesWayToTheDefaultAfterFiring) {
    ASSERT_GE(InstallShutdownSignals(), 0);
    errno = EDOM;
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_EQ(errno, EDOM);
    struct sigaction now {};
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    EXPECT_EQ(TakeShutdownSignal(), SIGTERM);
}

TEST_F(ShutdownSignalPipeTest, IgnoredSignalsStayIgnoredAndRemoveRestoresTheEarlierActions) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction saved {};
    ASSERT_EQ(sigaction(SIGHUP, &ignore, &saved), 0);
    ASSERT_GE(InstallShutdownSignals(), 0);
    struct sigaction now {};
    sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN) << "nohup's choice is kept";
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_NE(now.sa_handler, SIG_DFL);
    RemoveShutdownSignals();
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    EXPECT_EQ(TakeShutdownSignal(), 0) << "no pipe once removed";
    sigaction(SIGHUP, &saved, nullptr);
}

TEST_F(ShutdownSignalPipeTest, RequestWithoutWindowDoesNothing) {
    Close();
    ASSERT_EQ(app->MainWindow(), nullptr);
    RequestOrderlyShutdown(*app);
    platform.ProcessPosted();
    EXPECT_EQ(app->TheCalculator(), nullptr);
}

// A signal that comes while the start-up still loads (before the event loop runs) waits in
// the pipe: the loop's first turn closes in order, with what the start loaded.
class EarlySignalTest : public testing::CalculatorEnvironment {
protected:
    void TearDown() override {
        RemoveShutdownSignals();
        CalculatorEnvironment::TearDown();
    }
};

TEST_F(EarlySignalTest, ASignalDuringTheStartClosesOnceTheEventLoopRuns) {
    std::vector<uint8_t> data(48, 0);
    data[0] = data[4] = 1;  // a 1 × 1 array
    for (int k = 2; k < 10; ++k) data[4 * k] = 1;
    const double value = 42;
    std::memcpy(data.data() + 40, &value, 8);
    {
        std::ofstream out(WorkPath("default.dat"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.data()),
                  static_cast<std::streamsize>(data.size()));
    }
    ASSERT_GE(InstallShutdownSignals(), 0);
    ASSERT_EQ(raise(SIGTERM), 0);
    Launch();
    EXPECT_EQ(app->TheCalculator(), calc) << "the start runs to its end";
    EXPECT_EQ(Shown(), "42.");
    platform.Run();  // the event loop's first turn
    EXPECT_TRUE(HandleShutdownSignals(*app));
    platform.ProcessPosted();
    mainWindow = nullptr;
    calc = nullptr;
    EXPECT_EQ(app->MainWindow(), nullptr);
    EXPECT_EQ(platform.quitCode, 0);
    for (const char* record : {"Mode", "Display", "MainKeypad", "FunctionKeypad"}) {
        EXPECT_TRUE(FileExists(SettingsPath(record))) << record;
    }
    EXPECT_EQ(ReadFile(WorkPath("default.dat")), data);
}

}  // namespace
}  // namespace nbx
