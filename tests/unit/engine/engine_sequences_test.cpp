// What the engine shows for key sequences, with nothing but the engine: no window system, no
// display and no dialogs: the engine's own readout, in its default number format.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/commands.h"
#include "engine/engine.h"
#include "numtext/number_format.h"
#include "unit/support/idle_engine_shell.h"
#include "unit/support/key_sequences.h"

namespace nbx {
namespace {

class RecordingView : public testing::IdleEngineView {
public:
    explicit RecordingView(const Engine& engine) : engine_(engine) {}

    // What the engine's readout shows: the message, the number being typed, or the value.
    std::string Shown() const { return engine_.GetReadout().ShownText(); }

    void Changed(uint32_t what) override {
        if (what & kEntryChanged) ++repaints;
        if (what & kShiftChanged) shift = engine_.Shift();
        if (what & kHyperbolicChanged) hyperbolic = engine_.Hyperbolic();
        if (what & kParenthesesChanged) openParentheses = engine_.PendingLevels();
    }
    void Beep() override { ++beeps; }
    void MessageBox(const char* text, const char*, bool) override { boxes.push_back(text); }
    std::optional<std::string> ClipboardText() override { return clipboard; }
    void CopyShown() override { clipboard = Shown(); }
    unsigned StartTicks() override { return 7; }

    int repaints = 0;
    int beeps = 0;
    int32_t shift = 0;
    int32_t hyperbolic = 0;
    int openParentheses = 0;
    std::vector<std::string> boxes;
    std::optional<std::string> clipboard;

private:
    const Engine& engine_;
};

// Every dialog answers as a user who picks memory 3 and cancels everything else.
class ScriptedDialogs : public testing::CancelledEngineDialogs {
public:
    int SelectMemory(const char*, const double*) override { return 3; }
};

class FixedClock : public EngineClock {
public:
    ClockTime UtcTime() override { return {2024, 3, 2, 5, 12, 0, 0, 0}; }
    ClockTime LocalTime() override { return {2024, 3, 2, 5, 13, 30, 0, 0}; }
};

class EngineOnly : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Attach(&view, &dialogs, &clock);
        engine.SetNumberMode(kDecimal, 10);
        engine.AllClear();
    }

    // Presses the keys of a sequence separated by spaces; a run of single-character keys
    // may be written together ("12+3=").
    void Press(const std::string& keys) {
        std::istringstream words(keys);
        std::string word;
        while (words >> word) {
            const auto named = testing::KeyNames().find(word);
            if (named != testing::KeyNames().end()) {
                engine.Execute(named->second);
                continue;
            }
            for (char c : word) engine.Execute(static_cast<unsigned char>(c));
        }
    }

    double Top() const { return engine.Stack().Level(engine.Stack().Depth())[0]; }

    Engine engine;
    RecordingView view{engine};
    ScriptedDialogs dialogs;
    FixedClock clock;
};

TEST_F(EngineOnly, KeySequencesShowWhatTheCalculatorShows) {
    for (const testing::KeySequence& c : testing::kKeySequences) {
        SCOPED_TRACE(c.keys);
        engine.SetPrecedence(static_cast<PrecedenceMode>(c.precedence));
        engine.Execute(kCmdStatisticsClear);
        engine.Execute(kCmdAllClear);
        Press(c.keys);
        EXPECT_EQ(view.Shown(), c.shown);
        EXPECT_DOUBLE_EQ(Top(), c.top);
    }
}

// The parenthesis keys show how many levels wait below the top one.
TEST_F(EngineOnly, ParenthesisKeysShowThePendingLevels) {
    const struct {
        const char* keys;
        int pending;
    } steps[] = {{"(", 0}, {"(", 1}, {"2+", 2}, {"3 )", 0}, {")", 0}, {"*", 0}, {"=", 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.keys);
        Press(step.keys);
        EXPECT_EQ(view.openParentheses, step.pending);
    }
    // The group's 5 is both operands of the product.
    EXPECT_EQ(view.Shown(), "25.");
}

TEST_F(EngineOnly, NestingStopsBeforeTheStackIsFull) {
    for (int i = 0; i < 20; ++i) Press("(");
    ASSERT_EQ(view.boxes.size(), 6u);
    EXPECT_EQ(view.boxes[0], "You have reached the limit on the number of nested parentheses");
    EXPECT_LE(engine.Stack().Depth(), kMaxStackDepth);
}

TEST_F(EngineOnly, TheErrorStateRefusesKeysUntilAllClear) {
    Press("Mean");
    ASSERT_EQ(view.Shown(), "No Data");
    Press("5+");
    EXPECT_EQ(view.beeps, 2);
    EXPECT_EQ(view.Shown(), "No Data");
    // Help, the window's command, passes the gate unrefused.
    EXPECT_TRUE(engine.Admit(kCmdHelp));
    EXPECT_EQ(view.beeps, 2);
    EXPECT_FALSE(engine.Admit(kCmdAbout));
    EXPECT_EQ(view.beeps, 3);
    Press("AC 5");
    EXPECT_EQ(view.Shown(), "5");
    // The sixth refused key brings up the box and clears.
    Press("Mean 1 2 3 4 5 6");
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0], "Need to do an All Clear because of Error condition");
    EXPECT_EQ(view.Shown(), "0.");
}

TEST_F(EngineOnly, OneShotKeysEndWithTheNextCommand) {
    Press("Shift hyp");
    EXPECT_EQ(view.shift, 1);
    EXPECT_EQ(view.hyperbolic, 1);
    Press("5");
    EXPECT_EQ(view.shift, 0);
    EXPECT_EQ(view.hyperbolic, 0);
}

TEST_F(EngineOnly, PasteTakesOnlyAWholeNumber) {
    view.clipboard = "12.75";
    Press("Paste =");
    EXPECT_EQ(Top(), 12.75);
    view.clipboard = "12 apples";
    Press("Paste");
    EXPECT_EQ(view.beeps, 1);
    EXPECT_EQ(view.Shown(), "12.75");
}

TEST_F(EngineOnly, NothingHappensWithoutAView) {
    Engine bare;
    EXPECT_FALSE(bare.Execute(kCmdDigit1));
    EXPECT_EQ(bare.Entry().State(), EntryState::Idle);
}

}  // namespace
}  // namespace nbx
