/*
 * Exercises the property database through its public calls: properties own named units and
 * constants, and look-ups by name must agree with the order in which entries were added. A fixture
 * supplies four sample properties and records the trace, while other tests build their own
 * database, so changes in one do not reach the next. The trace sink and the clock source are set
 * globally, so the helpers that install them also reset them. A randomised run compares look-ups
 * with plain scans, and the holder tests follow the current angle unit as it moves between
 * property and holder. The last tests cover conversions, computed constants and the shared
 * placeholder objects.
 */
#include "properties/property_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace nbx {
namespace {

// Collects the diagnostic trace for the lifetime of the object.
struct CapturedTrace {
    std::vector<std::string> lines;
    CapturedTrace() {
        // The sink captures this object, which is why it must not be copied or moved while
        // installed. Each text is stored as a std::string, so the pointer need only last for the
        // call.
        SetTraceSink([this](const char* text) { lines.push_back(text); });
    }
    // The destructor body runs before the members are destroyed, so the sink is gone before the
    // vector it writes to.
    ~CapturedTrace() { SetTraceSink(nullptr); }
};

// A small database with aliases, offsets and constants.
class DatabaseTest : public ::testing::Test {
protected:
    // The order of units matters to later tests. "C" comes before "K" and "kPa" before "Pa", so
    // the first unit, which becomes current, differs from the SI unit in both properties.
    void SetUp() override {
        Property* distance = db.AddProperty("distance\\length\\displacement");
        distance->AddUnit("m", 1, 0);
        distance->AddUnit("ft", 0.3048, 0);
        Property* temperature = db.AddProperty("temperature");
        temperature->AddUnit("C", 1, -273.15);
        temperature->AddUnit("K", 1, 0);
        temperature->AddUnit("F", 0.555556, -459.67);
        Property* pressure = db.AddProperty("pressure");
        pressure->AddUnit("kPa", 1000, 0);
        pressure->AddUnit("Pa", 1, 0);
        pressure->AddUnit("N/sq.m", 1, 0);
        Property* velocity = db.AddProperty("velocity\\speed");
        velocity->AddUnit("m/s", 1, 0);
        velocity->AddConstant("c", 299792458);
        velocity->AddConstant("sound", 343);
    }

