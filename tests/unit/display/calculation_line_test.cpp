// The calculation typed so far on the display: its line in the small font above a single
// value, cut at its start when too long, none while hidden, in a display of one line or over
// an array; and the display's accessible description.
#include <string>

#include "unit/display/display_fixture.h"

namespace nbx::testing {
namespace {

constexpr char kCutMark = '\x85';
// The small font: two thirds of the display's 19 pixels, half as wide per character on the
// recording back-end.
constexpr int kSmallHeight = -12;
constexpr int kSmallCharWidth = 6;

class CalculationLineTest : public DisplayTest {
protected:
    std::vector<DrawCall> LineTexts() { return TextsOfHeight(Paint(), kSmallHeight); }
    HeadlessWindow& Handle() { return *static_cast<HeadlessWindow*>(Display().window()); }
    Colour Dimmed() {
        const Colour t = Display().CellTextColour();
        return Rgb(RedOf(t) / 2, GreenOf(t) / 2, BlueOf(t) / 2);
    }
};

TEST_F(CalculationLineTest, ItsLineStandsAboveTheValueInTheSmallFont) {
    DisplayWindow& d = Make(300, 80);
    SetValue(5);
    d.SetCalculation("(2 + 3 \xD7 4) \xD7", true);
    const auto calls = Paint();

    const auto line = TextsOfHeight(calls, kSmallHeight);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].text, "(2 + 3 \xD7 4) \xD7");
    // The top of the cell area, one small line high (the font and 4 pixels).
    EXPECT_EQ(line[0].rect, (Rect{1 + 3, 2, 300 - 2 - 2, 2 + 12 + 4}));
    EXPECT_EQ(line[0].colour, Dimmed());
    EXPECT_STREQ(line[0].font.faceName, d.DisplayLogFont().faceName);
    EXPECT_EQ(line[0].format, kDtSingleLine | kDtVCenter | kDtLeft);
    // The value keeps the rest.
    const auto value = CellTexts(calls);
    ASSERT_EQ(value.size(), 1u);
    EXPECT_EQ(value[0].text, Formatted(5));
    EXPECT_EQ(value[0].rect, (Rect{1 + 3, 2 + 12 + 4, 300 - 2 - 2, 80 - 2}));
    EXPECT_EQ(d.CalculationRect(), line[0].rect);
    EXPECT_EQ(Handle().accessibleDescription, "(2 + 3 \xD7 4) \xD7");
}

TEST_F(CalculationLineTest, ALongCalculationKeepsItsNewestEndInView) {
    DisplayWindow& d = Make(300, 80);
    std::string calculation;
    for (int i = 1; calculation.size() < 200; ++i) calculation += std::to_string(i) + " + ";
    calculation += "(7 \xD7";
    d.SetCalculation(calculation, true);
    const auto line = LineTexts();
    ASSERT_EQ(line.size(), 1u);
    const std::string& drawn = line[0].text;
    const int room = line[0].rect.Width();
    ASSERT_GT(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], kCutMark);
    const std::string kept = drawn.substr(1);
    EXPECT_EQ(calculation.substr(calculation.size() - kept.size()), kept) << "the end, whole";
    // As much of it as fits with the mark: one character more would not.
    EXPECT_LE(static_cast<int>(drawn.size()) * kSmallCharWidth, room);
    EXPECT_GT(static_cast<int>(drawn.size() + 1) * kSmallCharWidth, room);
    EXPECT_EQ(line[0].format, kDtSingleLine | kDtVCenter | kDtRight);
    // Screen readers hear all of it.
    EXPECT_EQ(Handle().accessibleDescription, calculation);
}

TEST_F(CalculationLineTest, ARightJustifiedDisplayPutsItOnTheRight) {
    DisplayWindow& d = Make(300, 80);
    d.SetJustify(2);
    d.SetCalculation("2 +", true);
    const auto line = LineTexts();
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].format, kDtSingleLine | kDtVCenter | kDtRight);
}

TEST_F(CalculationLineTest, HiddenTheValueHasTheWholeAreaAndNothingIsTold) {
    DisplayWindow& d = Make(300, 80);
    SetValue(5);
    d.SetCalculation("2 +", true);
    ASSERT_EQ(Handle().accessibleDescription, "2 +");
    d.SetCalculation("2 +", false);
    EXPECT_TRUE(LineTexts().empty());
    const auto value = CellTexts(Paint());
    ASSERT_EQ(value.size(), 1u);
    EXPECT_EQ(value[0].rect, (Rect{1 + 3, 1, 300 - 2 - 2, 80 - 2}));
    EXPECT_EQ(d.Calculation(), "");
    EXPECT_EQ(Handle().accessibleDescription, "");
}

TEST_F(CalculationLineTest, ShownButEmptyItKeepsItsLine) {
    DisplayWindow& d = Make(300, 80);
    SetValue(5);
    d.SetCalculation("", true);
    const auto calls = Paint();
    EXPECT_TRUE(TextsOfHeight(calls, kSmallHeight).empty());
    // The value does not move when the first operator brings a calculation.
    const auto value = CellTexts(calls);
    ASSERT_EQ(value.size(), 1u);
    EXPECT_EQ(value[0].rect.top, 2 + 12 + 4);
}

TEST_F(CalculationLineTest, NoLineInADisplayOfOneLineOrOverAnArray) {
    // Room for the value only: the value comes first, and readers still hear the calculation.
    DisplayWindow& d = Make(300, 40);
    SetValue(5);
    d.SetCalculation("2 +", true);
    EXPECT_TRUE(LineTexts().empty());
    const auto value = CellTexts(Paint());
    ASSERT_EQ(value.size(), 1u);
    EXPECT_EQ(value[0].rect.top, 1);
    EXPECT_EQ(Handle().accessibleDescription, "2 +");

    Make(300, 150);
    SetArray(2, 2);
    Display().SetCalculation("[2 \xD7 2] +", true);
    for (const DrawCall& c : Paint()) {
        if (c.kind == DrawCall::Text) {
            EXPECT_EQ(c.text.find('['), std::string::npos) << c.text;
        }
    }
    EXPECT_EQ(Display().CalculationRect(), Rect{});
}

TEST_F(CalculationLineTest, OnlyAChangeRepaintsOrTells) {
    DisplayWindow& d = Make(300, 80);
    d.SetCalculation("2 +", true);
    const int paints = Handle().invalidations;
    const int told = Handle().accessibleDescriptions;
    d.SetCalculation("2 +", true);
    EXPECT_EQ(Handle().invalidations, paints);
    EXPECT_EQ(Handle().accessibleDescriptions, told);
    d.SetCalculation("2 + 3 \xD7", true);
    EXPECT_GT(Handle().invalidations, paints);
    EXPECT_EQ(Handle().accessibleDescriptions, told + 1);
}

}  // namespace
}  // namespace nbx::testing
