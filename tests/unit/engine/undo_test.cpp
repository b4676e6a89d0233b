// Undo and redo on the engine alone: rows of keys with Ctrl+Z and Ctrl+Y and what they show,
// the exact state undo returns to, the steps a key makes or does not make, and the budget the
// steps share.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/undo_history.h"
#include "numtext/number_format.h"
#include "properties/factory_database.h"
#include "properties/property_database.h"
#include "unit/support/engine_state.h"
#include "unit/support/idle_engine_shell.h"
#include "unit/support/key_sequences.h"
#include "unit/platform/temp_folder.h"

namespace nbx {
namespace {

class CountingView : public testing::IdleEngineView {
public:
    void Beep() override { ++beeps; }
    void MessageBox(const char*, const char*, bool) override { ++boxes; }
    int beeps = 0;
    int boxes = 0;
};

// Memory dialogs pick memory 3; a Load Data reads the file named in dataFile.
class ScriptedDialogs : public testing::CancelledEngineDialogs {
public:
    int SelectMemory(const char*, const double*) override { return 3; }
    bool LoadData() override { return engine && engine->LoadDataFile(dataFile.c_str()); }
    Engine* engine = nullptr;
    std::string dataFile;
};

// The tape names the two operators the tests write.
std::string_view FaceOf(int command) {
    return command == '*' ? "\xD7" : command == '+' ? "+" : "";
}

class Undo : public ::testing::Test {
protected:
    // A data file of the 2 x 2 array 1 2 / 3 4, which the Load key's dialog then picks.
    bool WriteSquareDataFile() {
        dialogs.dataFile = dataFolder / "square.dat";
        const int32_t dims[kDimensionCount] = {2, 2, 1, 1, 1, 1, 1, 1, 1, 1};
        const double cells[4] = {1, 2, 3, 4};
        FILE* f = std::fopen(dialogs.dataFile.c_str(), "wb");
        if (!f) return false;
        const bool written = std::fwrite(dims, sizeof dims, 1, f) == 1 &&
                             std::fwrite(cells, sizeof cells, 1, f) == 1;
        return std::fclose(f) == 0 && written;
    }
    Undo() { BuildFactoryDatabase(); }
    ~Undo() override { Database().Clear(); }

    void SetUp() override {
        engine.Attach(&view, &dialogs, &clock);
        engine.SetTapeFaceNames(FaceOf);
        dialogs.engine = &engine;
        engine.SetNumberMode(kDecimal, 10);
        engine.AllClear();
    }

    // Keys separated by spaces, named as the key tables name them, with "^Z" for Ctrl+Z,
    // "^Y" for Ctrl+Y; a run of one-character keys may be written together ("12+3=").
    void Press(const std::string& keys) {
        static const std::map<std::string, int> more = {
            {"^Z", kCmdUndo},
            {"^Y", kCmdRedo},
            {"SAC", kCmdStatisticsClear},
            {"Hex", kCmdModeHexadecimal},
            {"Fin", kCmdModeFinancial},
            {"sin", kCmdSine},
            {"Load", kCmdLoadData},
            {"CF", kCmdCashFlow},
            {"Angle", kCmdModeAngle},
            {"unit", kCmdDegreesHours},
        };
        std::istringstream words(keys);
        std::string word;
        while (words >> word) {
            if (const auto m = more.find(word); m != more.end()) {
                engine.Execute(m->second);
            } else if (const auto n = testing::KeyNames().find(word);
                       n != testing::KeyNames().end()) {
                engine.Execute(n->second);
            } else {
                for (char c : word) engine.Execute(static_cast<unsigned char>(c));
            }
        }
    }
    std::string Shown() const { return engine.GetReadout().ShownText(); }
    testing::EngineState State() const { return testing::ReadEngineState(engine); }