    PropertyDatabase db;
    // Built before SetUp runs, so it also records anything traced while the sample data is added.
    // Tests that expect an empty trace therefore also require that filling the database is silent.
    CapturedTrace trace;
};

// Both the stored and the wanted name are cut before comparing: "distance\anything else" becomes
// "distance" and matches, whereas "length" is only an alias of that property and finds nothing.
// Case counts, and a prefix such as "temp" is no match.
TEST_F(DatabaseTest, FindPropertyComparesDisplayNamesCutAtTheFirstBackslash) {
    struct Case {
        const char* name;
        const char* found;  // full name of the property found, nullptr for none
    };
    const Case cases[] = {
        {"distance", "distance\\length\\displacement"},
        {"distance\\anything else", "distance\\length\\displacement"},
        {"distance\\length\\displacement", "distance\\length\\displacement"},
        {"length", nullptr},
        {"displacement", nullptr},
        {"Distance", nullptr},
        {"velocity", "velocity\\speed"},
        {"velocity\\x", "velocity\\speed"},
        {"speed", nullptr},
        {"temperature", "temperature"},
        {"temperature\\", "temperature"},
        {"temp", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        Property* p = db.FindProperty(c.name, true);
        if (c.found) {
            ASSERT_NE(p, nullptr) << c.name;
            EXPECT_STREQ(p->Name(), c.found) << c.name;
        } else {
            EXPECT_EQ(p, nullptr) << c.name;
        }
    }
}

// The line count is cumulative: each quiet miss leaves it alone and each loud miss adds exactly
// one, giving 1, 2 and 3. The successful look-ups in between must add nothing, or the later sizes
// would be off.
TEST_F(DatabaseTest, MissesAreTracedOnlyWhenNotQuiet) {
    EXPECT_EQ(db.FindProperty("length", true), nullptr);
    EXPECT_TRUE(trace.lines.empty());
    EXPECT_EQ(db.FindProperty("length", false), nullptr);
    ASSERT_EQ(trace.lines.size(), 1u);
    EXPECT_EQ(trace.lines[0], "Property not found");

    Property* temperature = db.FindProperty("temperature");
    EXPECT_EQ(temperature->FindUnit("Kelvin", true), nullptr);
    EXPECT_EQ(temperature->FindUnit("Kelvin"), nullptr);
    ASSERT_EQ(trace.lines.size(), 2u);
    EXPECT_EQ(trace.lines[1], "Unit not found");

    Property* velocity = db.FindProperty("velocity");
    EXPECT_EQ(velocity->FindConstant("h", true), nullptr);
    EXPECT_EQ(velocity->FindConstant("h"), nullptr);
    ASSERT_EQ(trace.lines.size(), 3u);
    EXPECT_EQ(trace.lines[2], "Constant not found");
}

// With nothing to search, or with a null property or constant name, the result is nullptr without
// a trace line. This differs from an ordinary miss, which is traced unless quiet is asked for.
TEST_F(DatabaseTest, EarlyReturnsAreSilentEvenWhenNotQuiet) {
    PropertyDatabase empty;
    EXPECT_EQ(empty.FindProperty("angle"), nullptr);
    EXPECT_EQ(db.FindProperty(nullptr), nullptr);
    Property bare("bare");
    EXPECT_EQ(bare.FindUnit("m"), nullptr);
    EXPECT_EQ(bare.FindConstant("c"), nullptr);
    EXPECT_EQ(db.FindProperty("velocity")->FindConstant(nullptr), nullptr);
    EXPECT_TRUE(trace.lines.empty());
}

TEST_F(DatabaseTest, AddPropertyReusesAMatchingDisplayNameUnchanged) {
    const int before = db.Count();
    // "distance\range" is cut to "distance", which exists, so the existing property comes back and
    // the new alias is dropped rather than merged into its full name.
    Property* found = db.AddProperty("distance\\range");
    EXPECT_EQ(db.Count(), before);
    EXPECT_STREQ(found->Name(), "distance\\length\\displacement");

    Property* added = db.AddProperty("force");
    EXPECT_EQ(db.Count(), before + 1);
    // New properties go to the end, so the old count, 4, is the index of the new one.
    EXPECT_EQ(db.At(before), added);
    EXPECT_EQ(added->UnitCount(), 0);
    EXPECT_EQ(added->ConstantCount(), 0);
    EXPECT_EQ(added->CurrentUnit(), PlaceholderUnit());
}

// Deletion goes by address, so an unlisted property or null changes nothing. Removing index 1 of
// four moves "pressure" and "velocity" down one place, and index 3 then falls outside the list and
// gives nullptr.
TEST_F(DatabaseTest, DeletePropertyKeepsOrderAndIgnoresStrangers) {
    Property stranger("stranger");
    db.DeleteProperty(&stranger);
    db.DeleteProperty(nullptr);
    ASSERT_EQ(db.Count(), 4);
    db.DeleteProperty(db.FindProperty("temperature"));
    ASSERT_EQ(db.Count(), 3);
    EXPECT_EQ(db.At(0)->DisplayName(), "distance");
    EXPECT_EQ(db.At(1)->DisplayName(), "pressure");
    EXPECT_EQ(db.At(2)->DisplayName(), "velocity");
    EXPECT_EQ(db.At(3), nullptr);
    EXPECT_EQ(db.At(-1), nullptr);
    db.Clear();
    EXPECT_EQ(db.Count(), 0);
    EXPECT_EQ(db.FindProperty("pressure"), nullptr);
}

// Look-ups go through name indexes; whatever mix of appends, renames and deletions came
// before, each must find what a scan of the list in order finds (the first of equal names).
TEST(NameIndexes, AgreeWithAScanAfterAppendsRenamesAndDeletions) {
    // More names than a list holds before it is indexed, some equal as display names.
    const char* names[] = {"a", "b", "a\\x", "b\\y", "",  "c", "A", "d",   "e",
                           "f", "g", "h",    "i",    "j", "k", "l", "m\\a"};
    const int nameCount = static_cast<int>(std::size(names));
    unsigned state = 12345;
    // A small linear congruential generator with a fixed seed, so a failing step can be reproduced
    // exactly. Unsigned arithmetic wraps without undefined behaviour, and the shift drops the low
    // bits, which repeat with short periods. The range must not be zero.
    auto next = [&state](int range) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<unsigned>(range));
    };
    // The reference answer for properties: a scan from the front that cuts both names, so for "a"
    // it accepts whichever of "a" and "a\x" is listed first.
    auto scanProperty = [](const PropertyDatabase& db, const char* name) -> Property* {
        for (int i = 0; i < db.Count(); ++i) {
            if (db.At(i)->DisplayName() == DisplayNameOf(name)) return db.At(i);
        }
        return nullptr;
    };
    // Unit names are compared whole, without cutting at a backslash, so "a" and "a\x" are two
    // different units here although they would be equal as property names.
    auto scanUnit = [](const Property& p, const char* name) -> Unit* {
        for (int i = 0; i < p.UnitCount(); ++i) {
            if (std::string(p.UnitAt(i)->Name()) == name) return p.UnitAt(i);
        }
        return nullptr;
    };
    auto scanConstant = [](const Property& p, const char* name) -> Constant* {
        for (int i = 0; i < p.ConstantCount(); ++i) {
            if (std::string(p.ConstantAt(i)->Name()) == name) return p.ConstantAt(i);
        }
        return nullptr;
    };

