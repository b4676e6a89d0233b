// The keys beyond the classic table, on a whole calculator pressed through the key translator:
// Ctrl+V pastes; the Layout page's "Ctrl+C copies" moves the hyperbolic cosine to
// Ctrl+Shift+Alt+C, and its tips say so; Ctrl+H shows the history tape, and the status line
// names that key until the tape is first shown. Both choices are kept in the "View" record.
#include <gtest/gtest.h>

#include <string>

#include "display/status_line.h"
#include "display/view_settings.h"
#include "engine/commands.h"
#include "keypad/keypad_window.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

constexpr int kLayoutPage = 2;
constexpr int kCtrlCCopiesBox = 1043;

KeyStroke Ctrl(char letter, bool shift = false, bool alt = false) {
    KeyStroke k;
    k.virtualKey = static_cast<unsigned>(letter);
    // What a Ctrl chord types without Alt: the control character.
    k.character = alt ? 0u : static_cast<unsigned>(letter - 'A' + 1);
    k.control = true;
    k.shift = shift;
    k.alt = alt;
    return k;
}

class KeyboardChoicesTest : public testing::CalculatorFixture {
protected:
    std::string Status() const { return calc->statusLine->Text(); }
    void SetCtrlCCopies(bool on) {
        dialogs.sheetScripts.push_back([on](HeadlessSheet& s) {
            s.ShowPage(kLayoutPage);
            if (s.Page(kLayoutPage)->IsChecked(kCtrlCCopiesBox) != on) {
                s.Page(kLayoutPage)->Click(kCtrlCCopiesBox);
            }
            s.Ok();
        });
        Key(kCmdOptions);
        ASSERT_TRUE(dialogs.sheetScripts.empty());
    }
    // The tip of the key now showing face, or "(none)".
    std::string TipOf(const std::string& face) {
        HeadlessWindow* button = ButtonWithText(face);
        if (!button) return "(no key)";
        for (const KeypadWindow* k : {calc->mainKeypad.get(), calc->functionKeypad.get()}) {
            auto* tips = static_cast<HeadlessTooltip*>(k->tooltipControl);
            if (tips && tips->tips.count(button)) return tips->tips[button];
        }
        return "(none)";
    }
};

TEST_F(KeyboardChoicesTest, CtrlVPastes) {
    platform.clipboard = "12.5";
    EXPECT_TRUE(platform.PressKey(Ctrl('V')));
    EXPECT_EQ(Shown(), "12.5");
    Keys("*2=");
    EXPECT_EQ(Top(), 25.0);
}

TEST_F(KeyboardChoicesTest, CtrlCIsTheHyperbolicCosineUntilChosenToCopy) {
    Keys("12");
    EXPECT_TRUE(platform.PressKey(Ctrl('C')));
    EXPECT_NEAR(Top(), 81377.395712, 1e-5);
    EXPECT_FALSE(platform.clipboard.has_value());
    Key(kCmdHyperbolic);
    EXPECT_EQ(TipOf("cosh"), "hyperbolic cosine (Ctrl+C)");

    SetCtrlCCopies(true);
    Key(kCmdAllClear);
    Keys("12");
    EXPECT_TRUE(platform.PressKey(Ctrl('C')));
    EXPECT_EQ(platform.clipboard, "12");
    EXPECT_EQ(Shown(), "12");
    // The cosine keeps its key on the keypad and a chord of its own, which its tip names.
    EXPECT_TRUE(platform.PressKey(Ctrl('C', true, true)));
    EXPECT_NEAR(Top(), 81377.395712, 1e-5);
    Key(kCmdHyperbolic);
    EXPECT_EQ(TipOf("cosh"), "hyperbolic cosine (Ctrl+Shift+Alt+C)");
    Key(kCmdHyperbolic);

    // Kept for the next start.
    Restart();
    EXPECT_EQ(LoadViewSettings().ctrlCCopies, 1);
    Keys("7");
    EXPECT_TRUE(platform.PressKey(Ctrl('C')));
    EXPECT_EQ(platform.clipboard, "7");
    Key(kCmdHyperbolic);
    EXPECT_EQ(TipOf("cosh"), "hyperbolic cosine (Ctrl+Shift+Alt+C)");
    Key(kCmdHyperbolic);

    // And switched off again.
    SetCtrlCCopies(false);
    Key(kCmdAllClear);
    Keys("12");
    EXPECT_TRUE(platform.PressKey(Ctrl('C')));
    EXPECT_NEAR(Top(), 81377.395712, 1e-5);
    Key(kCmdHyperbolic);
    EXPECT_EQ(TipOf("cosh"), "hyperbolic cosine (Ctrl+C)");
}

TEST_F(KeyboardChoicesTest, CtrlHShowsTheTapeAndTheStatusLineNamesItUntilThen) {
    EXPECT_EQ(Status(), "RAD  ALG  DEC  Ctrl+H: history");
    EXPECT_NE(calc->statusLine->Tip().find("Ctrl+H"), std::string::npos);
    Keys("2+3=");
    EXPECT_EQ(Status(), "RAD  ALG  DEC  Ctrl+H: history");
    // A restart before the tape was ever shown names it still.
    Restart();
    EXPECT_EQ(Status(), "RAD  ALG  DEC  Ctrl+H: history");

    EXPECT_TRUE(platform.PressKey(Ctrl('H')));
    EXPECT_EQ(calc->view.tapeShown, 1);
    EXPECT_EQ(Status(), "RAD  ALG  DEC");
    EXPECT_TRUE(platform.PressKey(Ctrl('H')));
    EXPECT_EQ(calc->view.tapeShown, 0);
    EXPECT_EQ(Status(), "RAD  ALG  DEC");

    Restart();
    EXPECT_EQ(LoadViewSettings().tapeUsed, 1);
    EXPECT_EQ(Status(), "RAD  ALG  DEC");
}

TEST_F(KeyboardChoicesTest, ATapeShownFromTheLayoutPageIsFoundToo) {
    dialogs.sheetScripts.push_back([](HeadlessSheet& s) {
        s.ShowPage(kLayoutPage);
        s.Page(kLayoutPage)->Click(1042);  // History Tape
        s.Ok();
    });
    Key(kCmdOptions);
    EXPECT_EQ(calc->view.tapeShown, 1);
    EXPECT_EQ(Status(), "RAD  ALG  DEC");
}

}  // namespace
}  // namespace nbx
