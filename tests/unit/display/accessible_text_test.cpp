// The display tells the window system its shown text only when that text changes: every change,
// including a change back, must still arrive.
#include "unit/display/display_fixture.h"

namespace nbx::testing {
namespace {

// Checks that the text handed to the window system follows what the display shows. Told reads the
// text the headless window holds, and Mark replaces it behind the display's back, so a surviving
// mark proves that nothing was sent. The tests change the value, entry, message, mode or digits
// through the fixture, and compare Told with the expected text afterwards.
class AccessibleTextTest : public DisplayTest {
protected:
    std::string Told() const {
        return static_cast<HeadlessWindow*>(display->window())->accessibleText;
    }
    // Overwrites what the window holds, so that only a new call changes it again.
    void Mark() { static_cast<HeadlessWindow*>(display->window())->accessibleText = "mark"; }
};

// A reader reads the display as text, not as a pane.
TEST_F(AccessibleTextTest, TheDisplayIsAText) {
    DisplayWindow& d = Make();
    EXPECT_EQ(static_cast<HeadlessWindow*>(d.window())->accessibleRole, AccessibleRole::Text);
}

TEST_F(AccessibleTextTest, EveryChangeArrivesAndBackAgain) {
    DisplayWindow& d = Make();
    // Kept as a reference, so that the expected text follows the value PutValue stores later.
    const double& cell = SetValue(3);
    Refresh();
    const std::string three = Formatted(3);
    EXPECT_EQ(Told(), three);

    struct Step {
        const char* what;
        // A plain function pointer, which only lambdas without captures convert to, so each step
        // receives the fixture and the cell as arguments.
        void (*act)(DisplayTest&, const double&);
        const char* expected;  // null: the formatted cell
    };
    // The order matters, as each step starts from the state the one before left. The second
    // backspace empties the entry, for example, and so brings the value back.
    const Step steps[] = {
        {"typing", [](DisplayTest& w, const double&) { w.AddEntryChar('1'); }, "1"},
        {"typing on", [](DisplayTest& w, const double&) { w.AddEntryChar('2'); }, "12"},
        {"backspace", [](DisplayTest& w, const double&) { w.EntryBackspace(); }, "1"},
        {"back to the value", [](DisplayTest& w, const double&) { w.EntryBackspace(); }, nullptr},
        {"a message", [](DisplayTest& w, const double&) { w.ShowMessage("Overflow Error"); },
         "Overflow Error"},
        {"value again", [](DisplayTest& w, const double&) { w.Refresh(); }, nullptr},
        {"new value",
         [](DisplayTest& w, const double&) {
             w.PutValue(4);
             w.Refresh();
         },
         nullptr},
        {"old value",
         [](DisplayTest& w, const double&) {
             w.PutValue(3);
             w.Refresh();
         },
         nullptr},
        {"other mode",
         [](DisplayTest& w, const double&) {
             w.UseMode(kHexadecimal, 16);
             w.Refresh();
         },
         nullptr},
        {"mode back",
         [](DisplayTest& w, const double&) {
             w.UseMode(kDecimal, 10);
             w.Refresh();
         },
         nullptr},
        {"fewer digits",
         [](DisplayTest& w, const double&) {
             // A third has decimals to lose, so 4 and 10 digits give different texts; a whole
             // number could read the same under both.
             w.PutValue(1.0 / 3.0);
             w.Display().SetDecimalFormat(w.Display().Format().decimalFormat, 4);
             w.Refresh();
         },
         nullptr},
        {"digits back",
         [](DisplayTest& w, const double&) {
             w.Display().SetDecimalFormat(w.Display().Format().decimalFormat, 10);
             w.Refresh();
         },
         nullptr},
    };
    std::string previous = Told();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(*this, cell);
        // Worked out after the step, since the step may change the value, the mode or the digits
        // that Formatted depends on.
        const std::string expected = s.expected ? s.expected : Formatted(cell);
        EXPECT_EQ(Told(), expected);
        previous = expected;
    }
    EXPECT_EQ(d.ShownText(), previous);
}

TEST_F(AccessibleTextTest, AnUnchangedTextIsNotSentAgain) {
    Make();
    SetValue(3);
    Refresh();
    // The display still takes "3" for the last text sent, so neither the refresh nor the paint may
    // replace the mark.
    Mark();
    Refresh();
    Paint();
    EXPECT_EQ(Told(), "mark");
    // A changed text must still get through after the calls that sent nothing.
    AddEntryChar('5');
    EXPECT_EQ(Told(), "5");
}

TEST_F(AccessibleTextTest, ANewWindowIsToldEvenAnUnchangedText) {
    DisplayWindow& d = Make();
    SetValue(3);
    Refresh();
    // The new window has not been told anything, so the text remembered for the old one must not
    // hold back the first send, though the value is still 3.
    d.Destroy();
    ASSERT_EQ(d.window(), nullptr);
    d.Create(platform, "", kStyleVisible, 0, 0, 700, 150, main, kDisplayWindowId);
    ASSERT_NE(d.window(), nullptr);
    Refresh();
    EXPECT_EQ(Told(), Formatted(3));
}

}  // namespace
}  // namespace nbx::testing