    PropertyDatabase db;
    // This property stays at index 0 for the whole run. The rename and delete steps pick 1 +
    // next(Count() - 1), so with three properties they reach only index 1 or 2, and the reference
    // p stays valid.
    Property& p = *db.AppendProperty("holder");
    int mostUnits = 0;
    int mostConstants = 0;
    for (int step = 0; step < 5000; ++step) {
        const char* name = names[next(nameCount)];
        // Two of the seven outcomes add units and constants and one deletes them, so the lists
        // tend to grow long enough to be indexed.
        switch (next(7)) {
            case 0:
                db.AppendProperty(name);  // may duplicate a display name
                break;
            case 1:
                if (db.Count() > 1) db.At(1 + next(db.Count() - 1))->SetName(name);
                break;
            case 2:
                if (db.Count() > 1) db.DeleteProperty(db.At(1 + next(db.Count() - 1)));
                break;
            case 3:
            case 6:
                // Adding a name that is already present updates the entry instead of adding
                // another, so duplicate unit and constant names come only from the renames in case
                // 4.
                p.AddUnit(name, 1 + step, 0);
                p.AddConstant(name, step);
                break;
            case 4:
                // Renaming can make two entries equal or remove the first of an equal pair. An
                // index that kept the old name, or pointed at the later entry, would then disagree
                // with the scan.
                if (p.UnitCount() > 0) p.UnitAt(next(p.UnitCount()))->SetName(name);
                if (p.ConstantCount() > 0) p.ConstantAt(next(p.ConstantCount()))->SetName(name);
                break;
            case 5:
                if (p.UnitCount() > 0) p.DeleteUnit(p.UnitAt(next(p.UnitCount())));
                if (p.ConstantCount() > 0) p.DeleteConstant(p.ConstantAt(next(p.ConstantCount())));
                break;
        }
        mostUnits = std::max(mostUnits, p.UnitCount());
        mostConstants = std::max(mostConstants, p.ConstantCount());
        // Each name is checked after each step, so a stale index entry shows up at the step that
        // caused it instead of being hidden by later changes.
        for (const char* wanted : names) {
            ASSERT_EQ(db.FindProperty(wanted, true), scanProperty(db, wanted)) << step << wanted;
            ASSERT_EQ(p.FindUnit(wanted, true), p.UnitCount() ? scanUnit(p, wanted) : nullptr)
                << step << wanted;
            ASSERT_EQ(p.FindConstant(wanted, true), scanConstant(p, wanted)) << step << wanted;
        }
    }
    // Guards the test itself: had the lists stayed short, the comparisons above could all pass
    // without an index ever being used.
    EXPECT_GT(mostUnits, 12) << "the unit list never grew long enough to be indexed";
    EXPECT_GT(mostConstants, 12);
    db.Clear();
    // After Clear the old entries are gone, so a leftover index entry for "a" would hand out a
    // pointer to a destroyed property.
    EXPECT_EQ(db.FindProperty("a", true), nullptr);
    Property* added = db.AddProperty("a");
    EXPECT_EQ(db.FindProperty("a\\alias", true), added);
}

// The angle and time properties are recognised by display name, so "angle\plane" counts as
// "angle". Appending, renaming, deleting and clearing can each change the answer, and any
// remembered result must be renewed after each of them.
TEST(KnownProperties, FollowEveryChangeOfTheListAndOfNames) {
    PropertyDatabase db;
    EXPECT_EQ(db.AngleProperty(), nullptr);
    db.AppendProperty("length");
    Property* angle = db.AppendProperty("angle\\plane");
    EXPECT_EQ(db.AngleProperty(), angle);
    EXPECT_EQ(db.TimeProperty(), nullptr);
    Property* time = db.AppendProperty("time");
    EXPECT_EQ(db.TimeProperty(), time);
    angle->SetName("bearing");
    EXPECT_EQ(db.AngleProperty(), nullptr);
    // A property that began as "length" takes over the role once renamed, which shows that the
    // current name decides and not the one given when it was added.
    db.At(0)->SetName("angle");
    EXPECT_EQ(db.AngleProperty(), db.At(0));
    db.DeleteProperty(db.At(0));
    EXPECT_EQ(db.AngleProperty(), nullptr);
    EXPECT_EQ(db.TimeProperty(), time);
    db.Clear();
    EXPECT_EQ(db.TimeProperty(), nullptr);
    Property* again = db.AppendProperty("time");
    EXPECT_EQ(db.TimeProperty(), again);
}

