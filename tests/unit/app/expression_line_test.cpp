// The expression line on a whole headless calculator: Ctrl+L opens it under the display, typing
// goes to it with a live preview, Enter computes (a recalled value, the line on the tape), a bad
// expression changes nothing, Up and Down walk the tape, Esc gives the keys back; the tape
// panel's F2 and "Edit Line" open a line in it; paste computes an expression.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/calculator.h"
#include "display/display_window.h"
#include "display/expression_line.h"
#include "display/tape_panel.h"
#include "engine/commands.h"
#include "engine/tape.h"
#include "keys/accelerators.h"
#include "math/random.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

class ExpressionLineTest : public testing::CalculatorFixture {
protected:
    HeadlessWindow* Line() const { return platform.FindChild(mainWindow, kExpressionLineWindowId); }
    HeadlessWindow* Panel() const { return platform.FindChild(mainWindow, kTapePanelWindowId); }
    ExpressionLine& L() const { return calc->ExpressionEditor(); }
    // Types text as characters into whatever has the keys.
    void Type(const std::string& text) {
        for (char c : text) {
            KeyStroke k;
            k.character = static_cast<unsigned char>(c);
            if (c >= '0' && c <= '9') k.virtualKey = static_cast<unsigned char>(c);
            platform.PressKey(k);
        }
    }
    std::vector<std::string> PaintedLine() { return PaintedTexts(Line()); }
    const Tape& TheTape() const { return calc->GetEngine().HistoryTape(); }
};

TEST_F(ExpressionLineTest, CtrlLOpensItUnderTheDisplayAndTypingGoesToIt) {
    EXPECT_EQ(Line(), nullptr);
    EXPECT_EQ(ShortcutText(kCmdExpressionLine), "Ctrl+L");
    platform.PressKey(Stroke('L', true));
    ASSERT_NE(Line(), nullptr);
    EXPECT_TRUE(Line()->IsVisible());
    EXPECT_TRUE(Line()->HasFocus());
    // Under the display, above the keypads, as wide as the display.
    const Rect display = DisplayHandle()->WindowRect();
    const Rect line = Line()->WindowRect();
    EXPECT_GE(line.top, display.bottom);
    EXPECT_EQ(line.left, display.left);
    EXPECT_EQ(line.right, display.right);
    for (HeadlessWindow* key : Buttons()) EXPECT_LE(line.bottom, key->WindowRect().top);

    Type("2+3*4");
    EXPECT_EQ(L().Text(), "2+3*4");
    EXPECT_EQ(L().Preview(), "= 14");
    // Nothing reached the calculator's keys.
    EXPECT_EQ(Shown(), "0.");
    EXPECT_EQ(TheTape().Count(), 0);
    const std::vector<std::string> painted = PaintedLine();
    EXPECT_NE(std::find(painted.begin(), painted.end(), "= 14"), painted.end());
    EXPECT_NE(std::find(painted.begin(), painted.end(), "2+3*4"), painted.end());
    // Screen readers hear the line by its name, and what it holds with its preview.
    EXPECT_EQ(Line()->Text(), kExpressionLineName);
    EXPECT_EQ(Line()->accessibleRole, AccessibleRole::Text);
    EXPECT_EQ(Line()->accessibleText, "2+3*4  = 14");

    // Enter computes: a recalled value, and the line as typed on the tape.
    platform.PressKey(Stroke(kVkReturn));
    EXPECT_EQ(Shown(), "14.");
    ASSERT_EQ(TheTape().Count(), 1);
    EXPECT_EQ(TheTape().Line(0), "2+3*4 = 14");
    EXPECT_EQ(L().Text(), "");
    EXPECT_TRUE(Line()->HasFocus());

    // Esc closes it and gives the keys back.
    platform.PressKey(Stroke(kVkEscape));
    EXPECT_FALSE(Line()->IsVisible());
    EXPECT_FALSE(Line()->HasFocus());
    Type("5");
    EXPECT_EQ(Shown(), "5");
    // The display has its room back.
    EXPECT_GT(DisplayHandle()->WindowRect().bottom, display.bottom);
}

