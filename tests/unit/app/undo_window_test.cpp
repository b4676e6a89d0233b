// Undo and redo typed in the window: the keys through the keyboard table, what the display then
// shows, the beep when there is nothing to undo, the menus' greyed items, the status line's word
// when a step is too large to keep, and a large array restored cell for cell.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "app/calculator.h"
#include "display/status_line.h"
#include "engine/commands.h"
#include "engine/undo_history.h"
#include "keys/accelerators.h"
#include "unit/support/calculator_fixture.h"
#include "unit/support/engine_state.h"

namespace nbx {
namespace {

constexpr int kMin = 225;
constexpr int kMR = 222;
constexpr int kMnIn = 223;
constexpr int kMnR = 228;

class UndoWindow : public testing::CalculatorFixture {
protected:
    // A key of the keyboard with Ctrl held, as the window's key filter translates it.
    void CtrlKey(char letter, bool shift = false) {
        KeyStroke k;
        k.virtualKey = static_cast<unsigned>(letter);
        k.control = true;
        k.shift = shift;
        const int command = TranslateKey(k, calc->KeysIn());
        ASSERT_NE(command, 0) << "Ctrl+" << letter;
        Key(command);
    }
    void Undo() { CtrlKey('Z'); }
    void RedoShift() { CtrlKey('Z', true); }
    void RedoY() { CtrlKey('Y'); }
    void WithMemoryDialog(int command, int memory) {
        dialogs.dialogScripts.push_back([memory](HeadlessDialog& d) { d.Click(48 + memory); });
        Key(command);
        EXPECT_TRUE(dialogs.dialogScripts.empty()) << "no dialog opened for " << command;
    }
    const MenuItem* Item(const std::vector<MenuItem>& items, int command) const {
        for (const MenuItem& item : items) {
            if (item.command == command) return &item;
            if (const MenuItem* inner = Item(item.children, command)) return inner;
        }
        return nullptr;
    }
    // Whether both menus offer the command (false: greyed).
    bool Offered(int command) const {
        const MenuItem* bar = Item(mainWindow->menuBar, command);
        const MenuItem* windowMenu = Item(mainWindow->systemMenu, command);
        EXPECT_NE(bar, nullptr);
        EXPECT_NE(windowMenu, nullptr);
        if (!bar || !windowMenu) return false;
        EXPECT_EQ(bar->enabled, windowMenu->enabled) << command;
        return bar->enabled;
    }
    std::string StatusLineText() const { return StatusText(calc->CurrentStatus()); }
};

TEST_F(UndoWindow, AllClearIsUndone) {
    Keys("12+3=");
    Key(kCmdAllClear);
    ASSERT_EQ(Shown(), "0.");
    Undo();
    EXPECT_EQ(Shown(), "15.");
}

// An expression, pasted or typed in the expression line, runs its keys on a stack of its own:
// its result is one step, and none of its keys is.
TEST_F(UndoWindow, AnExpressionIsOneStep) {
    Keys("7+1=");
    platform.clipboard = "(2+3)*4";
    Key(kCmdPaste);
    ASSERT_EQ(Shown(), "20.");
    Undo();
    EXPECT_EQ(Shown(), "8.");
    RedoY();
    EXPECT_EQ(Shown(), "20.");
    Undo();
    Undo();
    Undo();
    Undo();
    Undo();
    EXPECT_EQ(Shown(), "0.");
    // A bad expression is no step: the next undo takes back the key before it.
    Keys("9");
    platform.clipboard = "2+";
    Key(kCmdPaste);
    Undo();
    EXPECT_EQ(Shown(), "0.");
}

// The expression line previews as it is typed: the preview is no step, and Redo stays offered.
TEST_F(UndoWindow, TheExpressionLinesPreviewLeavesTheHistoryAlone) {
    Keys("7+1=");
    ASSERT_TRUE(calc->EnterExpression("(2+3)*4"));
    Undo();
    ASSERT_EQ(Shown(), "8.");
    EXPECT_EQ(calc->PreviewExpression("6*7"), "= 42");
    EXPECT_TRUE(Offered(kCmdRedo));
    RedoY();
    EXPECT_EQ(Shown(), "20.");
    for (int k = 0; k < 5; ++k) Undo();
    EXPECT_EQ(Shown(), "0.");
    EXPECT_FALSE(Offered(kCmdUndo));
}

TEST_F(UndoWindow, AMemoryStoreIsUndone) {
    Keys("5");
    Key(kMin);
    Keys("7");
    Key(kMin);
    Undo();
    Key(kMR);
    EXPECT_EQ(Shown(), "5.");
}

TEST_F(UndoWindow, AMemoryStoreThroughTheMemoryDialogIsUndone) {
    Keys("5");
    WithMemoryDialog(kMnIn, 4);
    Keys("7");
    WithMemoryDialog(kMnIn, 4);
    ASSERT_EQ(calc->GetEngine().Memory(4), 7.0);
    Undo();
    EXPECT_EQ(calc->GetEngine().Memory(4), 5.0);
    WithMemoryDialog(kMnR, 4);
    EXPECT_EQ(Shown(), "5.");
}

TEST_F(UndoWindow, OneKeyIsUndoneTheThree) {
    Keys("2*3");
    Undo();
    Keys("4=");
    EXPECT_EQ(Shown(), "8.");
}

TEST_F(UndoWindow, NothingToUndoBeepsOnlyAndChangesNothing) {
    Keys("4+5");
    calc->GetEngine().HistoryForTesting().Clear();
    const testing::EngineState before = testing::ReadEngineState(calc->GetEngine());
    const std::vector<std::string> painted = PaintedTexts();
    const std::string status = StatusLineText();
    const size_t beeps = platform.beeps.size();
    Undo();
    EXPECT_EQ(platform.beeps.size(), beeps + 1);
    EXPECT_EQ(testing::EngineStateDifference(testing::ReadEngineState(calc->GetEngine()), before),
              "");
    EXPECT_EQ(PaintedTexts(), painted);
    EXPECT_EQ(StatusLineText(), status);
    // With Error Beep off, not even the beep.
    calc->GetEngine().SetErrorBeep(false);
    Undo();
    EXPECT_EQ(platform.beeps.size(), beeps + 1);
}

TEST_F(UndoWindow, BothRedoKeysRedoWhatWasUndone) {
    Keys("2*3=");
    Undo();
    EXPECT_EQ(Shown(), "3");
    RedoShift();
    EXPECT_EQ(Shown(), "6.");
    Undo();
    RedoY();
    EXPECT_EQ(Shown(), "6.");
    // A new key drops what could have been redone.
    Undo();
    Keys("+");
    const size_t beeps = platform.beeps.size();
    RedoShift();
    EXPECT_EQ(platform.beeps.size(), beeps + 1);
}

TEST_F(UndoWindow, TheMenusGreyUndoAndRedoWhileThereIsNothingToDo) {
    EXPECT_FALSE(Offered(kCmdUndo));
    EXPECT_FALSE(Offered(kCmdRedo));
    Keys("7");
    EXPECT_TRUE(Offered(kCmdUndo));
    EXPECT_FALSE(Offered(kCmdRedo));
    Undo();
    EXPECT_FALSE(Offered(kCmdUndo));
    EXPECT_TRUE(Offered(kCmdRedo));
    // The menu items send the same commands as the keys.
    Key(kCmdRedo);
    EXPECT_EQ(Shown(), "7");
    EXPECT_TRUE(Offered(kCmdUndo));
    EXPECT_FALSE(Offered(kCmdRedo));
}

TEST_F(UndoWindow, TheDisplaysClearAndPasteAreUndone) {
    Keys("42=");
    calc->Display().OnCommand(kCmdClearEntry, 0);
    ASSERT_EQ(Shown(), "0.");
    EXPECT_TRUE(Offered(kCmdUndo));
    Undo();
    EXPECT_EQ(Shown(), "42.");
    ASSERT_TRUE(platform.SetClipboardText("17"));
    calc->Display().OnCommand(kCmdPaste, 0);
    Keys("=");
    ASSERT_EQ(Shown(), "17.");
    Undo();
    Undo();
    EXPECT_EQ(Shown(), "42.");
}

TEST_F(UndoWindow, TheHistoryTapeIsNotRewritten) {
    Keys("2+3=");
    const int lines = calc->GetEngine().HistoryTape().Count();
    Undo();
    Undo();
    EXPECT_EQ(calc->GetEngine().HistoryTape().Count(), lines);
}

// A 5000 x 5000 array: 200 MB a level, beyond what the history may keep. Its cells are the
// index key's, each different, so that any cell lost or left unchanged would show.
class UndoLargeArray : public UndoWindow {
protected:
    void Shape(int columns, int rows) {
        const int dims[2] = {columns, rows};
        ASSERT_TRUE(calc->GetEngine().SetDimensions(dims, 2));
        Key(kCmdIndex);
    }
    // Every cell, as bits.
    std::vector<uint64_t> Cells() const {
        const ValueStack& s = calc->GetEngine().Stack();
        const double* top = s.Level(s.Depth());
        std::vector<uint64_t> bits(static_cast<size_t>(s.CellCount()));
        for (size_t c = 0; c < bits.size(); ++c) bits[c] = std::bit_cast<uint64_t>(top[c]);
        return bits;
    }
};

TEST_F(UndoLargeArray, ACellOperatorWithinTheBudgetIsUndoneCellForCell) {
    Shape(2000, 1000);  // 16 MB a level
    const std::vector<uint64_t> before = Cells();
    Key(kCmdSquare);
    const std::vector<uint64_t> squared = Cells();
    ASSERT_NE(squared, before);
    Undo();
    EXPECT_TRUE(Cells() == before);
    RedoY();
    EXPECT_TRUE(Cells() == squared);
    EXPECT_LE(calc->GetEngine().HistoryForTesting().Bytes(), UndoHistory::kBudgetBytes);
}

TEST_F(UndoLargeArray, ACellOperatorPastTheBudgetSaysWhyAndLosesNothing) {
    Shape(5000, 5000);
    const ValueStack& s = calc->GetEngine().Stack();
    // The index key gave each cell a value of its own; the square must reach every one.
    const size_t cells = static_cast<size_t>(s.CellCount());
    std::vector<double> expected;
    for (size_t c = 0; c < cells; c += 4099) expected.push_back(s.Level(0)[c] * s.Level(0)[c]);
    Key(kCmdSquare);
    EXPECT_NE(StatusLineText().find("Undo history ended: step too large"), std::string::npos)
        << StatusLineText();
    EXPECT_FALSE(Offered(kCmdUndo));
    for (size_t c = 0, k = 0; c < cells; c += 4099, ++k) {
        ASSERT_EQ(std::bit_cast<uint64_t>(s.Level(0)[c]), std::bit_cast<uint64_t>(expected[k]))
            << c;
    }
    const size_t beeps = platform.beeps.size();
    Undo();
    EXPECT_EQ(platform.beeps.size(), beeps + 1);
    for (size_t c = 0, k = 0; c < cells; c += 4099, ++k) {
        ASSERT_EQ(std::bit_cast<uint64_t>(s.Level(0)[c]), std::bit_cast<uint64_t>(expected[k]))
            << c;
    }
    // Ctrl+Z keeps saying why; the next key that changes nothing of the cells ends the word.
    EXPECT_NE(StatusLineText().find("Undo history ended"), std::string::npos);
    Keys("5");
    EXPECT_EQ(StatusLineText().find("Undo history ended"), std::string::npos);
    EXPECT_TRUE(Offered(kCmdUndo));
}

}  // namespace
}  // namespace nbx