// What a calculator that holds the angle unit sees of it.
struct TestHolder final : AngleUnitHolder {
    Unit* HeldAngleUnit() const override { return unit; }
    // Stores the pointer without owning the unit. The unit belongs to the property, so the
    // database has to replace this pointer when the unit is deleted.
    void HoldAngleUnit(Unit* u) override {
        unit = u;
        ++told;
    }
    Unit* unit = nullptr;
    int told = 0;
};

// While a holder is attached, the current angle unit lives in the holder and the property reads
// and writes it there. Attaching moves the unit out of the property, and detaching moves it back.
TEST(AngleUnitHolders, HoldTheAngleUnitAndGiveItBackWhenDetached) {
    PropertyDatabase db;
    Property* angle = db.AppendProperty("angle");
    Unit* radians = angle->AddUnit("radians", 1, 0);
    Unit* degrees = angle->AddUnit("deg", 0.0174532925199433, 0);
    Property* time = db.AppendProperty("time");
    time->AddUnit("s", 1, 0);
    Unit* hours = time->AddUnit("hr", 3600, 0);

    TestHolder holder;
    db.AttachAngleUnitHolder(&holder);
    EXPECT_EQ(angle->CurrentUnit(), radians);  // the holder took over the unit the property had
    EXPECT_EQ(holder.unit, radians);
    angle->SetCurrentUnit(degrees);
    EXPECT_EQ(holder.unit, degrees);
    EXPECT_EQ(angle->CurrentUnit(), degrees);
    // Other properties keep their own units.
    time->SetCurrentUnit(hours);
    EXPECT_EQ(holder.unit, degrees);
    EXPECT_EQ(time->CurrentUnit(), hours);
    // Deleting the held unit makes the first remaining one current, in the holder.
    angle->DeleteUnit(degrees);
    // The holder must not keep the deleted unit, since its pointer would dangle.
    EXPECT_EQ(holder.unit, radians);
    angle->SetCurrentUnit(angle->AddUnit("gr", 0.01570796326794897, 0));
    Unit* grads = angle->FindUnit("gr");
    db.DetachAngleUnitHolder(&holder);
    // Clearing the holder's own pointer proves that the property has its unit back: if it still
    // read through the holder, the next check would see null.
    holder.unit = nullptr;
    EXPECT_EQ(angle->CurrentUnit(), grads);  // back with the property
    angle->SetCurrentUnit(radians);
    // Still null after SetCurrentUnit, so a detached holder is no longer written to.
    EXPECT_EQ(holder.unit, nullptr);
    EXPECT_EQ(time->CurrentUnit(), hours);
}

// The held unit follows whichever property is named "angle" at the moment. When that role passes
// on by renaming, the old property must keep its unit and the new one must hand its unit to the
// holder.
TEST(AngleUnitHolders, FollowTheAngleProperty) {
    PropertyDatabase db;
    Property* first = db.AppendProperty("angle");
    Unit* degrees = first->AddUnit("deg", 0.0174532925199433, 0);
    Property* other = db.AppendProperty("bearing");
    Unit* mils = other->AddUnit("mil", 0.001, 0);
    TestHolder holder;
    db.AttachAngleUnitHolder(&holder);
    EXPECT_EQ(first->CurrentUnit(), degrees);
    // A renamed angle property takes its unit with it; the new angle property's unit is held.
    first->SetName("old angle");
    other->SetName("angle");
    EXPECT_EQ(other->CurrentUnit(), mils);
    EXPECT_EQ(holder.unit, mils);
    EXPECT_EQ(first->CurrentUnit(), degrees);
    // A deleted or cleared angle property leaves the holder nothing of it to give back.
    db.DeleteProperty(other);
    EXPECT_EQ(first->CurrentUnit(), degrees);
    db.Clear();
    Property* fresh = db.AppendProperty("angle");
    // The new angle property has no units, so it reports the placeholder. A unit left in the
    // holder from a deleted property must not show through here.
    EXPECT_EQ(fresh->CurrentUnit(), PlaceholderUnit());
    Unit* radians = fresh->AddUnit("radians", 1, 0);
    EXPECT_EQ(holder.unit, radians);  // the first unit becomes current, in the holder
    db.DetachAngleUnitHolder(&holder);
    EXPECT_EQ(fresh->CurrentUnit(), radians);
}

