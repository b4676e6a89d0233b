// The calculation typed so far on a whole headless calculator: the display follows the keys
// with the engine's line, as the tape then writes it; RPN shows its levels instead; the Layout
// page's switch, kept in the "View" record, hides it and gives the value its whole area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/calculator.h"
#include "display/display_window.h"
#include "display/view_settings.h"
#include "engine/commands.h"
#include "engine/tape.h"
#include "resources/layout_page_ids.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

constexpr int kLayoutPage = 2;
// The font height by which Drawn tells the calculation line from the other texts of the display.
constexpr int kSmallHeight = -12;

class CalculationLineTest : public testing::CalculatorFixture {
protected:
    // The script is queued before the key because the sheet runs inside the command. An emptied
    // queue proves that the sheet opened and used it.
    void Options(SheetScript script) {
        dialogs.sheetScripts.push_back(std::move(script));
        Key(kCmdOptions);
        EXPECT_TRUE(dialogs.sheetScripts.empty()) << "the sheet did not open";
    }
    // Clicks the switch when it is not as wanted, after checking what it showed.
    void Switch(bool on) {
        // Call this only when the switch is in the opposite state: the click toggles it whatever
        // it showed, so a call for the present state fails the check and flips it the wrong way.
        Options([on](HeadlessSheet& s) {
            s.ShowPage(kLayoutPage);
            HeadlessDialog& page = *s.Page(kLayoutPage);
            EXPECT_EQ(page.IsChecked(layout_page_ids::kCalculationLine), !on);
            page.Click(layout_page_ids::kCalculationLine);
            s.Ok();
        });
    }
    std::vector<std::string> Drawn() {
        std::vector<std::string> texts;
        for (const DrawCall& c : platform.Paint(DisplayHandle())) {
            if (c.kind == DrawCall::Text && c.font.height == kSmallHeight) texts.push_back(c.text);
        }
        return texts;
    }
    std::string Described() { return DisplayHandle()->accessibleDescription; }
};

TEST_F(CalculationLineTest, TheDisplayFollowsTheKeysWithTheLineTheTapeWrites) {
    struct Step {
        const char* keys;
        const char* soFar;
    };
    // The steps continue one calculation. A number being typed is not in the line until an
    // operator or a parenthesis completes it, so "(2+3" shows "(2 +" and the 5 changes nothing.
    // The result (2 + 3 * 4) * 5 = 70 then starts the next line. \xD7 is the multiplication sign
    // in Latin-1.
    const Step steps[] = {{"(2+3", "(2 +"},
                          {"*4)", "(2 + 3 \xD7 4)"},
                          {"*", "(2 + 3 \xD7 4) \xD7"},
                          {"5", "(2 + 3 \xD7 4) \xD7"},
                          {"=", ""},
                          {"+1", "70 +"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.keys);
        Keys(s.keys);
        EXPECT_EQ(calc->Display().Calculation(), s.soFar);
        EXPECT_EQ(Described(), s.soFar);
        const std::vector<std::string> drawn = Drawn();
        // An empty line must draw no text at all, not an empty one.
        EXPECT_EQ(drawn, *s.soFar ? std::vector<std::string>{s.soFar} : std::vector<std::string>{});
    }
    const Tape& tape = calc->GetEngine().HistoryTape();
    ASSERT_GE(tape.Count(), 1);
    // The pending "70 +" is not on the tape yet, so the last line is still the finished
    // calculation.
    EXPECT_EQ(tape.Line(tape.Count() - 1), "(2 + 3 \xD7 4) \xD7 5 = 70");
    Key(kCmdAllClear);
    EXPECT_EQ(calc->Display().Calculation(), "");
}

TEST_F(CalculationLineTest, RpnShowsItsLevelsAndNoLine) {
    calc->GetEngine().SetPrecedence(kRpn);
    Keys("2=3");
    EXPECT_FALSE(calc->Display().CalculationShown());
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(calc->Display().StackAboveCount(), 1);
    calc->GetEngine().SetPrecedence(kAsEntered);
    // The 3 entered in RPN becomes the first operand. In the as-entered order the sum is done
    // before the multiplication, which the line shows with parentheses.
    Keys("+4*");
    EXPECT_TRUE(calc->Display().CalculationShown());
    EXPECT_EQ(calc->Display().Calculation(), "(3 + 4) \xD7");
}

TEST_F(CalculationLineTest, TheLayoutPageSwitchesItAndTheViewRecordKeepsIt) {
    EXPECT_EQ(calc->View().calculationLine, 1);
    Keys("2+");
    // The bottom of the line's area is kept to prove at the end that switching the line on again
    // restores the same layout.
    const int valueTop = calc->Display().CalculationRect().bottom;
    ASSERT_GT(valueTop, calc->Display().CellArea().top);

    Switch(false);
    EXPECT_EQ(calc->View().calculationLine, 0);
    EXPECT_FALSE(calc->Display().CalculationShown());
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(Described(), "");
    // Hidden, it follows no key.
    Keys("3*");
    EXPECT_EQ(calc->Display().Calculation(), "");

    Restart();
    // Reads the stored record on its own, so a failure tells a save that went wrong from a
    // calculator that ignored the record.
    EXPECT_EQ(LoadViewSettings().calculationLine, 0);
    EXPECT_EQ(calc->View().calculationLine, 0);
    Keys("2+");
    EXPECT_TRUE(Drawn().empty());
    Switch(true);
    EXPECT_EQ(calc->View().calculationLine, 1);
    // The keys were typed while the line was hidden, yet it is complete as soon as it is shown,
    // without a further key.
    EXPECT_EQ(Drawn(), std::vector<std::string>{"2 +"});
    EXPECT_EQ(calc->Display().CalculationRect().bottom, valueTop);
}

}  // namespace
}  // namespace nbx
