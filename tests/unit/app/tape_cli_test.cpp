// The window and numbrix-cli write the history tape alike: each key the tape names, typed into
// the whole headless calculator and into the built command line, gives the same line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/calculator.h"
#include "engine/commands.h"
#include "engine/tape.h"
#include "keys/accelerators.h"
#include "keys/key_faces.h"
#include "unit/platform/temp_folder.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

// The command's key as numbrix-cli --keys types it; empty for a key the keyboard has not.
std::string KeyTextOf(int command) {
    const std::string name = ShortcutText(command);
    if (name.empty()) return {};
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        return std::string(1, static_cast<char>(name[0] - 'A' + 'a'));  // the key alone
    }
    return name.size() == 1 ? name : "{" + name + "}";
}

std::vector<std::string> LinesOf(const Tape& tape, int from = 0) {
    std::vector<std::string> lines;
    for (int i = from; i < tape.Count(); ++i) lines.emplace_back(tape.Line(i));
    return lines;
}

class TapeCliTest : public testing::CalculatorFixture {
protected:
    // The tape lines of one run of numbrix-cli --tape over the keys, in a data home of its own;
    // false when the run refused them (a key that needs a window).
    bool CliLines(const std::string& keys, std::vector<std::string>& lines) {
        testing::TempFolder home;
        const std::string command =
            "cd " + testing::ShellQuoted(home.Path()) +
            " && env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + testing::ShellQuoted(home.Path()) +
            " XDG_DATA_HOME=" + testing::ShellQuoted(home.Path()) + " " +
            testing::ShellQuoted(NBX_CLI) + " --keys --tape -- " + testing::ShellQuoted(keys) +
            " >/dev/null 2>&1";
        const int raw = std::system(command.c_str());
        if (!WIFEXITED(raw) || WEXITSTATUS(raw) == 2) return false;
        Tape tape;
        tape.Load(home.Path() + "/Ondrel/Numbrix/tape.txt");
        lines = LinesOf(tape);
        return true;
    }
};

TEST_F(TapeCliTest, EveryKeyTheTapeNamesIsRecordedAlike) {
    int compared = 0;
    for (int command = 1; command < 1024; ++command) {
        // A random number is another each time.
        if (TapeFaceOf(command).empty() || command == kCmdRandom) continue;
        const std::string key = KeyTextOf(command);
        if (key.empty()) continue;
        SCOPED_TRACE(std::string(TapeFaceOf(command)) + " typed as " + key);
        // A number, the key, another number and equals: each kind of key gives its line.
        std::vector<std::string> cli;
        if (!CliLines("9" + key + "4=", cli)) continue;
        const Tape& tape = calc->GetEngine().HistoryTape();
        Key(kCmdAllClear);
        Key(kCmdModeDecimal);
        const int before = tape.Count();
        Keys("9");
        Key(command);
        Keys("4=");
        EXPECT_EQ(LinesOf(tape, before), cli);
        if (!cli.empty()) ++compared;
        // The window goes on from a fresh start, as the next run of the command line does.
        Close();
        Launch();
    }
    // The lines of the operators, functions and values of every mode's keypads.
    EXPECT_GT(compared, 40) << compared;
}

}  // namespace
}  // namespace nbx