// Holders can be attached on top of each other, but only the latest is in charge. It starts with
// the unit current at that moment, "deg", so attaching a second one does not reset the setting.
TEST(AngleUnitHolders, TheLastAttachedHoldsItAndEachDetachesInAnyOrder) {
    PropertyDatabase db;
    Property* angle = db.AppendProperty("angle");
    Unit* radians = angle->AddUnit("radians", 1, 0);
    Unit* degrees = angle->AddUnit("deg", 0.0174532925199433, 0);
    TestHolder first;
    TestHolder second;
    db.AttachAngleUnitHolder(&first);
    angle->SetCurrentUnit(degrees);
    db.AttachAngleUnitHolder(&second);
    EXPECT_EQ(angle->CurrentUnit(), degrees);  // the unit moves on, as one shared setting
    angle->SetCurrentUnit(radians);
    EXPECT_EQ(second.unit, radians);
    // The earlier holder is not told of the change and keeps the unit it last had. Its value must
    // therefore not be taken as current.
    EXPECT_EQ(first.unit, degrees);
    db.DetachAngleUnitHolder(&first);  // not the one in charge: nothing moves
    EXPECT_EQ(angle->CurrentUnit(), radians);
    EXPECT_EQ(second.unit, radians);
    db.DetachAngleUnitHolder(&second);
    EXPECT_EQ(angle->CurrentUnit(), radians);
    db.DetachAngleUnitHolder(&second);  // a stranger is ignored
    EXPECT_EQ(angle->CurrentUnit(), radians);
}

// A name with a backslash is cut there and also limited to 63 characters: 64 letters followed by
// "\x" give 63. The limit applies only when a backslash is present, so the 70-letter name stays
// whole. Null counts as an empty name.
TEST(PropertyNames, DisplayNameRules) {
    const std::string alias64(64, 'a');
    const std::string alias63(63, 'a');
    const std::string long70(70, 'b');
    struct Case {
        std::string name;
        std::string display;
    };
    const Case cases[] = {
        {"angle", "angle"},
        {"mass\\weight", "mass"},
        {"\\alias", ""},
        {"", ""},
        {alias64 + "\\x", alias63},
        {alias63 + "\\x", alias63},
        // Without a backslash nothing cuts the name.
        {long70, long70},
    };
    for (const Case& c : cases) {
        Property p(c.name.c_str());
        EXPECT_EQ(p.DisplayName(), c.display) << c.name;
        EXPECT_EQ(DisplayNameOf(c.name.c_str()), c.display) << c.name;
    }
    EXPECT_EQ(DisplayNameOf(nullptr), "");
    Property unnamed(nullptr);
    EXPECT_EQ(unnamed.DisplayName(), "");
    EXPECT_STREQ(unnamed.Name(), "");
}

// With one shared buffer, the second call would overwrite the first result and both would read
// "second".
TEST(PropertyNames, DisplayNamesOfTwoPropertiesDoNotShareABuffer) {
    Property a("first\\x");
    Property b("second\\y");
    EXPECT_NE(a.DisplayName(), b.DisplayName());
    EXPECT_EQ(a.DisplayName(), "first");
}

TEST(PropertyNames, SetNameReplacesTheCopy) {
    Property p("old\\alias");
    p.SetName("new\\other");
    EXPECT_EQ(p.DisplayName(), "new");
    Unit u("m", 1, 0);
    u.SetName("metre");
    EXPECT_STREQ(u.Name(), "metre");
    u.SetName(nullptr);
    EXPECT_STREQ(u.Name(), "");
    Constant c("c", 1);
    std::string text = "speed of light";
    c.SetName(text.c_str());
    // Changing the source string after SetName must not alter the constant, which proves that the
    // name was copied and not just pointed to.
    text[0] = 'X';
    EXPECT_STREQ(c.Name(), "speed of light");
}

// Matching is exact, so case and trailing spaces count. A null name is looked up as the empty
// string, and so finds the unit added with "" but not the one named with a single space.
TEST(Units, FindUnitIsExactAndANullNameFindsTheFirstUnnamedUnit) {
    Property p("p");
    Unit* metre = p.AddUnit("m", 1, 0);
    Unit* unnamed = p.AddUnit("", 2, 0);
    Unit* space = p.AddUnit(" ", 3, 0);
    EXPECT_EQ(p.FindUnit("m"), metre);
    EXPECT_EQ(p.FindUnit("M", true), nullptr);
    EXPECT_EQ(p.FindUnit("m ", true), nullptr);
    EXPECT_EQ(p.FindUnit(" "), space);
    EXPECT_EQ(p.FindUnit(nullptr), unnamed);
    EXPECT_EQ(p.FindUnit(""), unnamed);
}