TEST_F(ExpressionLineTest, TheResultGoesOnWithTheCalculationUnderWay) {
    Keys("2+");
    calc->OpenExpressionLine("sqrt(16)");
    EXPECT_EQ(L().Preview(), "= 4");
    platform.PressKey(Stroke(kVkReturn));
    EXPECT_EQ(Shown(), "4.");
    calc->CloseExpressionLine();
    Keys("=");
    EXPECT_EQ(Shown(), "6.");
    ASSERT_EQ(TheTape().Count(), 2);
    EXPECT_EQ(TheTape().Line(1), "2 + 4 = 6");
}

TEST_F(ExpressionLineTest, ABadExpressionSaysWhatAndWhereAndChangesNothing) {
    Keys("7+12");
    calc->OpenExpressionLine("");
    Type("sine(1)");
    EXPECT_EQ(L().Preview(), "Unknown name \"sine\" at 1");
    EXPECT_EQ(Line()->accessibleText, "sine(1)  Unknown name \"sine\" at 1");
    platform.beeps.clear();
    platform.PressKey(Stroke(kVkReturn));
    EXPECT_EQ(platform.beeps.size(), 1u);
    EXPECT_EQ(L().Text(), "sine(1)");
    EXPECT_EQ(Shown(), "12");
    EXPECT_EQ(TheTape().Count(), 0);
    calc->CloseExpressionLine();
    Keys("=");
    EXPECT_EQ(Shown(), "19.");
}

TEST_F(ExpressionLineTest, TheEditingKeysAndThePreviewThatDrawsNothing) {
    calc->OpenExpressionLine("");
    Type("12+4");
    platform.PressKey(Stroke(kVkLeft));
    platform.PressKey(Stroke(kVkLeft));
    platform.PressKey(Stroke(kVkBack));
    Type("*");
    EXPECT_EQ(L().Text(), "1*+4");
    EXPECT_EQ(L().Caret(), 2u);
    platform.PressKey(Stroke(kVkHome));
    platform.PressKey(Stroke(kVkDelete));
    EXPECT_EQ(L().Text(), "*+4");
    EXPECT_EQ(L().Preview(), "Missing number at 1");
    platform.PressKey(Stroke(kVkEnd));
    EXPECT_EQ(L().Caret(), 3u);
    // A random number is drawn only when the line is computed.
    calc->OpenExpressionLine("rand*2");
    EXPECT_EQ(L().Preview(), "= a random number");
    // So is the constant that draws, and the generator is where it was.
    const uint32_t state = RandomState();
    calc->OpenExpressionLine("1+{Random Number}");
    EXPECT_EQ(L().Preview(), "= a random number");
    EXPECT_EQ(RandomState(), state);
    // Ctrl+V pastes into the line, its first line only.
    platform.clipboard = "pi\nmore";
    calc->OpenExpressionLine("2*");
    platform.PressKey(Stroke('V', true));
    EXPECT_EQ(L().Text(), "2*pi");
    EXPECT_EQ(L().Preview(), "= 6.2831853072");
}

