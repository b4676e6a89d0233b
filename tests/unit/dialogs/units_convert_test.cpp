// The Units Convert dialog driven through the "unit" key, and the conversion it leaves.
#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/calculator.h"
#include "dialogs/find_dialog.h"
#include "unit/dialogs/units_fixture.h"

namespace nbx {
namespace {

using testing::UnitsDialogTest;

// Scripts the conversion dialog and then checks what it leaves in the calculator. Units queues a
// script and presses the key, so the lambda runs while the dialog is open, and the lines after the
// call see the state once it has closed. A script that opens Find queues a second script first,
// since scripts are taken in the order the dialogs open. Outcomes are read from the top value, the
// shown text, the engine's remembered property and unit, the properties' current units and the
// recorded message boxes.
class UnitsConvert : public UnitsDialogTest {};

TEST_F(UnitsConvert, FirstUseShowsDimensionlessAndItsBlankUnit) {
    // Expectations inside a script count for nothing if the dialog never opens, so the flag proves
    // that the script ran.
    bool ran = false;
    Units([&](HeadlessDialog& d) {
        ran = true;
        EXPECT_TRUE(calc->DialogOpen());
        EXPECT_EQ(d.title, "Units Convert");
        EXPECT_EQ(d.ItemText(kPropertyCombo), "dimensionless");
        EXPECT_EQ(d.ItemText(kFromCombo), " ");
        EXPECT_EQ(d.ItemText(kToCombo), " ");
        // Sorted: "angle" before "dimensionless", and every property is listed once.
        const auto names = Entries(d, kPropertyCombo);
        EXPECT_EQ(static_cast<int>(names.size()), Database().Count());
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end(),
                                   [](const std::string& a, const std::string& b) {
                                       // The order ignores case. The test must be a strict
                                       // less-than: is_sorted would take two equal neighbours for
                                       // a disorder if it also accepted equality.
                                       return strcasecmp(a.c_str(), b.c_str()) < 0;
                                   }));
        EXPECT_TRUE(d.IsEnabled(kFindNext));
        EXPECT_TRUE(d.IsEnabled(1135));
        EXPECT_TRUE(d.IsEnabled(1137));
    });
    ASSERT_TRUE(ran);
    ASSERT_EQ(dialogs.opened.size(), 1u);
    EXPECT_EQ(dialogs.opened[0].templateId, 218);
    EXPECT_FALSE(calc->DialogOpen());
}

TEST_F(UnitsConvert, CelsiusToFahrenheitUsesTheStoredFactors) {
    Keys("100");
    Units([](HeadlessDialog& d) {
        // The property is chosen first because the unit names that follow belong to it. A failing
        // ASSERT leaves only the lambda, so OK is then not clicked and the checks after the dialog
        // still run.
        ASSERT_TRUE(d.ChooseText(kPropertyCombo, "temperature"));
        ASSERT_TRUE(d.ChooseText(kFromCombo, "C"));
        ASSERT_TRUE(d.ChooseText(kToCombo, "F"));
        d.Click(kIdOk);
    });
    const Unit* c = UnitOf("temperature", "C");
    const Unit* f = UnitOf("temperature", "F");
    // The source offset comes off first, the source factor leads to the common base, and the
    // target's factor and offset lead out of it. With factor 1 and offset -273.15 for C, and 5/9
    // and -459.67 for F, 100 becomes 373.15, then 671.67, then 212.
    EXPECT_DOUBLE_EQ(Top(), (100 - c->offset) * c->factor / f->factor + f->offset);
    EXPECT_NEAR(Top(), 212, 1e-12);
}