TEST(Units, AddUnitUpdatesAnExistingUnitAndTheFirstBecomesCurrent) {
    Property p("p");
    EXPECT_EQ(p.CurrentUnit(), PlaceholderUnit());
    Unit* a = p.AddUnit("a", 1, 0);
    EXPECT_EQ(p.CurrentUnit(), a);
    Unit* b = p.AddUnit("b", 2, 0);
    EXPECT_EQ(p.CurrentUnit(), a);
    p.SetCurrentUnit(b);
    // The update returns the same object, so pointers held elsewhere stay valid and see factor 5
    // and offset 7. With two units present it leaves the current unit, "b", alone.
    Unit* again = p.AddUnit("a", 5, 7);
    EXPECT_EQ(again, a);
    EXPECT_EQ(p.UnitCount(), 2);
    EXPECT_EQ(a->factor, 5);
    EXPECT_EQ(a->offset, 7);
    EXPECT_EQ(p.CurrentUnit(), b);

    // With exactly one unit an update makes it current again.
    Property q("q");
    Unit* only = q.AddUnit("x", 1, 0);
    q.SetCurrentUnit(nullptr);
    EXPECT_EQ(q.AddUnit("x", 2, 0), only);
    EXPECT_EQ(q.CurrentUnit(), only);
}

// Deleting the current unit makes the first remaining one current, and deleting another leaves it
// as it was. For the deletions c, b, a with "c" current, the first moves to "a", the second
// changes nothing and the third leaves none.
TEST(Units, DeletingUnitsMovesTheCurrentUnit) {
    struct Case {
        std::vector<const char*> deletions;  // in order
        const char* current;                 // current unit at the start
        const char* expected;                // nullptr: no current unit
    };
    const Case cases[] = {
        {{"b"}, "b", "a"},      {{"a"}, "a", "b"},
        {{"b"}, "c", "c"},      {{"a", "b", "c"}, "a", nullptr},
        {{"c", "a"}, "b", "b"}, {{"c", "b", "a"}, "c", nullptr},
    };
    for (const Case& c : cases) {
        Property p("p");
        p.AddUnit("a", 1, 0);
        p.AddUnit("b", 2, 0);
        p.AddUnit("c", 3, 0);
        // Adding the units has already made "a" current, so each case has to set its own starting
        // unit.
        p.SetCurrentUnit(p.FindUnit(c.current));
        for (const char* name : c.deletions) p.DeleteUnit(p.FindUnit(name));
        if (c.expected) {
            ASSERT_NE(p.CurrentUnit(), nullptr);
            EXPECT_STREQ(p.CurrentUnit()->Name(), c.expected);
        } else {
            // Once the last unit is deleted the current unit is null, unlike in a property that
            // never had units, which reports the placeholder. Callers must allow for both.
            EXPECT_EQ(p.CurrentUnit(), nullptr);
        }
        EXPECT_EQ(p.UnitCount(), 3 - static_cast<int>(c.deletions.size()));
    }
}

TEST(Units, DeleteUnitKeepsOrderAndIgnoresStrangers) {
    Property p("p");
    p.AddUnit("a", 1, 0);
    p.AddUnit("b", 2, 0);
    p.AddUnit("c", 3, 0);
    // Same name, factor and offset as a listed unit, but a different object. Deletion and
    // UnitIndex compare addresses, so it counts as a stranger.
    Unit stranger("b", 2, 0);
    p.DeleteUnit(&stranger);
    p.DeleteUnit(nullptr);
    EXPECT_EQ(p.UnitCount(), 3);
    p.DeleteUnit(p.FindUnit("b"));
    ASSERT_EQ(p.UnitCount(), 2);
    EXPECT_STREQ(p.UnitAt(0)->Name(), "a");
    EXPECT_STREQ(p.UnitAt(1)->Name(), "c");
    EXPECT_EQ(p.UnitAt(2), nullptr);
    EXPECT_EQ(p.UnitIndex(p.FindUnit("c")), 1);
    EXPECT_EQ(p.UnitIndex(&stranger), -1);
}

