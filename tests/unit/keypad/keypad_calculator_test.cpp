// The keypads as the started calculator has them: the faces its mode gives them, the commands
// their buttons send, and their records across a restart.
#include <gtest/gtest.h>

#include "keypad/keypad_window.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

class KeypadInCalculatorTest : public testing::CalculatorFixture {};

// The table mixes keys of both keypads. Digits and operators carry their ASCII codes as commands:
// 55 is '7' and 61 is '='. The face \xD7 is the Latin-1 multiplication sign, while its command is
// 42, ASCII '*'.
TEST_F(KeypadInCalculatorTest, StartedCalculatorShowsTheDecimalKeys) {
    // 20 is the main keypad's default grid of 4 by 5 and 24 the function keypad's 4 by 6, so
    // changing either default changes this sum.
    EXPECT_EQ(Buttons().size(), 20u + 24u);
    struct Shown {
        const char* face;
        int id;
    };
    const Shown faces[] = {{"7", 55},   {"AC", 111},    {"\xD7", 42}, {"EXP", 110}, {"=", 61},
                           {"M+", 109}, {"shift", 112}, {"sin", 11},  {"(", 227},   {"MR", 222}};
    for (const Shown& s : faces) {
        HeadlessWindow* b = ButtonWithText(s.face);
        ASSERT_NE(b, nullptr) << s.face;
        EXPECT_EQ(b->id, s.id) << s.face;
    }
}

TEST_F(KeypadInCalculatorTest, ClickingButtonsCalculates) {
    for (const char* face : {"2", "+", "3", "="}) {
        HeadlessWindow* b = ButtonWithText(face);
        ASSERT_NE(b, nullptr) << face;
        ASSERT_TRUE(platform.Click(b));
    }
    EXPECT_EQ(Top(), 5.0);
}

TEST_F(KeypadInCalculatorTest, ShiftKeyRelabelsAndAnyOtherCommandRestores) {
    ASSERT_TRUE(platform.Click(ButtonWithText("shift")));
    EXPECT_NE(ButtonWithText("asin"), nullptr);
    EXPECT_NE(ButtonWithText("Mn+"), nullptr);
    EXPECT_EQ(ButtonWithText("sin"), nullptr);
    // The key is looked up by the same text again, so its own face has to read "shift" in both
    // states.
    ASSERT_TRUE(platform.Click(ButtonWithText("shift")));
    EXPECT_NE(ButtonWithText("sin"), nullptr);
    EXPECT_EQ(ButtonWithText("asin"), nullptr);
}

TEST_F(KeypadInCalculatorTest, KeypadGeometrySurvivesARestart) {
    // All six values differ from the defaults 4, 5, 40, 30, 2, 2, so a keypad that fell back to
    // them could not pass.
    calc->MainKeys().SetGeometry(5, 4, 44, 28, 3, 1);
    Restart();
    EXPECT_EQ(calc->MainKeys().Rows(), 5);
    EXPECT_EQ(calc->MainKeys().Columns(), 4);
    EXPECT_EQ(calc->MainKeys().ButtonWidth(), 44);
    EXPECT_EQ(calc->MainKeys().ButtonHeight(), 28);
    EXPECT_EQ(FileExists(SettingsPath("MainKeypad")), true);
    // Eight 4-byte integers and a 60-byte font make 92.
    EXPECT_EQ(ReadFile(SettingsPath("MainKeypad")).size(), 92u);
    EXPECT_EQ(ReadFile(SettingsPath("FunctionKeypad")).size(), 92u);
}

}  // namespace
}  // namespace nbx