// What the user reads after a conversion of the built-in units: the defined figures, exact to
// the display's ten decimals.
TEST_F(UnitsConvert, DefinedUnitsShowTheirExactFigures) {
    struct Case {
        const char* typed;
        const char* property;
        const char* from;
        const char* to;
        // Compared as text, so formatting counts too: a whole result keeps its point, as in "68.",
        // and the psi figure ends at the tenth decimal.
        const char* shown;
    };
    const Case cases[] = {
        {"20", "temperature", "C", "F", "68."},
        {"100", "temperature", "C", "F", "212."},
        {"68", "temperature", "F", "C", "20."},
        {"1", "mass", "lb", "kg", "0.45359237"},
        {"1", "mass", "oz", "g", "28.349523125"},
        {"1", "distance", "miles", "km", "1.609344"},
        {"1", "volume", "gal(US)", "l", "3.785411784"},
        {"1", "pressure", "atm", "psi", "14.6959487755"},
        {"1", "energy", "cal", "J", "4.1868"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.from + " -> " + c.to);
        // All cases share one calculator, so the previous result has to go before the next number
        // is typed. The remembered units stay, which is why each case sets all three combos.
        Key(kCmdAllClear);
        Keys(c.typed);
        Units([&](HeadlessDialog& d) {
            ASSERT_TRUE(d.ChooseText(kPropertyCombo, c.property));
            ASSERT_TRUE(d.ChooseText(kFromCombo, c.from));
            ASSERT_TRUE(d.ChooseText(kToCombo, c.to));
            d.Click(kIdOk);
        });
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(UnitsConvert, ToUnitBecomesCurrentAndTheNextDialogRemembers) {
    Keys("20");
    Units([](HeadlessDialog& d) {
        d.ChooseText(kPropertyCombo, "temperature");
        d.ChooseText(kFromCombo, "C");
        d.ChooseText(kToCombo, "F");
        d.Click(kIdOk);
    });
    // The choice is kept in two places: the target as the property's current unit, the property
    // and the source unit in the engine. The second dialog has to show all three again.
    EXPECT_EQ(Prop("temperature")->CurrentUnit(), UnitOf("temperature", "F"));
    EXPECT_EQ(calc->GetEngine().Remembered().property, Prop("temperature"));
    EXPECT_EQ(calc->GetEngine().Remembered().unit, UnitOf("temperature", "C"));
    Units([](HeadlessDialog& d) {
        EXPECT_EQ(d.ItemText(kPropertyCombo), "temperature");
        EXPECT_EQ(d.ItemText(kFromCombo), "C");
        EXPECT_EQ(d.ItemText(kToCombo), "F");
    });
}

// The angle unit is the engine's: the dialog's choice reaches it through the database, and the
// next angle key works in it.
TEST_F(UnitsConvert, AnAngleUnitPickedIsTheUnitOfTheAngleKeys) {
    Keys("30");
    Units([](HeadlessDialog& d) {
        ASSERT_TRUE(d.ChooseText(kPropertyCombo, "angle"));
        ASSERT_TRUE(d.ChooseText(kFromCombo, "deg"));
        ASSERT_TRUE(d.ChooseText(kToCombo, "gr"));
        d.Click(kIdOk);
    });
    // Checked with ASSERT because the next line calls Name through this pointer.
    ASSERT_NE(calc->GetEngine().AngleUnit(), nullptr);
    EXPECT_STREQ(calc->GetEngine().AngleUnit()->Name(), "gr");
    EXPECT_EQ(Prop("angle")->CurrentUnit(), UnitOf("angle", "gr"));
    // Clears the converted 30 degrees, about 33.33 grads, so that the sine is taken of the 100
    // alone.
    Key(kCmdAllClear);
    Keys("100");
    Key(kCmdSine);
    EXPECT_NEAR(Top(), 1.0, 1e-12);  // 100 grads are a right angle
    Units([](HeadlessDialog& d) {
        ASSERT_TRUE(d.ChooseText(kPropertyCombo, "angle"));
        ASSERT_TRUE(d.ChooseText(kFromCombo, "gr"));
        ASSERT_TRUE(d.ChooseText(kToCombo, "deg"));
        d.Click(kIdOk);
    });
    EXPECT_STREQ(calc->GetEngine().AngleUnit()->Name(), "deg");
    Key(kCmdAllClear);
    Keys("30");
    Key(kCmdSine);
    // Tells the two units apart: 30 degrees give 0.5, while 30 grads are 27 degrees and would give
    // about 0.454.
    EXPECT_NEAR(Top(), 0.5, 1e-12);
}

TEST_F(UnitsConvert, CancelChangesNothing) {
    Keys("5");
    Units([](HeadlessDialog& d) {
        d.ChooseText(kPropertyCombo, "temperature");
        d.ChooseText(kToCombo, "F");
        d.Click(kIdCancel);
    });
    // The combos had already moved to temperature and F, so this shows that picks reach the engine
    // and the database only through OK.
    EXPECT_EQ(calc->GetEngine().Remembered().property, PlaceholderProperty());
    EXPECT_EQ(Prop("temperature")->CurrentUnit(), UnitOf("temperature", "K"));
    Key('=');
    EXPECT_EQ(Top(), 5.0);
}

TEST_F(UnitsConvert, ZeroFactorToUnitGivesTheErrorValue) {
    // The target's factor is the divisor of the conversion, so a zero turns the positive value
    // above it into positive infinity.
    UnitOf("temperature", "R")->factor = 0.0;
    Keys("7");
    Units([](HeadlessDialog& d) {
        d.ChooseText(kPropertyCombo, "temperature");
        d.ChooseText(kToCombo, "R");
        d.Click(kIdOk);
    });
    // The sign is checked as well, since isinf accepts both infinities.
    EXPECT_TRUE(std::isinf(Top()) && Top() > 0);
    EXPECT_EQ(Shown(), "Overflow Error");
}

TEST_F(UnitsConvert, SiButtonsPickTheSiUnit) {
    Keys("1");
    Units([](HeadlessDialog& d) {
        d.ChooseText(kPropertyCombo, "temperature");
        d.ChooseText(kFromCombo, "F");
        d.ChooseText(kToCombo, "C");
        // This button acts on the From combo alone and 1132 below on the To combo; each is checked
        // before the next click.
        d.Click(1167);
        EXPECT_EQ(d.ItemText(kFromCombo), "K");
        d.Click(1132);
        EXPECT_EQ(d.ItemText(kToCombo), "K");
        d.Click(kIdOk);
    });
    EXPECT_EQ(Prop("temperature")->CurrentUnit(), UnitOf("temperature", "K"));
    Key('=');
    // K to K leaves the 1 as it is. Had the conversion still used F as its source, the result
    // would be about 255.93.
    EXPECT_DOUBLE_EQ(Top(), 1.0);
}

// Find Next before any Find searches with the empty text: every property name, then each of
// its units, in database order.
TEST_F(UnitsConvert, FindNextBeforeFindStepsThroughEveryName) {
    std::vector<std::pair<std::string, std::string>> expected;
    for (int i = 0; i < Database().Count(); ++i) {
        Property* p = Database().At(i);
        // A match on the property's name shows it with its current unit, or an empty text if it
        // has none. That unit comes up again in the loop below as a match of its own, so the same
        // pair can appear twice.
        expected.emplace_back(p->DisplayName(), p->CurrentUnit() ? p->CurrentUnit()->Name() : "");
        for (int u = 0; u < p->UnitCount(); ++u)
            expected.emplace_back(p->DisplayName(), p->UnitAt(u)->Name());
    }
    std::vector<std::pair<std::string, std::string>> seen;
    Units([&](HeadlessDialog& d) {
        // The bound ends the loop should the search start over, and the five spare steps let
        // surplus matches show up as a difference from the expected list.
        for (size_t step = 0; step < expected.size() + 5 && d.IsEnabled(kFindNext); ++step) {
            const size_t boxes = platform.boxes.size();
            d.Click(kFindNext);
            // The click that finds nothing more brings a message box instead of a match. Recording
            // the combos then would add the last match a second time.
            if (platform.boxes.size() != boxes) break;
            seen.emplace_back(d.ItemText(kPropertyCombo), d.ItemText(kFromCombo));
            // Same property but another unit than one step before: only then is it certain that
            // this step matched a unit and not a property's name.
            if (seen.size() > 1 && seen.back().second != seen[seen.size() - 2].second &&
                seen.back().first == seen[seen.size() - 2].first) {
                // A unit match shows that unit in both combos.
                EXPECT_EQ(d.ItemText(kToCombo), seen.back().second);
            }
        }
        EXPECT_FALSE(d.IsEnabled(kFindNext));
    });
    EXPECT_EQ(seen, expected);
    ASSERT_GE(seen.size(), 4u);
    // Database order differs from the combo's sorted order, where "angle" stands before
    // "dimensionless".
    EXPECT_EQ(seen[0].first, "dimensionless");
    EXPECT_EQ(seen[1], std::make_pair(std::string("dimensionless"), std::string(" ")));
    EXPECT_EQ(seen[2].first, "angle");
    ASSERT_FALSE(platform.boxes.empty());
    EXPECT_EQ(platform.boxes.back().text, "Finished search");
    EXPECT_EQ(platform.boxes.back().caption, "Find");
    EXPECT_EQ(BoxCount("Finished search"), 1);
}

TEST_F(UnitsConvert, FindReachesAPropertyThroughItsSecondAlias) {
    Units([&](HeadlessDialog& d) {
        Search(d, "speed");
        // The text is found in one of the property's names, while the combo lists the property
        // under its display name.
        EXPECT_EQ(d.ItemText(kPropertyCombo), "velocity");
        EXPECT_TRUE(d.IsEnabled(kFindNext));
        d.Click(kIdOk);
    });
    // Find opens on top of the conversion dialog, so it is the second record.
    ASSERT_EQ(dialogs.opened.size(), 2u);
    EXPECT_EQ(dialogs.opened[1].templateId, 147);
    EXPECT_EQ(dialogs.opened[1].title, "Find Property or Units");
    EXPECT_EQ(calc->GetEngine().Remembered().property, Prop("velocity"));
}

TEST_F(UnitsConvert, FindOfAUnitSelectsItAsFromAndTo) {
    Units([&](HeadlessDialog& d) {
        // Part of a name is enough: "knot" finds "knots".
        Search(d, "knot");
        EXPECT_EQ(d.ItemText(kPropertyCombo), "velocity");
        EXPECT_EQ(d.ItemText(kFromCombo), "knots");
        EXPECT_EQ(d.ItemText(kToCombo), "knots");
        d.Click(kIdOk);
    });
    EXPECT_EQ(calc->GetEngine().Remembered().unit, UnitOf("velocity", "knots"));
}

TEST_F(UnitsConvert, ConstantNamesAreNeverReported) {
    Units([&](HeadlessDialog& d) {
        Search(d, "avogadro");
        // A failed search leaves the selection where it was.
        EXPECT_EQ(d.ItemText(kPropertyCombo), "dimensionless");
    });
    const auto* box = Box("Couldn't find Property or Unit");
    // Box returns null when no message has that text, so this must hold before the fields are
    // read.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->caption, "Sorry");
    EXPECT_EQ(box->style, static_cast<unsigned>(kMbOk));
}

TEST_F(UnitsConvert, FindCancelledDoesNothing) {
    Units([&](HeadlessDialog& d) {
        // Queued before the click on Find, which opens the dialog that uses it. Search would not
        // do here, as its script ends with OK.
        Script([](HeadlessDialog& f) {
            f.Type(kSearchField, "speed");
            f.Click(kIdCancel);
        });
        d.Click(kFind);
        EXPECT_EQ(d.ItemText(kPropertyCombo), "dimensionless");
    });
    EXPECT_TRUE(platform.boxes.empty());
}

// Find and then Find Next visit every name holding the text once, in database order: the
// property's names, then its units.
TEST_F(UnitsConvert, FindThenFindNextVisitsEachMatchOnce) {
    for (const char* text : {"deg", "M", "speed", "ft"}) {
        SCOPED_TRACE(text);
        // The loop below stops at any box and the last check compares the whole list, so boxes
        // from the previous text must be gone.
        platform.boxes.clear();
        // Both sides are put in upper case, so "M" also finds names with a small m.
        const std::string upper = UpperCase1252(text);
        auto holds = [&](const char* name) {
            return UpperCase1252(name).find(upper) != std::string::npos;
        };
        std::vector<std::pair<std::string, std::string>> expected;
        for (int i = 0; i < Database().Count(); ++i) {
            Property* p = Database().At(i);
            // Tested against the full name but recorded under the display name. A property gives
            // one entry here, even if several of its aliases hold the text.
            if (holds(p->Name()))
                expected.emplace_back(p->DisplayName(), p->UnitCount() && p->CurrentUnit()
                                                            ? p->CurrentUnit()->Name()
                                                            : "");
            for (int u = 0; u < p->UnitCount(); ++u)
                if (holds(p->UnitAt(u)->Name()))
                    expected.emplace_back(p->DisplayName(), p->UnitAt(u)->Name());
        }
        // With no match at all, Search would end in the "Couldn't find" box and there would be
        // nothing to step through.
        ASSERT_FALSE(expected.empty());
        std::vector<std::pair<std::string, std::string>> seen;
        Units([&](HeadlessDialog& d) {
            Search(d, text);
            seen.emplace_back(d.ItemText(kPropertyCombo), d.ItemText(kFromCombo));
            // Equality is allowed because one more click is needed after the last match to bring
            // the "Finished search" box. A surplus match would make the list one too long and end
            // the loop.
            while (d.IsEnabled(kFindNext) && seen.size() <= expected.size()) {
                d.Click(kFindNext);
                if (!platform.boxes.empty()) break;
                seen.emplace_back(d.ItemText(kPropertyCombo), d.ItemText(kFromCombo));
            }
        });
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Finished search"});
    }
}

TEST_F(UnitsConvert, EmptyDatabaseDisablesEverythingAndForgetsTheProperty) {
    Database().Clear();
    Keys("3");
    Units([](HeadlessDialog& d) {
        EXPECT_EQ(d.ItemCount(kPropertyCombo), 0);
        EXPECT_EQ(d.ItemText(kPropertyCombo), "");
        EXPECT_FALSE(d.IsEnabled(kFindNext));
        EXPECT_FALSE(d.IsEnabled(1135));
        EXPECT_FALSE(d.IsEnabled(1137));
        EXPECT_FALSE(d.IsEnabled(1167));
        d.Click(kIdOk);
    });
    // OK with nothing to choose stores null, not the placeholder that a cancelled first dialog
    // leaves.
    EXPECT_EQ(calc->GetEngine().Remembered().property, nullptr);
    Key('=');
    // Without a property there is nothing to convert, so the typed 3 stays.
    EXPECT_EQ(Top(), 3.0);
    // The next opening starts again from the placeholder.
    Units([](HeadlessDialog&) {});
    EXPECT_EQ(calc->GetEngine().Remembered().property, PlaceholderProperty());
}

}  // namespace
}  // namespace nbx