TEST_F(DatabaseTest, SIUnitIsTheFirstWithFactorOneAndOffsetZero) {
    struct Case {
        const char* property;
        const char* si;
    };
    const Case cases[] = {
        {"temperature", "K"},  // "C" has factor 1 but an offset
        {"pressure", "Pa"},    // the first of two units with factor 1
        {"distance", "m"},
        {"velocity", "m/s"},
    };
    for (const Case& c : cases) {
        Property* p = db.FindProperty(c.property);
        // SIUnit only looks the unit up and must leave the current unit alone, whereas
        // SelectSIUnit changes it.
        Unit* before = p->CurrentUnit();
        ASSERT_NE(p->SIUnit(), nullptr);
        EXPECT_STREQ(p->SIUnit()->Name(), c.si) << c.property;
        EXPECT_EQ(p->CurrentUnit(), before);
        p->SelectSIUnit();
        EXPECT_EQ(p->CurrentUnit(), p->SIUnit());
    }
}

// "x" fails on its factor and "y" on its offset of 1, so no unit qualifies and the first is used.
// Without any units there is nothing to fall back on: SIUnit gives null and SelectSIUnit leaves
// the placeholder current.
TEST(Units, WithoutAnSIUnitTheFirstUnitStandsIn) {
    Property p("p");
    EXPECT_EQ(p.SIUnit(), nullptr);
    p.SelectSIUnit();
    EXPECT_EQ(p.CurrentUnit(), PlaceholderUnit());
    Unit* first = p.AddUnit("x", 2, 0);
    p.AddUnit("y", 1, 1);
    // Adding "x" had already made it current. Clearing that first means the later check can pass
    // only if SelectSIUnit really sets it.
    p.SetCurrentUnit(nullptr);
    EXPECT_EQ(p.SIUnit(), first);
    p.SelectSIUnit();
    EXPECT_EQ(p.CurrentUnit(), first);
}

// The offset is subtracted before scaling: base = (x - offset) * factor. For 20 with factor 1 and
// offset -273.15 that is 20 + 273.15 = 293.15. FromBase divides by the factor and then adds the
// offset, which the round trip confirms.
TEST(Units, ToBaseAndFromBase) {
    struct Case {
        double factor, offset, x, base;
    };
    const Case cases[] = {
        {1, -273.15, 20, 293.15},
        {1, -273.15, -273.15, 0},
        {0.3048, 0, 10, 3.048},
        {6894.757, -14.6959494, -14.6959494, 0},
        {6894.757, -14.6959494, 0, 6894.757 * 14.6959494},
        {1, 0, 42, 42},
    };
    for (const Case& c : cases) {
        Unit u("u", c.factor, c.offset);
        EXPECT_NEAR(u.ToBase(c.x), c.base, 1e-9);
        EXPECT_NEAR(u.FromBase(u.ToBase(c.x)), c.x, 1e-9);
    }
}

// Conversion between two units goes through the base value: 20 becomes 293.15, and 293.15 /
// 0.555556 - 459.67 is about 67.9996.
TEST_F(DatabaseTest, TwentyCelsiusInFahrenheitIsAboutSixtyEight) {
    Property* t = db.FindProperty("temperature");
    const double f = t->FindUnit("F")->FromBase(t->FindUnit("C")->ToBase(20));
    EXPECT_NEAR(f, 68.0, 1e-3);
    // The stored factor is rounded, so the result is not exactly 68.
    EXPECT_NE(f, 68.0);
    EXPECT_DOUBLE_EQ(f, (20 + 273.15) * 1 / 0.555556 - 459.67);
}

TEST(Constants, AddFindAndDelete) {
    Property p("p");
    EXPECT_EQ(p.ConstantCount(), 0);
    Constant* c = p.AddConstant("c", 1);
    Constant* g = p.AddConstant("g", 9.8);
    EXPECT_EQ(p.AddConstant("c", 2), c);
    EXPECT_EQ(c->value, 2);
    EXPECT_EQ(p.ConstantCount(), 2);
    EXPECT_EQ(p.FindConstant("g"), g);
    EXPECT_EQ(p.FindConstant("G", true), nullptr);
    // A null name is stored as an empty one, so the constant can be found again with "".
    Constant* unnamed = p.AddConstant(nullptr, 3);
    EXPECT_EQ(p.FindConstant(""), unnamed);
    Constant stranger("g", 1);
    p.DeleteConstant(&stranger);
    p.DeleteConstant(nullptr);
    EXPECT_EQ(p.ConstantCount(), 3);
    p.DeleteConstant(c);
    ASSERT_EQ(p.ConstantCount(), 2);
    // After the first constant is deleted the others move down one place in their old order, so an
    // index kept from before would point at the wrong one.
    EXPECT_EQ(p.ConstantAt(0), g);
    EXPECT_EQ(p.ConstantAt(1), unnamed);
    EXPECT_EQ(p.ConstantAt(2), nullptr);
    EXPECT_EQ(p.ConstantIndex(unnamed), 1);
    g->SetValue(10);
    EXPECT_EQ(g->Recall(), 10);

    Property none("none");
    none.DeleteConstant(&stranger);
    EXPECT_EQ(none.ConstantCount(), 0);
}

