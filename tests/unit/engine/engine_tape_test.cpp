// The engine writes the history tape itself, with no shell: the lines come from the commands,
// the readout's texts and the names the shell gives the keys.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/commands.h"
#include "engine/engine.h"
#include "numtext/number_format.h"
#include "properties/factory_database.h"
#include "properties/property_database.h"
#include "unit/support/idle_engine_shell.h"

namespace nbx {
namespace {

std::string_view TestNames(int command) {
    switch (command) {
        case kCmdPlus:
            return "+";
        case kCmdMultiply:
            return "\xD7";
        case kCmdSquareRoot:
            return "sqrt";
        case kCmdPi:
            return "pi";
        default:
            return {};
    }
}

class EngineTapeTest : public ::testing::Test {
protected:
    EngineTapeTest() {
        BuildFactoryDatabase();
        engine.Attach(&view, &dialogs, &clock);
        engine.SetNumberMode(kDecimal, 10);
        engine.AllClear();
    }
    ~EngineTapeTest() override { Database().Clear(); }

    void Type(const std::vector<int>& commands) {
        for (int c : commands) engine.Execute(c);
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        const Tape& tape = engine.HistoryTape();
        for (int i = 0; i < tape.Count(); ++i) lines.emplace_back(tape.Line(i));
        return lines;
    }

    struct StillClock : EngineClock {
        ClockTime UtcTime() override { return {2024, 3, 2, 5, 0, 0, 0, 0}; }
        ClockTime LocalTime() override { return UtcTime(); }
    };
    testing::IdleEngineView view;
    testing::CancelledEngineDialogs dialogs;
    StillClock clock;
    Engine engine;
};

TEST_F(EngineTapeTest, LinesFromTheCommandsAndTheNamesGiven) {
    engine.SetTapeFaceNames(TestNames);
    Type({kCmdDigit2, kCmdPlus, kCmdDigit3, kCmdMultiply, kCmdDigit4, kCmdEquals});
    Type({kCmdDigit9, kCmdSquareRoot});
    Type({kCmdDigit2, kCmdMultiply, kCmdPi, kCmdEquals});
    EXPECT_EQ(Lines(), (std::vector<std::string>{"2 + 3 \xD7 4 = 14", "sqrt 9 = 3",
                                                 "2 \xD7 pi = 6.2831853072"}));
}

TEST_F(EngineTapeTest, RpnOperatorsWriteTheLevelsTheyCombine) {
    engine.SetTapeFaceNames(TestNames);
    engine.SetPrecedence(kRpn);
    Type({kCmdDigit2, kCmdEquals, kCmdDigit3, kCmdEquals, kCmdDigit4, kCmdMultiply, kCmdPlus});
    EXPECT_EQ(Lines(), (std::vector<std::string>{"3 \xD7 4 = 12", "2 + 12 = 14"}));
}

TEST_F(EngineTapeTest, AKeyWithoutANameIsAQuestionMark) {
    Type({kCmdDigit5, kCmdCombinations, kCmdDigit2, kCmdEquals});
    EXPECT_EQ(Lines(), (std::vector<std::string>{"5 ? 2 = 10"}));
}

}  // namespace
}  // namespace nbx