    Engine engine;
    CountingView view;
    ScriptedDialogs dialogs;
    testing::TempFolder dataFolder;
    testing::StillEngineClock clock;
};

struct Row {
    PrecedenceMode precedence;
    const char* keys;
    const char* shown;
    int beeps = 0;
};

const Row kRows[] = {
    // All Clear, a memory store and an operator key are each taken back whole.
    {kAlgebraic, "12+3= AC ^Z", "15."},
    {kAlgebraic, "5 MS 7 MS ^Z MR", "5."},
    {kAlgebraic, "5 MSn 7 MSn ^Z MRn", "5."},
    {kAlgebraic, "2*3 ^Z 4=", "8."},
    {kAlgebraic, "2*3 ^Z ^Z", "2"},
    {kAlgebraic, "2*3 ^Z ^Z ^Z", "0."},
    {kAlgebraic, "2*3 ^Z ^Z ^Z ^Z", "0.", 1},
    // Redo puts back what undo took, until another key changes the calculation.
    {kAlgebraic, "2*3 ^Z ^Y =", "6."},
    {kAlgebraic, "2*3 ^Z ^Z ^Y ^Y =", "6."},
    {kAlgebraic, "2*3 ^Z 4 ^Y =", "8.", 1},
    {kAlgebraic, "^Y", "0.", 1},
    {kAlgebraic, "^Z", "0.", 1},
    // The pending operators and groups come back with the levels.
    {kAlgebraic, "( 2+3 ) *4= ^Z =", "20."},
    {kAlgebraic, "2+3*4= ^Z =", "14."},
    {kAlgebraic, "2+3*4= ^Z ^Z ^Z =", "5."},
    {kAlgebraic, "2+3*4= ^Z ^Z 5=", "17."},
    {kAsEntered, "2+3*4= ^Z ^Z 5=", "25."},
    {kAlgebraic, "1+2*3 sqrt ^Z =", "7."},
    {kRpn, "2=3+ ^Z", "3"},
    {kRpn, "2=3+ ^Z +", "5."},
    {kRpn, "2=3=4*+ ^Z ^Z +", "7."},
    {kRpn, "2=3=4*+ ^Z ^Z ^Y ^Y", "14."},
    // A level an "=" left unused still holds the operand waiting before it, though the "*"
    // after it pushed a level of its own there.
    {kAlgebraic, "2+3+ = * ^Z ^Z =", "10."},
    {kAlgebraic, "2+3+ = * ^Z ^Z ^Y ^Y 4=", "40."},
    {kRpn, "5=3=4 + + 7= ^Z ^Z ^Z +", "12."},
    // Statistics and their clearing.
    {kAlgebraic, "2 Data 4 Data ^Z Mean", "2."},
    {kAlgebraic, "2 Data 4 Data SAC ^Z Mean", "3."},
    {kAlgebraic, "2 Data 4 Data SAC ^Z ^Y n", "0."},
    // The error state: undo takes back the key that led to it, as All Clear would not.
    {kAlgebraic, "7 Mean ^Z", "7"},
    {kAlgebraic, "7 Mean ^Z +1=", "8."},
    {kAlgebraic, "Mean AC ^Z", "No Data"},
    {kAlgebraic, "Mean 5", "No Data", 1},
    // Typing, the backspace and the sign are keys like any other.
    {kAlgebraic, "123 < ^Z", "123"},
    {kAlgebraic, "12 +/- ^Z", "12"},
    {kAlgebraic, "12 CE ^Z", "12"},
    // Keys that change nothing are no steps: the shift and an "=" at rest.
    {kAlgebraic, "5= = Shift ^Z", "5"},
};

TEST_F(Undo, RowsOfKeysShowWhatTheyShouldAndBeepOnlyWhenNothingMoves) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.keys);
        engine.SetPrecedence(row.precedence);
        engine.Execute(kCmdStatisticsClear);
        engine.Execute(kCmdAllClear);
        for (int k = 0; k < kMemoryCount; ++k) engine.SetMemory(k, 0);
        engine.HistoryForTesting().Clear();
        view.beeps = 0;
        Press(row.keys);
        EXPECT_EQ(Shown(), row.shown);
        EXPECT_EQ(view.beeps, row.beeps);
    }
}

TEST_F(Undo, NothingToUndoBeepsOnlyWithErrorBeepAndChangesNothing) {
    Press("4+5");
    engine.HistoryForTesting().Clear();
    const testing::EngineState before = State();
    Press("^Z");
    EXPECT_EQ(view.beeps, 1);
    EXPECT_EQ(testing::EngineStateDifference(State(), before), "");
    engine.SetErrorBeep(false);
    Press("^Z ^Y");
    EXPECT_EQ(view.beeps, 1);
    EXPECT_EQ(testing::EngineStateDifference(State(), before), "");
}