// A fixed moment for the computed constants: Sunday 5 March 2023.
CalendarTime Moment(bool local) {
    CalendarTime t;
    t.year = 2023;
    t.month = 3;
    t.day = 5;
    t.dayOfWeek = 0;
    // Only the hour depends on the argument, so a test can tell whether a constant asked for local
    // time (14) or not (13).
    t.hour = local ? 14 : 13;
    t.minute = 25;
    t.second = 36;
    t.milliseconds = 250;
    return t;
}

class RecallTest : public ::testing::Test {
protected:
    void SetUp() override { SetClockSource(Moment); }
    // The clock source outlives the test, so a null source has to bring back the machine clock for
    // the tests that follow.
    void TearDown() override { SetClockSource(nullptr); }
};

TEST_F(RecallTest, ComputedNamesReadTheClock) {
    struct Case {
        const char* name;
        double expected;
    };
    // Times are seconds since midnight with the milliseconds as a fraction. Local 14:25:36.250
    // gives 865 * 60 + 36.25 = 51936.25, and "CPU Time" uses the non-local hour and gives
    // 48336.25.
    const Case cases[] = {
        {"Current Time", (14 * 60 + 25) * 60 + 36 + 0.25},
        {"CPU Time", (13 * 60 + 25) * 60 + 36 + 0.25},
        {"Year", 2023},
        {"Month", 3},
        {"Day of Month", 5},
        {"Day of Week", 1},  // Sunday
        {"year", 99},        // case matters: a stored constant
        {"Current time", 99},
    };
    for (const Case& c : cases) {
        // The stored value is never what the computed names give.
        Constant constant(c.name, 99);
        EXPECT_DOUBLE_EQ(constant.Recall(), c.expected) << c.name;
        EXPECT_EQ(constant.value, 99);
    }
}

// The clock counts days from 0 for Sunday, and the constant adds one, so 0 becomes 1 and 6 becomes
// 7.
TEST_F(RecallTest, DayOfWeekRunsFromSundayOneToSaturdaySeven) {
    for (int day = 0; day < 7; ++day) {
        SetClockSource([day](bool) {
            CalendarTime t = Moment(true);
            t.dayOfWeek = day;
            return t;
        });
        EXPECT_EQ(Constant("Day of Week", 0).Recall(), day + 1);
    }
}

TEST(Recall, RandomNumberStaysWithinZeroAndOne) {
    // The stored 5 lies outside the expected range, so returning it instead of a random value
    // would fail the bounds below.
    Constant random("Random Number", 5);
    bool varied = false;
    const double first = random.Recall();
    for (int i = 0; i < 5000; ++i) {
        const double r = random.Recall();
        EXPECT_GE(r, 0.0);
        EXPECT_LE(r, 1.0);
        if (r != first) varied = true;
    }
    EXPECT_TRUE(varied);
}

TEST(Recall, MachineClockGivesAPlausibleDate) {
    SetClockSource(nullptr);
    const double year = Constant("Year", 0).Recall();
    const double month = Constant("Month", 0).Recall();
    const double now = Constant("Current Time", 0).Recall();
    EXPECT_GE(year, 2000);
    EXPECT_GE(month, 1);
    EXPECT_LE(month, 12);
    EXPECT_GE(now, 0);
    // The limit is 86401 and not 86400 so that a leap second passes: 23:59:60 is 86400 seconds,
    // plus a fraction below one.
    EXPECT_LT(now, 86401);
}

// Factor 1 and offset 0 mean that the placeholder unit leaves values unchanged. Repeated calls
// must return the same objects, because other code recognises them by comparing addresses, as the
// tests above do with PlaceholderUnit.
TEST(Placeholders, AreUnlistedAndPlain) {
    Unit* u = PlaceholderUnit();
    EXPECT_STREQ(u->Name(), " ");
    EXPECT_EQ(u->factor, 1);
    EXPECT_EQ(u->offset, 0);
    Property* p = PlaceholderProperty();
    EXPECT_STREQ(p->Name(), "dimensionless");
    EXPECT_EQ(p->UnitCount(), 0);
    EXPECT_EQ(p->ConstantCount(), 0);
    EXPECT_EQ(PlaceholderUnit(), u);
    EXPECT_EQ(PlaceholderProperty(), p);
    EXPECT_EQ(Database().IndexOf(p), -1);
    EXPECT_EQ(&Database(), &Database());
}

}  // namespace
}  // namespace nbx