TEST_F(ExpressionLineTest, UpAndDownWalkTheTapesLinesToEditAndComputeAgain) {
    Keys("2+3*4=");  // "2 + 3 × 4 = 14"
    Keys("9*9=");    // "9 × 9 = 81"
    calc->OpenExpressionLine("");
    Type("1+");
    platform.PressKey(Stroke(kVkUp));
    EXPECT_EQ(L().Text(), "9 \xD7 9");
    EXPECT_EQ(L().TapeIndex(), 1);
    platform.PressKey(Stroke(kVkUp));
    EXPECT_EQ(L().Text(), "2 + 3 \xD7 4");
    EXPECT_EQ(L().Preview(), "= 14");
    platform.beeps.clear();
    platform.PressKey(Stroke(kVkUp));
    EXPECT_EQ(platform.beeps.size(), 1u);
    EXPECT_EQ(L().Text(), "2 + 3 \xD7 4");
    platform.PressKey(Stroke(kVkDown));
    platform.PressKey(Stroke(kVkDown));
    // Past the newest line the user's own text is back.
    EXPECT_EQ(L().Text(), "1+");
    EXPECT_EQ(L().TapeIndex(), -1);
    // One number changed and computed again.
    platform.PressKey(Stroke(kVkUp));
    platform.PressKey(Stroke(kVkBack));
    Type("3");
    EXPECT_EQ(L().Text(), "9 \xD7 3");
    platform.PressKey(Stroke(kVkReturn));
    EXPECT_EQ(Shown(), "27.");
    EXPECT_EQ(TheTape().Line(TheTape().Count() - 1), "9 \xD7 3 = 27");
}

TEST_F(ExpressionLineTest, TheTapePanelsF2AndEditLineOpenTheSelectedLine) {
    Keys("2+3*4=");
    Keys("5*5=");
    calc->ShowTape(true);
    ASSERT_NE(Panel(), nullptr);
    calc->Panel().Select(0);
    Panel()->SetFocus();
    platform.PressKey(Stroke(kVkF1 + 1));
    ASSERT_NE(Line(), nullptr);
    EXPECT_TRUE(Line()->HasFocus());
    EXPECT_EQ(L().Text(), "2 + 3 \xD7 4");
    EXPECT_EQ(L().Preview(), "= 14");
    calc->CloseExpressionLine();
    // The context menu's Edit Line.
    calc->Panel().Select(1);
    platform.popupAnswers = {kTapeEditLine};
    const Rect r = calc->Panel().LineRect(1);
    platform.ClickAt(Panel(), MouseButton::Right, r.left + 5, r.top + 2);
    EXPECT_EQ(L().Text(), "5 \xD7 5");
    // A line that does not read back says so.
    calc->GetEngine().HistoryTape().Add("[3 \xD7 3] det = 18");
    calc->Panel().Sync();
    calc->EditTapeLine(TheTape().Count() - 1);
    EXPECT_EQ(L().Text(), "[3 \xD7 3] det");
    EXPECT_EQ(L().Preview(), "An array cannot be typed at 1");
}

TEST_F(ExpressionLineTest, APastedExpressionIsComputedAndTheTapeGainsTheLine) {
    platform.clipboard = "2+3";
    platform.PressKey(Stroke('V', true));
    EXPECT_EQ(Shown(), "5.");
    ASSERT_EQ(TheTape().Count(), 1);
    EXPECT_EQ(TheTape().Line(0), "2+3 = 5");
    // Neither a number nor an expression: refused with the beep, nothing changed.
    platform.beeps.clear();
    platform.clipboard = "2+";
    platform.PressKey(Stroke('V', true));
    EXPECT_EQ(platform.beeps.size(), 1u);
    EXPECT_EQ(Shown(), "5.");
    EXPECT_EQ(TheTape().Count(), 1);
}

TEST_F(ExpressionLineTest, TheMenusNameItAndCheckItWhileOpen) {
    Key(kCmdExpressionLine);
    EXPECT_TRUE(calc->ExpressionLineOpen());
    bool found = false;
    for (const MenuItem& m : mainWindow->systemMenu) {
        if (m.command != kCmdExpressionLine) continue;
        found = true;
        EXPECT_EQ(m.text, "&Expression Line\tCtrl+L");
        EXPECT_TRUE(m.checked);
    }
    EXPECT_TRUE(found);
    Key(kCmdExpressionLine);
    EXPECT_FALSE(calc->ExpressionLineOpen());
    for (const MenuItem& m : mainWindow->systemMenu) {
        if (m.command == kCmdExpressionLine) {
            EXPECT_FALSE(m.checked);
        }
    }
}

}  // namespace
}  // namespace nbx