TEST_F(Undo, UndoingEveryKeyReturnsTheExactStartAndRedoingEveryKeyTheExactEnd) {
    for (PrecedenceMode precedence : {kAsEntered, kAlgebraic, kRpn}) {
        SCOPED_TRACE(precedence);
        engine.SetPrecedence(precedence);
        engine.Execute(kCmdAllClear);
        engine.HistoryForTesting().Clear();
        const testing::EngineState start = State();
        Press("( 1.5+2 ) *3 MS 7 Data 9 Data Fin 110 CF 121 CF Hex A+F = M+ 2 sin / 0 = 3");
        const testing::EngineState end = State();
        while (engine.CanUndo()) Press("^Z");
        EXPECT_EQ(testing::EngineStateDifference(State(), start), "");
        while (engine.CanRedo()) Press("^Y");
        EXPECT_EQ(testing::EngineStateDifference(State(), end), "");
    }
}

TEST_F(Undo, KeepsAtLeastAHundredStepsAndDropsTheOldestBeyondTheLimit) {
    const testing::EngineState start = State();
    Press("1");
    const testing::EngineState afterOne = State();
    for (size_t k = 1; k < UndoHistory::kMaxSteps + 50; ++k) Press(k % 2 ? "+" : "1");
    EXPECT_EQ(engine.HistoryForTesting().UndoSteps(), static_cast<int>(UndoHistory::kMaxSteps));
    int undone = 0;
    while (engine.CanUndo()) {
        Press("^Z");
        ++undone;
    }
    EXPECT_EQ(undone, static_cast<int>(UndoHistory::kMaxSteps));
    EXPECT_GE(undone, 100);
    // The first keys are gone; the state the oldest kept step holds is not the start.
    EXPECT_NE(testing::EngineStateDifference(State(), start), "");
    EXPECT_NE(testing::EngineStateDifference(State(), afterOne), "");
}

TEST_F(Undo, TheModeAKeySetIsUndoneTheModeTheOptionsSetIsNot) {
    Press("12 Hex");
    ASSERT_EQ(engine.NumberMode(), kHexadecimal);
    Press("^Z");
    EXPECT_EQ(engine.NumberMode(), kDecimal);
    Press("^Y");
    EXPECT_EQ(engine.NumberMode(), kHexadecimal);
    // The options sheet sets a mode outside the keys: undoing a key leaves it.
    Press("1");
    engine.SetNumberMode(kOctal, 10);
    Press("^Z");
    EXPECT_EQ(engine.NumberMode(), kOctal);
}

TEST_F(Undo, TheAngleModeKeysUnitComesBackWithIt) {
    Unit* radians = engine.FindAngleUnit("radians");
    ASSERT_NE(radians, nullptr);
    engine.SetAngleUnit(radians);
    Press("Angle");
    ASSERT_STREQ(engine.AngleUnit()->Name(), "deg");
    Press("^Z");
    EXPECT_STREQ(engine.AngleUnit()->Name(), "radians");
    EXPECT_EQ(engine.NumberMode(), kDecimal);
}

// A unit named in the units dialog may be long, and two may differ only at their ends.
TEST_F(Undo, AnAngleUnitOfALongNameComesBackAndNotItsNamesake) {
    Property* angle = Database().FindProperty("angle", true);
    ASSERT_NE(angle, nullptr);
    const std::string stem(40, 'm');
    Unit* first = angle->AddUnit((stem + " of the first kind").c_str(), 0.001, 0);
    angle->AddUnit((stem + " of the other kind").c_str(), 0.002, 0);
    engine.SetAngleUnit(first);
    Press("Angle");
    ASSERT_STREQ(engine.AngleUnit()->Name(), "deg");
    Press("^Z");
    EXPECT_EQ(engine.AngleUnit(), first);
    Press("^Y");
    EXPECT_STREQ(engine.AngleUnit()->Name(), "deg");
}

TEST_F(Undo, TheTapeKeepsWhatWasComputedAndTheLineInTheMakingFollows) {
    const int lines = engine.HistoryTape().Count();
    Press("2+3=");
    ASSERT_EQ(engine.HistoryTape().Count(), lines + 1);
    Press("^Z");
    EXPECT_EQ(engine.HistoryTape().Count(), lines + 1);
    EXPECT_EQ(engine.CalculationSoFar(), "2 +");
    // The undone key takes its part of the line back: the next line is the one typed.
    Press("^Z ^Z * 4=");
    ASSERT_EQ(engine.HistoryTape().Count(), lines + 2);
    EXPECT_EQ(engine.HistoryTape().Line(lines + 1), "2 \xD7 4 = 8");
}

TEST_F(Undo, ARecalledValueIsUndone) {
    Press("7");
    engine.Recall(42);
    EXPECT_EQ(Shown(), "42.");
    Press("^Z");
    EXPECT_EQ(Shown(), "7");
}

