// The Constants dialog driven through the "cnst" key, and the value it delivers.
#include <gtest/gtest.h>

#include <string>

#include "app/calculator.h"
#include "dialogs/properties_dialog.h"
#include "numtext/number_format.h"
#include "unit/dialogs/units_fixture.h"

namespace nbx {
namespace {

using testing::UnitsDialogTest;

// Drives the dialog through property, unit and constant choices and compares the value field with
// the number that arrives on top of the engine's stack. Constants are stored in the property's SI
// unit; the field and the delivered value are both converted to the unit chosen in the dialog. OK
// delivers the value and makes the engine remember the property and unit, which the next
// conversion dialog opens on, while Cancel delivers nothing. Unit choices and search hits change
// the property's current unit at once, so they outlast a Cancel.
class ConstantsDialog : public UnitsDialogTest {};

// Builds the expected field text with the formatter rather than a literal. The returned string is
// a copy, so the local buffer may go out of scope.
std::string Plain(double v) {
    char text[kNumberTextSize];
    FormatPlain(text, v);
    return text;
}

TEST_F(ConstantsDialog, FirstUseShowsAvogadroAndDeliversItsFullValue) {
    const Constant* avogadro = Prop("dimensionless")->FindConstant("Avogadro Constant", true);
    ASSERT_NE(avogadro, nullptr);
    Constants([&](HeadlessDialog& d) {
        EXPECT_EQ(d.title, "Constants");
        EXPECT_EQ(d.ItemText(kPropertyCombo), "dimensionless");
        EXPECT_EQ(d.CurrentIndex(kConstantCombo), 0);
        EXPECT_EQ(d.ItemText(kConstantCombo), "Avogadro Constant");
        EXPECT_EQ(d.ItemText(kValueField), Plain(avogadro->value));
        EXPECT_TRUE(d.IsEnabled(kValueField));
        // Find Next stays disabled until a search has found something to continue from.
        EXPECT_FALSE(d.IsEnabled(kFindNext));
        d.Click(kIdOk);
    });
    // The count is asserted first because the next line indexes the list of opened dialogs.
    ASSERT_EQ(dialogs.opened.size(), 1u);
    EXPECT_EQ(dialogs.opened[0].templateId, 131);
    // The stored double, not the ten digits the field shows.
    EXPECT_EQ(Top(), avogadro->value);
    EXPECT_EQ(calc->GetEngine().Remembered().property, Prop("dimensionless"));
}

TEST_F(ConstantsDialog, AvogadroIsTheDefinedValue) {
    Constants([](HeadlessDialog& d) {
        EXPECT_EQ(d.ItemText(kConstantCombo), "Avogadro Constant");
        EXPECT_EQ(d.ItemText(kValueField), "6.02214076e23");
        d.Click(kIdOk);
    });
    EXPECT_EQ(Top(), 6.02214076e23);
    EXPECT_EQ(Shown(), "6.02214076e23");
}

TEST_F(ConstantsDialog, WithoutATitleTheDialogIsProperties) {
    // A null title is kept as an empty string. The dialog built without a title argument is the
    // one run below, and its window reads Properties.
    PropertiesDialog dialog(mainWindow, nullptr);
    EXPECT_EQ(dialog.title, "");
    PropertiesDialog plain(mainWindow);
    plain.property = Prop("time");
    Script([](HeadlessDialog& d) { EXPECT_EQ(d.title, "Properties"); });
    plain.DoModal(dialogs);
}

TEST_F(ConstantsDialog, ValueIsShownAndDeliveredInTheChosenUnit) {
    Property* time = Prop("time");
    ASSERT_NE(time->FindUnit("hr", true), nullptr);
    // The value is in seconds, the stored unit of time. One hour is 3600 of them, so 7200 must
    // show as 2 and be delivered as 2.
    time->AddConstant("Shift", 7200);
    Constants([&](HeadlessDialog& d) {
        // A failed ASSERT inside a script leaves only the script; the checks after the dialog
        // still run.
        ASSERT_TRUE(d.ChooseText(kPropertyCombo, "time"));
        ASSERT_TRUE(d.ChooseText(kUnitCombo, "hr"));
        ASSERT_TRUE(d.ChooseText(kConstantCombo, "Shift"));
        EXPECT_EQ(d.ItemText(kValueField), "2.");
        d.Click(kIdOk);
    });
    EXPECT_DOUBLE_EQ(Top(), 2.0);
    EXPECT_EQ(time->CurrentUnit(), time->FindUnit("hr", true));
    // Another property than the remembered one: its current unit is remembered with it.
    EXPECT_EQ(calc->GetEngine().Remembered().unit, time->FindUnit("hr", true));
}

TEST_F(ConstantsDialog, AConstantOfAnotherPropertyRemembersItsUnitForUnits) {
    Prop("time")->AddConstant("Lap", 60);
    Constants([](HeadlessDialog& d) {
        d.ChooseText(kPropertyCombo, "time");
        d.ChooseText(kUnitCombo, "min");
        d.ChooseText(kConstantCombo, "Lap");
        d.Click(kIdOk);
    });
    // A second, different dialog is opened to prove that the property and unit were remembered by
    // the engine and not just by the Constants dialog.
    Units([](HeadlessDialog& d) {
        EXPECT_EQ(d.ItemText(kPropertyCombo), "time");
        EXPECT_EQ(d.ItemText(kFromCombo), "min");
    });
}

TEST_F(ConstantsDialog, NoConstantChosenDeliversZero) {
    Property* bare = Database().AddProperty("bare");
    bare->AddUnit("b", 1, 0);
    // A nonzero entry is typed first, so that the zero at the end can only come from the dialog.
    Keys("9");
    Constants([](HeadlessDialog& d) {
        ASSERT_TRUE(d.ChooseText(kPropertyCombo, "bare"));
        EXPECT_EQ(d.ItemCount(kConstantCombo), 0);
        EXPECT_FALSE(d.IsEnabled(kValueField));
        d.Click(kIdOk);
    });
    EXPECT_EQ(Top(), 0.0);
}

// A property without units stops before a unit is chosen; its value is still its own.
TEST_F(ConstantsDialog, PropertyWithoutUnitsShowsItsOwnConstant) {
    Property* loose = Database().AddProperty("loose");
    loose->AddConstant("Half", 0.5);
    Constants([](HeadlessDialog& d) {
        ASSERT_TRUE(d.ChooseText(kPropertyCombo, "loose"));
        EXPECT_EQ(d.ItemCount(kUnitCombo), 0);
        // With no unit there is nothing to convert by, so the stored 0.5 appears unchanged.
        EXPECT_EQ(d.ItemText(kValueField), "0.5");
        d.Click(kIdOk);
    });
    EXPECT_EQ(Top(), 0.5);
}

TEST_F(ConstantsDialog, SiButtonMakesTheSiUnitCurrent) {
    Constants([](HeadlessDialog& d) {
        d.ChooseText(kPropertyCombo, "temperature");
        d.ChooseText(kUnitCombo, "F");
        d.Click(1131);
        EXPECT_EQ(d.ItemText(kUnitCombo), "K");
        // Cancel does not undo the unit change: K is still the current unit after the dialog has
        // closed.
        d.Click(kIdCancel);
    });
    EXPECT_EQ(Prop("temperature")->CurrentUnit(), UnitOf("temperature", "K"));
}

TEST_F(ConstantsDialog, FindReportsPropertiesUnitsAndConstants) {
    Constants([&](HeadlessDialog& d) {
        // The hit comes from the second part of the property's name, which is listed as
        // velocity\speed.
        Search(d, "speed");
        EXPECT_EQ(d.ItemText(kPropertyCombo), "velocity");
        EXPECT_TRUE(d.IsEnabled(kFindNext));
        // The stored name begins with a capital, so this hit also shows that the search ignores
        // case.
        Search(d, "avogadro");
        EXPECT_EQ(d.ItemText(kPropertyCombo), "dimensionless");
        EXPECT_EQ(d.ItemText(kConstantCombo), "Avogadro Constant");
        Search(d, "knots");
        EXPECT_EQ(d.ItemText(kUnitCombo), "knots");
        // This search fails and must only raise the message box; knots, found just before, remains
        // the current unit of velocity.
        Search(d, "no such name anywhere");
        d.Click(kIdCancel);
    });
    EXPECT_EQ(Prop("velocity")->CurrentUnit(), UnitOf("velocity", "knots"));
    // Entry 0 is the Constants dialog itself, so entry 1 is the first search dialog it opened.
    ASSERT_GE(dialogs.opened.size(), 2u);
    EXPECT_EQ(dialogs.opened[1].title, "Find Property, Units or Constant");
    const auto* box = Box("Couldn't find Property, Unit or Constant");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->caption, "Sorry");
}

TEST_F(ConstantsDialog, FindNextWalksConstantsTooAndFinishes) {
    // The property's own name does not contain the search text, which leaves the unit and the two
    // constants as the only matches.
    Property* p = Database().AddProperty("zz probe");
    p->AddUnit("zq unit", 1, 0);
    p->AddConstant("zq one", 1);
    p->AddConstant("zq two", 2);
    std::vector<std::string> seen;
    Constants([&](HeadlessDialog& d) {
        Search(d, "zq");
        seen.push_back(d.ItemText(kUnitCombo) + "|" + d.ItemText(kConstantCombo));
        // The limit of five keeps the test finite if the search should start over instead of
        // finishing.
        for (int i = 0; i < 5 && d.IsEnabled(kFindNext); ++i) {
            d.Click(kFindNext);
            // The box marks the end of the walk, so the combos no longer show a new match and are
            // not recorded.
            if (!platform.boxes.empty()) break;
            seen.push_back(d.ItemText(kUnitCombo) + "|" + d.ItemText(kConstantCombo));
        }
        EXPECT_FALSE(d.IsEnabled(kFindNext));
    });
    // The first two entries look alike for different reasons: the unit matches first while the
    // first constant is already displayed, and then that constant matches itself.
    const std::vector<std::string> expected{"zq unit|zq one", "zq unit|zq one", "zq unit|zq two"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Finished search"});
}

TEST_F(ConstantsDialog, CancelDeliversNothing) {
    Keys("4");
    Constants([](HeadlessDialog& d) { d.Click(kIdCancel); });
    // Completing the typed entry proves that it survived the dialog and still holds 4.
    Key('=');
    EXPECT_EQ(Top(), 4.0);
    EXPECT_EQ(calc->GetEngine().Remembered().property, PlaceholderProperty());
}

// The computed constants show what the clock says when they are chosen, in the chosen unit.
TEST_F(ConstantsDialog, ClockConstantsShowTheirValueAtThisMoment) {
    CalendarTime now;
    now.hour = 13;
    now.minute = 30;
    // The lambda reads the local by reference, so changing its hour below moves the clock while
    // the dialog is open. With hr chosen, 13:30 becomes 13 + 30/60, or 13.5.
    SetClockSource([&](bool) { return now; });
    Constants([&](HeadlessDialog& d) {
        ASSERT_TRUE(d.ChooseText(kPropertyCombo, "time"));
        ASSERT_TRUE(d.ChooseText(kUnitCombo, "hr"));
        ASSERT_TRUE(d.ChooseText(kConstantCombo, "Current Time"));
        EXPECT_EQ(d.ItemText(kValueField), "13.5");
        now.hour = 14;
        // Choosing the same entry again is what recalculates the value; the test expects no update
        // before that.
        ASSERT_TRUE(d.ChooseText(kConstantCombo, "Current Time"));
        EXPECT_EQ(d.ItemText(kValueField), "14.5");
        d.Click(kIdOk);
    });
    // The clock source refers to a local of this test and has to be dropped before the test
    // returns.
    SetClockSource(nullptr);
    EXPECT_DOUBLE_EQ(Top(), 14.5);
}

// The search text keeps its first 62 characters: what follows them cannot spoil a match.
TEST_F(ConstantsDialog, FindKeepsTheFirstSixtyTwoCharactersOfTheSearch) {
    const std::string kept(62, 'q');
    Property* p = Database().AddProperty("zz long names");
    p->AddUnit("u", 1, 0);
    p->AddConstant((kept + "A").c_str(), 3);
    Constants([&](HeadlessDialog& d) {
        // These are 63 characters. The final B is cut off, and the remaining 62 match the start of
        // the constant's name.
        Search(d, kept + "B");
        EXPECT_EQ(d.ItemText(kPropertyCombo), "zz long names");
        EXPECT_EQ(d.ItemText(kConstantCombo), kept + "A");
        // This text is exactly 62 characters long, so its B is kept and no name matches.
        Search(d, std::string(61, 'q') + "B");
        d.Click(kIdCancel);
    });
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Couldn't find Property, Unit or Constant"});
}

}  // namespace
}  // namespace nbx
