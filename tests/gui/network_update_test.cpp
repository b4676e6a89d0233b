// The network update on the real Qt back-end, offscreen: real key events reach the calculator
// while the fetch runs on its worker, and the outcome arrives through the event loop as a
// message box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <string>

#include "app/calculator.h"
#include "display/display_window.h"
#include "gui/qt_calculator_fixture.h"
#include "net/network_update.h"
#include "unit/net/loopback_server.h"

namespace nbx {
namespace {

using testing::LoopbackServer;

class QtNetworkUpdateTest : public QtCalculatorTest {
protected:
    void SetUp() override {
        QtCalculatorTest::SetUp();
        // An earlier test's close asked the application to quit, which makes every later
        // modal loop return at once; a short run of the main loop clears that.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QApplication::exec();
    }
    void TearDown() override {
        QtCalculatorTest::TearDown();
        SetNetworkTimeout(0);
        SetNetworkPortForTesting(0);
    }
    bool Fetching() const {
        return Calc() && Calc()->NetworkUpdate() && Calc()->NetworkUpdate()->Running();
    }
    std::string Shown() const { return Calc()->Display().ShownText(); }

    // Switches the automatic update on, due at once, for url, and lets the idle timer start it.
    void StartAutomaticUpdate(const char* url) {
        Calc()->Settings().autoUpdate = 1;
        Calc()->Settings().updateIntervalDays = 0;
        Calc()->Settings().lastUpdateTime = 0;
        std::strcpy(Calc()->Settings().updateUrl, url);
        Calc()->OnTimer(kIdleTimer);
    }

    struct Box {
        std::string text, title;
        QSize size;
    };
    // The next message box, accepted as soon as it shows; the loop runs until it has been, at
    // most ten seconds (then the title is empty).
    static Box AnswerNextBox() {
        Box seen;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            seen = {box->text().toStdString(), box->windowTitle().toStdString(),
                    box->frameGeometry().size()};
            box->accept();
        });
        answer.start(20);
        QElapsedTimer waited;
        waited.start();
        while (seen.title.empty() && waited.elapsed() < 10000) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        answer.stop();
        return seen;
    }
};

TEST_F(QtNetworkUpdateTest, KeysWorkWhileTheFetchRunsAndTheReplyComesAsABox) {
    StartQt();
    SetNetworkTimeout(3000);
    // The server waits before it answers, so the keys below are typed during the fetch.
    LoopbackServer server(LoopbackServer::Mode::Reply, "P:from the loopback", 400);
    SetNetworkPortForTesting(server.port);
    StartAutomaticUpdate("http://127.0.0.1/gui.prp");
    ASSERT_TRUE(Fetching());
    QTest::keyClicks(window->Client(), "12+34=");
    QApplication::processEvents();
    EXPECT_EQ(Shown(), "46.");
    EXPECT_TRUE(Fetching());

    const Box box = AnswerNextBox();
    server.Join();
    EXPECT_EQ(server.Request(), "GET /gui.prp\n");
    EXPECT_EQ(box.title, "Received data from host");
    EXPECT_EQ(box.text, "P:from the loopback");
    EXPECT_FALSE(Fetching());

    QTest::keyClicks(window->Client(), "*2=");
    QApplication::processEvents();
    EXPECT_EQ(Shown(), "92.");
}

// 50 MB of reply without a space make a box that still fits the screen.
TEST_F(QtNetworkUpdateTest, HugeReplyGivesABoxThatFitsTheScreen) {
    StartQt();
    SetNetworkTimeout(3000);
    LoopbackServer server(LoopbackServer::Mode::Flood);
    SetNetworkPortForTesting(server.port);
    StartAutomaticUpdate("127.0.0.1");
    ASSERT_TRUE(Fetching());

    const Box box = AnswerNextBox();
    server.Join();
    EXPECT_EQ(box.title, "Received data from host");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_GT(box.size.width(), 0);
    EXPECT_LE(box.size.width(), screen.width());
    EXPECT_LE(box.size.height(), screen.height());
}

// Closing the window while a fetch waits on a silent host ends it at once.
TEST_F(QtNetworkUpdateTest, ClosingDuringAFetchDoesNotWaitForIt) {
    StartQt();
    LoopbackServer server(LoopbackServer::Mode::Silent);
    SetNetworkPortForTesting(server.port);
    StartAutomaticUpdate("127.0.0.1");
    ASSERT_TRUE(Fetching());
    // Closed while it waits for the answer, not while it is still connecting.
    ASSERT_TRUE(server.WaitForRequest());
    QElapsedTimer took;
    took.start();
    CloseQt();
    EXPECT_LT(took.elapsed(), kDefaultNetworkTimeoutMs / 2);
    EXPECT_EQ(Calc(), nullptr);
    server.Join();
    EXPECT_EQ(server.Request(), "GET /update.prp\n");
}

}  // namespace
}  // namespace nbx