// An expression runs its keys on a stack of its own: entered, its result is one step; only
// previewed, or failing, it is none, and the redo steps stay.
TEST_F(Undo, AnEnteredExpressionIsOneStepAndAPreviewNone) {
    Press("7+1=");
    ASSERT_TRUE(engine.Enter("(2+3)*4").ok);
    ASSERT_EQ(Shown(), "20.");
    EXPECT_EQ(engine.HistoryForTesting().UndoSteps(), 5);
    Press("^Z");
    EXPECT_EQ(Shown(), "8.");
    const testing::EngineState undone = State();
    ASSERT_TRUE(engine.Evaluate("6*7").ok);
    EXPECT_FALSE(engine.Enter("2+").ok);
    EXPECT_EQ(testing::EngineStateDifference(State(), undone), "");
    EXPECT_EQ(engine.HistoryForTesting().UndoSteps(), 4);
    ASSERT_TRUE(engine.CanRedo());
    Press("^Y");
    EXPECT_EQ(Shown(), "20.");
    Press("^Z ^Z ^Z ^Z ^Z");
    EXPECT_EQ(Shown(), "0.");
    EXPECT_FALSE(engine.CanUndo());
}

TEST_F(Undo, LoadDataIsUndoneShapeAndCellsAlike) {
    ASSERT_TRUE(WriteSquareDataFile());
    Press("9+8");
    const testing::EngineState before = State();
    Press("Load");
    ASSERT_EQ(engine.Stack().CellCount(), 4);
    const testing::EngineState loaded = State();
    Press("^Z");
    EXPECT_EQ(testing::EngineStateDifference(State(), before), "");
    EXPECT_TRUE(engine.CanRedo());
    Press("^Y");
    EXPECT_EQ(testing::EngineStateDifference(State(), loaded), "");
    Press("^Z =");
    EXPECT_EQ(Shown(), "17.");
}

TEST_F(Undo, LoadDataOfAnotherShapeWithAsManyCellsIsUndoneShapeAndAll) {
    ASSERT_TRUE(WriteSquareDataFile());
    const int row[2] = {4, 1};
    ASSERT_TRUE(engine.SetDimensions(row, 2));
    Press("7");
    const testing::EngineState before = State();
    Press("Load");
    ASSERT_EQ(engine.Stack().Dimensions()[0], 2);
    const testing::EngineState loaded = State();
    Press("^Z");
    EXPECT_EQ(testing::EngineStateDifference(State(), before), "");
    Press("^Y");
    EXPECT_EQ(testing::EngineStateDifference(State(), loaded), "");
}

TEST_F(Undo, AnArraySizeSetOutsideTheKeysEndsTheHistory) {
    Press("2+3=");
    ASSERT_TRUE(engine.CanUndo());
    const int dims[2] = {3, 2};
    ASSERT_TRUE(engine.SetDimensions(dims, 2));
    EXPECT_FALSE(engine.CanUndo());
    EXPECT_FALSE(engine.CanRedo());
    // So does another shape of as many cells.
    Press("5");
    ASSERT_TRUE(engine.CanUndo());
    const int turned[2] = {2, 3};
    ASSERT_TRUE(engine.SetDimensions(turned, 2));
    EXPECT_FALSE(engine.CanUndo());
}

// The cells of an array as bits, so that undo is seen to give back every one exactly.
std::vector<uint64_t> CellBits(const Engine& engine) {
    const ValueStack& s = engine.Stack();
    std::vector<uint64_t> bits(static_cast<size_t>(s.CellCount()));
    for (size_t c = 0; c < bits.size(); ++c) bits[c] = testing::Bits(s.Level(s.Depth())[c]);
    return bits;
}

class UndoArrays : public Undo {
protected:
    void SetUpArray(int columns, int rows) {
        const int dims[2] = {columns, rows};
        ASSERT_TRUE(engine.SetDimensions(dims, 2));
        std::vector<double> cells(static_cast<size_t>(columns) * rows);
        for (size_t c = 0; c < cells.size(); ++c) cells[c] = 0.001 * static_cast<double>(c);
        engine.SetTopCellsForTesting(cells.data(), cells.size());
    }
    void TearDown() override { engine.HistoryForTesting().SetBudgetForTesting(0); }
};

