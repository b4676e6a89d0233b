// One history tape for every window: calculators in processes of their own on one settings and
// data folder, typed at in turn, each line in the file as soon as it is shown and in the order
// it was computed, whichever window closes last; a window killed with SIGKILL loses no line it
// showed; Clear Tape in one window empties the file for all, and the others do not write their
// old lines back; the cut-back to the last 1,000 lines waits for the lock and loses no line
// appended meanwhile; a tape kept because it could not be read is never touched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/tape_panel.h"
#include "engine/tape.h"
#include "platform/platform.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

std::vector<std::string> LinesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find('\n', start);
        lines.push_back(bytes.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

ino_t Inode(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A calculator in a child process, typed at through a pipe.
struct Window {
    pid_t pid = -1;
    int to = -1;
    int from = -1;
};

constexpr int kAnswerMs = 20000;

class SharedTapeTest : public testing::CalculatorEnvironment {
protected:
    void SetUp() override {
        CalculatorEnvironment::SetUp();
        // A window that died must fail the test, not end it with a signal.
        oldPipe_ = signal(SIGPIPE, SIG_IGN);
    }
    void TearDown() override {
        for (Window& w : windows_) {
            if (w.pid > 0) Kill(w);
        }
        signal(SIGPIPE, oldPipe_);
        CalculatorEnvironment::TearDown();
    }

    std::string TapeFile() const { return data.Path() + "/Ondrel/Numbrix/tape.txt"; }

    // Starts a window; it is ready once it answers.
    Window& Open() {
        int down[2];
        int up[2];
        EXPECT_EQ(pipe(down), 0);
        EXPECT_EQ(pipe(up), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(down[1]);
            close(up[0]);
            Serve(down[0], up[1]);
        }
        close(down[0]);
        close(up[1]);
        windows_.push_back({pid, down[1], up[0]});
        EXPECT_GT(pid, 0);
        EXPECT_TRUE(Answered(windows_.back(), kAnswerMs)) << "the window did not start";
        return windows_.back();
    }
    // Keys typed in the window, "clear" for Clear Tape (answered Yes), "close" to close it.
    void Send(Window& w, const std::string& command) {
        const std::string message = command + "\n";
        ASSERT_EQ(write(w.to, message.data(), message.size()),
                  static_cast<ssize_t>(message.size()));
    }
    bool Answered(Window& w, int timeoutMs) {
        pollfd p{w.from, POLLIN, 0};
        char c = 0;
        return poll(&p, 1, timeoutMs) == 1 && read(w.from, &c, 1) == 1 && c == 'k';
    }
    bool Tell(Window& w, const std::string& command) {
        Send(w, command);
        return Answered(w, kAnswerMs);
    }
    // Closes the window as its Close item does; true when it ended cleanly.
    bool CloseWindow(Window& w) {
        const bool answered = Tell(w, "close");
        return Reap(w) == 0 && answered;
    }
    void Kill(Window& w) {
        kill(w.pid, SIGKILL);
        EXPECT_EQ(Reap(w), SIGKILL + 128);
    }

    // The exit status, or 128 + the signal that ended it.
    int Reap(Window& w) {
        int status = 0;
        const pid_t pid = w.pid;
        w.pid = -1;
        close(w.to);
        close(w.from);
        if (waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    // The child: a whole calculator on the test's folders, doing as it is told.
    [[noreturn]] void Serve(int in, int out) {
        Launch();
        const char ok = 'k';
        if (write(out, &ok, 1) != 1) _exit(2);
        std::string command;
        char c = 0;
        while (read(in, &c, 1) == 1) {
            if (c != '\n') {
                command += c;
                continue;
            }
            if (command == "close") {
                Close();
                if (write(out, &ok, 1) != 1) _exit(2);
                _exit(0);
            }
            if (command == "clear") {
                calc->ShowTape(true);
                platform.boxAnswers = {kIdYes};
                calc->Panel().OnCommand(kTapeClear, 0);
            } else {
                Keys(command);
            }
            if (write(out, &ok, 1) != 1) _exit(2);
            command.clear();
        }
        _exit(3);
    }
    // A deque, so that a window once opened stays where it is.
    std::deque<Window> windows_;
    void (*oldPipe_)(int) = nullptr;
};

// Two windows typed at in turn: each line is in the file once the window shows it, between
// the other window's lines; after both close (the one that started first closing first, which
// once left only the other's lines) every line is there in order, with its exact value.
TEST_F(SharedTapeTest, TwoWindowsInterleaveTheirLinesAndLoseNone) {
    Window& a = Open();
    Window& b = Open();
    struct Turn {
        Window* window;
        const char* keys;
        const char* line;  // as the file holds it
    };
    const Turn turns[] = {
        {&a, "1+2=", "1 + 2 = 3\t0x1.8p+1"},        {&b, "10-4=", "10 - 4 = 6\t0x1.8p+2"},
        {&a, "3*3=", "3 \xC3\x97 3 = 9\t0x1.2p+3"}, {&b, "7+7=", "7 + 7 = 14\t0x1.cp+3"},
        {&b, "2+2=", "2 + 2 = 4\t0x1p+2"},          {&a, "1/4=", "1 \xC3\xB7 4 = 0.25\t0x1p-2"},
    };
    std::vector<std::string> expected;
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.keys);
        ASSERT_TRUE(Tell(*t.window, t.keys));
        expected.push_back(t.line);
        EXPECT_EQ(LinesOf(testing::ReadText(TapeFile())), expected);
    }
    ASSERT_TRUE(CloseWindow(a));
    EXPECT_EQ(LinesOf(testing::ReadText(TapeFile())), expected);
    // The window closed last still had only its own lines in memory.
    ASSERT_TRUE(Tell(b, "5-6="));
    expected.push_back("5 - 6 = -1\t-0x1p+0");
    ASSERT_TRUE(CloseWindow(b));
    EXPECT_EQ(LinesOf(testing::ReadText(TapeFile())), expected);

    // The next start lists them all, in order.
    Launch();
    ASSERT_EQ(calc->GetEngine().HistoryTape().Count(), static_cast<int>(expected.size()));
    EXPECT_EQ(calc->GetEngine().HistoryTape().Line(1), "10 - 4 = 6");
    EXPECT_EQ(calc->GetEngine().HistoryTape().Line(6), "5 - 6 = -1");
}

// SIGKILL mid-session: the lines the window had shown are in the file, after the earlier
// session's, and the next start lists them; nothing half-written is left.
TEST_F(SharedTapeTest, AKilledWindowLosesNoLineItHadShown) {
    std::filesystem::create_directories(data.Path() + "/Ondrel/Numbrix");
    std::ofstream(TapeFile(), std::ios::binary) << "1 + 1 = 2\t0x1p+1\n";
    Window& w = Open();
    for (const char* keys : {"2+3=", "4*5=", "(1+2)*3="}) ASSERT_TRUE(Tell(w, keys));
    Kill(w);
    EXPECT_EQ(LinesOf(testing::ReadText(TapeFile())),
              (std::vector<std::string>{"1 + 1 = 2\t0x1p+1", "2 + 3 = 5\t0x1.4p+2",
                                        "4 \xC3\x97 5 = 20\t0x1.4p+4",
                                        "(1 + 2) \xC3\x97 3 = 9\t0x1.2p+3"}));
    Launch();
    EXPECT_TRUE(platform.boxes.empty());
    ASSERT_EQ(calc->GetEngine().HistoryTape().Count(), 4);
    EXPECT_EQ(calc->GetEngine().HistoryTape().Line(3), "(1 + 2) \xD7 3 = 9");
    for (const std::string& name : testing::TempFolder::List(data.Path() + "/Ondrel/Numbrix")) {
        EXPECT_EQ(name, "tape.txt");
    }
}

// Clear Tape in one window empties the file for both; the other window's next line is the
// file's only one, and neither window's close brings the cleared lines back.
TEST_F(SharedTapeTest, ClearInOneWindowClearsTheFileForBoth) {
    Window& a = Open();
    Window& b = Open();
    ASSERT_TRUE(Tell(a, "1+1="));
    ASSERT_TRUE(Tell(b, "2+2="));
    ASSERT_TRUE(Tell(a, "clear"));
    EXPECT_EQ(testing::ReadText(TapeFile()), "");
    ASSERT_TRUE(Tell(b, "3+3="));
    EXPECT_EQ(testing::ReadText(TapeFile()), "3 + 3 = 6\t0x1.8p+2\n");
    ASSERT_TRUE(CloseWindow(b));
    EXPECT_EQ(testing::ReadText(TapeFile()), "3 + 3 = 6\t0x1.8p+2\n");
    ASSERT_TRUE(CloseWindow(a));
    EXPECT_EQ(testing::ReadText(TapeFile()), "3 + 3 = 6\t0x1.8p+2\n");
}

// A file grown past 1,000 lines is cut back to its last 1,000 at the start, replaced whole;
// grown again by two windows, it is cut back at each one's close, from the file's lines: the
// other window's lines stay.
TEST_F(SharedTapeTest, TheTapeIsCutBackToItsLastThousandLinesAtStartAndClose) {
    std::filesystem::create_directories(data.Path() + "/Ondrel/Numbrix");
    std::string lines;
    for (int i = 0; i < 1200; ++i)
        lines += std::to_string(i) + " + 0 = " + std::to_string(i) + "\n";
    std::ofstream(TapeFile(), std::ios::binary) << lines;
    const ino_t before = Inode(TapeFile());
    Window& other = Open();
    std::vector<std::string> file = LinesOf(testing::ReadText(TapeFile()));
    ASSERT_EQ(file.size(), 1000u);
    EXPECT_EQ(file.front(), "200 + 0 = 200");
    EXPECT_EQ(file.back(), "1199 + 0 = 1199");
    EXPECT_NE(Inode(TapeFile()), before) << "cut back in place, not replaced";

    // The other window's 300 lines, then one of this window's: this window's close cuts.
    Launch();
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(Tell(other, std::to_string(i) + "+1="));
    Keys("6*7=");
    ASSERT_EQ(LinesOf(testing::ReadText(TapeFile())).size(), 1301u);
    Close();
    file = LinesOf(testing::ReadText(TapeFile()));
    ASSERT_EQ(file.size(), 1000u);
    EXPECT_EQ(file[0], "501 + 0 = 501");
    EXPECT_EQ(file[698], "1199 + 0 = 1199");
    EXPECT_EQ(file[699], "0 + 1 = 1\t0x1p+0");
    EXPECT_EQ(file[998], "299 + 1 = 300\t0x1.2cp+8");
    EXPECT_EQ(file.back(), "6 \xC3\x97 7 = 42\t0x1.5p+5");

    // The other window's close cuts what it appended since.
    ASSERT_TRUE(Tell(other, "8+8="));
    ASSERT_TRUE(CloseWindow(other));
    file = LinesOf(testing::ReadText(TapeFile()));
    ASSERT_EQ(file.size(), 1000u);
    EXPECT_EQ(file[0], "502 + 0 = 502");
    EXPECT_EQ(file[998], "6 \xC3\x97 7 = 42\t0x1.5p+5");
    EXPECT_EQ(file.back(), "8 + 8 = 16\t0x1p+4");
}

// Whoever holds the file's lock has it alone: a window's line and its closing cut-back wait
// for the lock, and a line appended by the holder meanwhile survives the cut-back.
TEST_F(SharedTapeTest, AppendsAndTheCutBackWaitForTheLock) {
    Window& w = Open();
    ASSERT_TRUE(Tell(w, "1+1="));
    const int fd = open(TapeFile().c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    Send(w, "2+2=");
    EXPECT_FALSE(Answered(w, 300)) << "appended without the lock";
    EXPECT_EQ(testing::ReadText(TapeFile()), "1 + 1 = 2\t0x1p+1\n");
    ASSERT_EQ(flock(fd, LOCK_UN), 0);
    ASSERT_TRUE(Answered(w, kAnswerMs));
    EXPECT_EQ(testing::ReadText(TapeFile()), "1 + 1 = 2\t0x1p+1\n2 + 2 = 4\t0x1p+2\n");

    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    Send(w, "close");
    EXPECT_FALSE(Answered(w, 300)) << "cut back without the lock";
    const std::string mine = "9 + 9 = 18\t0x1.2p+4\n";
    ASSERT_EQ(write(fd, mine.data(), mine.size()), static_cast<ssize_t>(mine.size()));
    ASSERT_EQ(flock(fd, LOCK_UN), 0);
    close(fd);
    ASSERT_TRUE(Answered(w, kAnswerMs));
    EXPECT_EQ(Reap(w), 0);
    EXPECT_EQ(testing::ReadText(TapeFile()), "1 + 1 = 2\t0x1p+1\n2 + 2 = 4\t0x1p+2\n" + mine);
}

// A tape kept because it holds other lines stays byte for byte what it was, whatever two
// windows type and clear; Clear Tape then promises nothing for the other windows.
TEST_F(SharedTapeTest, AKeptTapeIsNeverTouched) {
    std::filesystem::create_directories(data.Path() + "/Ondrel/Numbrix");
    const std::string kept = "1 + 1 = 2\nDear diary,\n";
    std::ofstream(TapeFile(), std::ios::binary) << kept;
    Window& a = Open();
    ASSERT_TRUE(Tell(a, "2+3="));
    EXPECT_EQ(testing::ReadText(TapeFile()), kept);
    Launch();
    Keys("4+4=");
    calc->ShowTape(true);
    platform.boxes.clear();
    platform.boxAnswers = {kIdYes};
    calc->Panel().OnCommand(kTapeClear, 0);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, "Clear the history tape? Its 1 line will be lost.");
    EXPECT_EQ(calc->GetEngine().HistoryTape().Count(), 0);
    EXPECT_EQ(testing::ReadText(TapeFile()), kept);
    Close();
    ASSERT_TRUE(CloseWindow(a));
    EXPECT_EQ(testing::ReadText(TapeFile()), kept);
}

}  // namespace
}  // namespace nbx