TEST_F(UndoArrays, ACellOperatorOnAnArrayIsUndoneCellForCell) {
    SetUpArray(1000, 500);  // 4 MB a level
    const std::vector<uint64_t> before = CellBits(engine);
    Press("sin");
    const std::vector<uint64_t> after = CellBits(engine);
    ASSERT_NE(after, before);
    EXPECT_EQ(engine.Notice(), nullptr);
    Press("^Z");
    EXPECT_EQ(CellBits(engine), before);
    Press("^Y");
    EXPECT_EQ(CellBits(engine), after);
    EXPECT_LE(engine.HistoryForTesting().Bytes(), UndoHistory::kBudgetBytes);
}

TEST_F(UndoArrays, AStepBeyondTheBudgetEndsTheHistoryAndSaysSoLosingNothing) {
    SetUpArray(1000, 500);
    Press("1+1=");
    ASSERT_TRUE(engine.CanUndo());
    engine.HistoryForTesting().SetBudgetForTesting(size_t{1} << 20);
    std::vector<double> expected(static_cast<size_t>(engine.Stack().CellCount()));
    for (size_t c = 0; c < expected.size(); ++c) {
        expected[c] = engine.Stack().Level(0)[c] * engine.Stack().Level(0)[c];
    }
    Press("x2");
    ASSERT_NE(engine.Notice(), nullptr);
    EXPECT_STREQ(engine.Notice(), "Undo history ended: step too large");
    EXPECT_NE(StatusText(engine.Status()).find("Undo history ended: step too large"),
              std::string::npos);
    EXPECT_FALSE(engine.CanUndo());
    // The key did its work on every cell.
    for (size_t c = 0; c < expected.size(); c += 997) {
        ASSERT_EQ(testing::Bits(engine.Stack().Level(0)[c]), testing::Bits(expected[c])) << c;
    }
    // Ctrl+Z now only beeps, and the next key clears the line.
    const int beeps = view.beeps;
    Press("^Z");
    EXPECT_EQ(view.beeps, beeps + 1);
    Press("5");
    EXPECT_EQ(engine.Notice(), nullptr);
    EXPECT_TRUE(engine.CanUndo());
}

TEST_F(UndoArrays, OldStepsGiveWayToNewOnesWithinTheBudget) {
    SetUpArray(1000, 500);
    engine.HistoryForTesting().SetBudgetForTesting(size_t{10} << 20);
    for (int k = 0; k < 6; ++k) Press("sin");
    // Two levels of 4 MB fit beside their small states, not three.
    EXPECT_EQ(engine.HistoryForTesting().UndoSteps(), 2);
    EXPECT_LE(engine.HistoryForTesting().Bytes(), size_t{10} << 20);
    // Not even while a key copies its level: the oldest step went first.
    EXPECT_LE(engine.HistoryForTesting().PeakBytes(), size_t{10} << 20);
}

TEST_F(UndoArrays, AKeyAfterAnUndoMakesItsRoomFromTheRedoStepsFirst) {
    SetUpArray(1000, 500);
    engine.HistoryForTesting().SetBudgetForTesting(size_t{10} << 20);
    Press("sin");
    const std::vector<uint64_t> afterSin = CellBits(engine);
    Press("cos");
    Press("^Z");
    ASSERT_EQ(CellBits(engine), afterSin);
    // The new key's copy takes the redo step's room, and the sine's step stays undoable.
    Press("sin");
    EXPECT_LE(engine.HistoryForTesting().PeakBytes(), size_t{10} << 20);
    EXPECT_FALSE(engine.CanRedo());
    EXPECT_EQ(engine.HistoryForTesting().UndoSteps(), 2);
}

TEST_F(UndoArrays, UndoAndRedoMoveLevelsAndNeedNoMemoryOfTheirOwn) {
    SetUpArray(1000, 500);
    Press("7");
    const testing::EngineState typed = State();
    // The "+" keeps level 0 (4 MB); its undo takes the level the "+" made as well, which no
    // budget refuses: the cells change owners and nothing is copied.
    engine.HistoryForTesting().SetBudgetForTesting(size_t{6} << 20);
    Press("+");
    const testing::EngineState pushed = State();
    Press("^Z");
    EXPECT_EQ(testing::EngineStateDifference(State(), typed), "");
    EXPECT_EQ(engine.Notice(), nullptr);
    Press("^Y");
    EXPECT_EQ(testing::EngineStateDifference(State(), pushed), "");
    Press("2=");
    EXPECT_EQ(engine.Stack().Depth(), 0);
    EXPECT_EQ(engine.Stack().Level(0)[12345], 9.0);
}

}  // namespace
}  // namespace nbx
