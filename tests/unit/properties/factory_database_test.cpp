/*
 * Checks the built-in table of properties, units and constants, its round trip through the text
 * format, and the choice of file merged over it at start-up. AddFactoryContents fills an empty
 * database that the first tests compare with typed tables; later tests save, reload and compare
 * whole databases through ExpectSameContents. The start-up tests then run BuildFactoryDatabase
 * with a scratch folder as the current directory, because default.prp and factory.prp are looked
 * for there. Contents read from a file are laid over the built-in ones: matching names are
 * replaced and new ones are added.
 */
#include "properties/factory_database.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "properties/properties_file.h"
#include "properties_test_support.h"

namespace nbx {
namespace {

using testing::CapturedUi;
using testing::CurrentDirectory;
using testing::PlainFile;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// NBX_FIXTURES must be defined by the build as a string literal. The path is used for reading, and
// also for writing when fixtures are regenerated.
const std::string kFixture = std::string(NBX_FIXTURES) + "/factory.prp";

// name holds the full stored text, in which single backslashes separate alternative names. Lookups
// elsewhere use one part: "distance" finds the property stored as distance\length\displacement.
struct PropertyShape {
    const char* name;
    std::vector<const char*> units;
    int constants;
};

// Names in database order, as the program shows them.
const PropertyShape kShapes[] = {
    {"dimensionless\\number", {" "}, 8},
    {"angle", {"radians", "deg", "gr"}, 0},
    {"time", {"s", "days", "hr", "min", "ms", "us", "ns"}, 6},
    {"distance\\length\\displacement",
     {"m", "cm", "mm", "km", "microns", "ft", "yd", "in", "miles", "miles (naut)"},
     3},
    {"mass\\weight", {"kg", "g", "mg", "tonne", "lb", "oz", "st", "tons"}, 5},
    {"temperature", {"K", "C", "F", "R"}, 0},
    {"velocity\\speed", {"m/s", "kph", "mph", "knots", "ips", "ft/s"}, 1},
    {"area", {"sq.m", "sq.km", "sq.mile", "sq.ft", "sq.in", "ha", "acres"}, 0},
    {"volume",
     {"cu.m", "cc", "l", "ml", "cu.ft", "cu.yd", "fl oz(Br)", "fl oz(US)", "gal(Br)", "gal(US)",
      "pint(Br)", "pint(US)", "quart(Br)", "quart(US)"},
     1},
    {"pressure", {"Pa", "kPa", "N/sq.m", "bar", "mbar", "atm", "mm Hg", "psi", "psig", "torr"}, 0},
    {"force", {"N", "dyne", "kgf", "lbf", "ozf", "poundal"}, 0},
    {"power", {"W", "kW", "hp", "kcal/s", "Btu/hr"}, 0},
    {"energy", {"J", "Btu", "cal", "kcal", "erg", "ft.lbf"}, 0},
};

TEST(FactoryContents, HoldsTheThirteenPropertiesInOrderWithTheirFirstUnitsCurrent) {
    PropertyDatabase db;
    AddFactoryContents(db);
    // Has to stop the test on a mismatch, because the loop uses the database's count to index
    // kShapes.
    ASSERT_EQ(db.Count(), 13);
    for (int i = 0; i < db.Count(); ++i) {
        const PropertyShape& shape = kShapes[i];
        Property* p = db.At(i);
        SCOPED_TRACE(shape.name);
        EXPECT_STREQ(p->Name(), shape.name);
        // Also fatal, so that UnitAt is not called below with an index the property may not have.
        ASSERT_EQ(p->UnitCount(), static_cast<int>(shape.units.size()));
        for (size_t u = 0; u < shape.units.size(); ++u) {
            EXPECT_STREQ(p->UnitAt(static_cast<int>(u))->Name(), shape.units[u]);
        }
        // These compare pointers: the current unit and the SI unit must be the very object listed
        // first, not a copy with the same name.
        EXPECT_EQ(p->CurrentUnit(), p->UnitAt(0));
        EXPECT_EQ(p->SIUnit(), p->UnitAt(0));
        EXPECT_EQ(p->ConstantCount(), shape.constants);
    }
}

// Every unit and every stored constant, as typed in the built-in table.
TEST(FactoryContents, TypedFactorsOffsetsAndValues) {
    struct Case {
        const char* property;
        const char* unit;
        double factor;
        // The offset is in the unit's own scale and is taken off before multiplying: base = (value
        // - offset) * factor. For C, 20 gives (20 + 273.15) * 1 = 293.15 K. For psig, 0 gives
        // 14.695948775513449 * 6894.757293168362, about 101325 Pa, which is one atm.
        double offset;
    };
    const Case units[] = {
        {"dimensionless", " ", 1, 0},
        {"angle", "radians", 1, 0},
        {"angle", "deg", 0.0174532925199433, 0},
        {"angle", "gr", 0.01570796326794897, 0},
        {"time", "s", 1, 0},
        {"time", "days", 86400, 0},
        {"time", "hr", 3600, 0},
        {"time", "min", 60, 0},
        {"time", "ms", 0.001, 0},
        {"time", "us", 1e-06, 0},
        {"time", "ns", 1e-09, 0},
        {"distance", "m", 1, 0},
        {"distance", "cm", 0.01, 0},
        {"distance", "mm", 0.001, 0},
        {"distance", "km", 1000, 0},
        {"distance", "microns", 1e-06, 0},
        {"distance", "ft", 0.3048, 0},
        {"distance", "yd", 0.9144, 0},
        {"distance", "in", 0.0254, 0},
        {"distance", "miles", 1609.344, 0},
        {"distance", "miles (naut)", 1852, 0},
        {"mass", "kg", 1, 0},
        {"mass", "g", 0.001, 0},
        {"mass", "mg", 1e-06, 0},
        {"mass", "tonne", 1000, 0},
        {"mass", "lb", 0.45359237, 0},
        {"mass", "oz", 0.028349523125, 0},
        {"mass", "st", 6.35029318, 0},
        {"mass", "tons", 1016.0469088, 0},  // the long ton
        {"temperature", "K", 1, 0},
        {"temperature", "C", 1, -273.15},
        {"temperature", "F", 0.5555555555555556, -459.67},
        {"temperature", "R", 0.5555555555555556, 0},
        {"velocity", "m/s", 1, 0},
        {"velocity", "kph", 0.2777777777777778, 0},
        {"velocity", "mph", 0.44704, 0},
        {"velocity", "knots", 0.5144444444444445, 0},
        {"velocity", "ips", 0.0254, 0},
        {"velocity", "ft/s", 0.3048, 0},
        {"area", "sq.m", 1, 0},
        {"area", "sq.km", 1000000, 0},
        {"area", "sq.mile", 2589988.110336, 0},
        {"area", "sq.ft", 0.09290304, 0},
        {"area", "sq.in", 0.00064516, 0},
        {"area", "ha", 10000, 0},
        {"area", "acres", 4046.8564224, 0},
        {"volume", "cu.m", 1, 0},
        {"volume", "cc", 1e-06, 0},
        {"volume", "l", 0.001, 0},
        {"volume", "ml", 1e-06, 0},
        {"volume", "cu.ft", 0.028316846592, 0},
        {"volume", "cu.yd", 0.764554857984, 0},
        {"volume", "fl oz(Br)", 2.84130625e-05, 0},
        {"volume", "fl oz(US)", 2.95735295625e-05, 0},
        {"volume", "gal(Br)", 0.00454609, 0},
        {"volume", "gal(US)", 0.003785411784, 0},
        {"volume", "pint(Br)", 0.00056826125, 0},
        {"volume", "pint(US)", 0.000473176473, 0},
        {"volume", "quart(Br)", 0.0011365225, 0},
        {"volume", "quart(US)", 0.000946352946, 0},
        {"pressure", "Pa", 1, 0},
        {"pressure", "kPa", 1000, 0},
        {"pressure", "N/sq.m", 1, 0},
        {"pressure", "bar", 100000, 0},
        {"pressure", "mbar", 100, 0},
        {"pressure", "atm", 101325, 0},
        {"pressure", "mm Hg", 133.322387415, 0},
        {"pressure", "psi", 6894.757293168362, 0},
        {"pressure", "psig", 6894.757293168362, -14.695948775513449},
        {"pressure", "torr", 133.32236842105263, 0},
        {"force", "N", 1, 0},
        {"force", "dyne", 1e-05, 0},
        {"force", "kgf", 9.80665, 0},
        {"force", "lbf", 4.4482216152605, 0},
        {"force", "ozf", 0.2780138509537812, 0},
        {"force", "poundal", 0.138254954376, 0},
        {"power", "W", 1, 0},
        {"power", "kW", 1000, 0},
        {"power", "hp", 745.6998715822702, 0},
        {"power", "kcal/s", 4186.8, 0},
        {"power", "Btu/hr", 0.2930710701722222, 0},
        {"energy", "J", 1, 0},
        {"energy", "Btu", 1055.05585262, 0},
        {"energy", "cal", 4.1868, 0},
        {"energy", "kcal", 4186.8, 0},
        {"energy", "erg", 1e-07, 0},
        {"energy", "ft.lbf", 1.3558179483314003, 0},
    };
    PropertyDatabase db;
    AddFactoryContents(db);
    for (const Case& c : units) {
        SCOPED_TRACE(std::string(c.property) + " " + c.unit);
        // The lookup uses a single part of the property's name, so this also tests finding by
        // alternative name.
        Property* p = db.FindProperty(c.property);
        ASSERT_NE(p, nullptr);
        Unit* u = p->FindUnit(c.unit);
        ASSERT_NE(u, nullptr);
        // Compared exactly, without tolerance: the table must hold the same double as the literal,
        // not a value that is merely close.
        EXPECT_EQ(u->factor, c.factor);
        EXPECT_EQ(u->offset, c.offset);
    }
    // Typed, not computed: pi/180 in double precision differs in the last place.
    EXPECT_NE(db.FindProperty("angle")->FindUnit("deg")->factor, std::acos(-1.0) / 180.0);

    // The two version constants of dimensionless are left out, as their test follows. That is why
    // six are listed here while the shape table counts eight. Constants such as Year and CPU Time
    // are stored as 0.
    struct ConstantCase {
        const char* property;
        const char* name;
        double value;
    };
    const ConstantCase constants[] = {
        {"dimensionless", "Random Number", 0},
        {"dimensionless", "Avogadro Constant", 6.02214076e+23},
        {"dimensionless", "e", 2.718281828459045},
        {"dimensionless", "Euler's Constant", 0.5772156649015329},
        {"dimensionless", "Golden Ratio", 1.618033988749895},
        {"dimensionless", "pi", 3.141592653589793},
        {"time", "Current Time", 0},
        {"time", "Year", 0},
        {"time", "Month", 0},
        {"time", "Day of Month", 0},
        {"time", "Day of Week", 0},
        {"time", "CPU Time", 0},
        {"distance", "Earth radius", 6371000},
        {"distance", "Earth mean orbit", 1.495978707e+11},
        {"distance", "Bohr Radius", 5.29177210903e-11},
        {"mass", "Atomic Mass Unit", 1.6605390666e-27},
        {"mass", "Earth", 5.9722e+24},
        {"mass", "electron", 9.1093837015e-31},
        {"mass", "neutron", 1.67492749804e-27},
        {"mass", "proton", 1.67262192369e-27},
        {"velocity", "c", 299792458},
        {"volume", "kmol gas at STP", 22.413969545014137},
    };
    for (const ConstantCase& c : constants) {
        SCOPED_TRACE(c.name);
        // The property needs no null check because the loop over units has already stopped the
        // test if one of these names were missing.
        Constant* k = db.FindProperty(c.property)->FindConstant(c.name);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->value, c.value);
    }
}

TEST(FactoryContents, VersionConstantsComeFirstAndTellTheTruth) {
    PropertyDatabase db;
    AddFactoryContents(db);
    Property* p = db.FindProperty("dimensionless");
    ASSERT_GE(p->ConstantCount(), 2);
    // The name depends on the system the test runs on, so only its ending is fixed here, and the
    // database entry is compared with what the function returns.
    const std::string systemName = SystemVersionName();
    EXPECT_EQ(systemName.find("Windows"), std::string::npos);
    EXPECT_EQ(systemName.substr(systemName.size() - 8), " Version");
    EXPECT_EQ(p->ConstantAt(0)->Name(), systemName);
    EXPECT_EQ(p->ConstantAt(0)->value, SystemVersionValue());
    EXPECT_GT(SystemVersionValue(), 0.0);
    EXPECT_STREQ(p->ConstantAt(1)->Name(), "Numbrix Version");
    EXPECT_DOUBLE_EQ(p->ConstantAt(1)->value, 4.52);
    EXPECT_STREQ(p->ConstantAt(2)->Name(), "Random Number");
}

TEST(FactoryContents, SIUnitOfPressureIsPascal) {
    PropertyDatabase db;
    AddFactoryContents(db);
    EXPECT_STREQ(db.FindProperty("pressure")->SIUnit()->Name(), "Pa");
    EXPECT_STREQ(db.FindProperty("temperature")->SIUnit()->Name(), "K");
    Property* t = db.FindProperty("temperature");
    // 20 C becomes 293.15 K, then 293.15 / 0.5555555555555556 - 459.67 = 68 F. A small tolerance
    // is needed because these steps round.
    EXPECT_NEAR(t->FindUnit("F")->FromBase(t->FindUnit("C")->ToBase(20)), 68.0, 1e-12);
}

// Property by property, unit by unit, constant by constant, to ~15 significant digits.
void ExpectSameContents(const PropertyDatabase& a, const PropertyDatabase& b) {
    // ASSERT leaves only this helper, not the test that called it, so the caller goes on after a
    // mismatch. It is needed to keep the indexes below valid for both databases.
    ASSERT_EQ(a.Count(), b.Count());
    auto close = [](double x, double y) {
        // The tolerance scales with the larger value, so tiny and huge factors are judged alike.
        // For gr, 0.01570796326794897 against 0.0157079632679490 differs by about 3e-17 where
        // about 1.6e-16 is allowed. Two zeros pass by the equality test.
        return x == y || std::fabs(x - y) <= 1e-14 * std::fmax(std::fabs(x), std::fabs(y));
    };
    for (int i = 0; i < a.Count(); ++i) {
        const Property* p = a.At(i);
        const Property* q = b.At(i);
        SCOPED_TRACE(p->Name());
        EXPECT_STREQ(p->Name(), q->Name());
        ASSERT_EQ(p->UnitCount(), q->UnitCount());
        for (int u = 0; u < p->UnitCount(); ++u) {
            EXPECT_STREQ(p->UnitAt(u)->Name(), q->UnitAt(u)->Name());
            EXPECT_PRED2(close, p->UnitAt(u)->factor, q->UnitAt(u)->factor);
            EXPECT_PRED2(close, p->UnitAt(u)->offset, q->UnitAt(u)->offset);
        }
        // Names are compared because the two databases own different Unit objects, so their
        // pointers never match.
        EXPECT_STREQ(p->CurrentUnit()->Name(), q->CurrentUnit()->Name());
        ASSERT_EQ(p->ConstantCount(), q->ConstantCount());
        for (int c = 0; c < p->ConstantCount(); ++c) {
            EXPECT_STREQ(p->ConstantAt(c)->Name(), q->ConstantAt(c)->Name());
            EXPECT_PRED2(close, p->ConstantAt(c)->value, q->ConstantAt(c)->value);
        }
    }
}

TEST(FactoryRoundTrip, SavingAndLoadingReproducesEverythingAndSavingAgainIsIdentical) {
    ScratchFolder folder;
    CapturedUi ui;
    PropertyDatabase factory;
    AddFactoryContents(factory);
    ASSERT_TRUE(SaveProperties(factory, (folder / "a.prp").c_str()));
    PropertyDatabase loaded;
    ASSERT_TRUE(LoadProperties(loaded, (folder / "a.prp").c_str()));
    // Warnings are captured in ui, so an empty list shows the loader accepted its own program's
    // output without complaint.
    EXPECT_TRUE(ui.warnings.empty());
    ExpectSameContents(factory, loaded);
    // "gr" is stored with 16 digits and comes back rounded to 15.
    EXPECT_NEAR(loaded.FindProperty("angle")->FindUnit("gr")->factor, 0.01570796326794897, 1e-16);
    // The special constants keep their stored 0.
    EXPECT_EQ(loaded.FindProperty("time")->FindConstant("Year")->value, 0);
    ASSERT_TRUE(SaveProperties(loaded, (folder / "b.prp").c_str()));
    // The second save starts from values already rounded by the first. Equal bytes mean that
    // rounding happens once and repeated saving does not drift.
    EXPECT_EQ(ReadBytes(folder / "a.prp"), ReadBytes(folder / "b.prp"));
}

// The fixture is the program's own save of the built-in contents. With NBX_REGENERATE_FIXTURES
// set this test writes it afresh; otherwise it checks that the save still gives those bytes
// (the system version is taken from the fixture, so the check holds on any kernel).
TEST(FactoryFixture, IsTheProgramsOwnSaveOfTheBuiltInContents) {
    PropertyDatabase factory;
    AddFactoryContents(factory);
    // The test carries on after regenerating, so a newly written fixture goes through the same
    // checks as an old one.
    if (std::getenv("NBX_REGENERATE_FIXTURES")) {
        ASSERT_TRUE(SaveProperties(factory, kFixture.c_str()));
    }
    PropertyDatabase fixture;
    ASSERT_TRUE(LoadProperties(fixture, kFixture.c_str()));
    Constant* version = fixture.FindProperty("dimensionless")->ConstantAt(0);
    ASSERT_NE(version, nullptr);
    Constant* ours = factory.FindProperty("dimensionless")->ConstantAt(0);
    // Only the value is taken over from the fixture. The name is saved too, so a system that
    // reports another name stops the test here.
    ASSERT_EQ(std::string(ours->Name()), version->Name());
    // Must come before the save below; otherwise the running kernel's version would end up in the
    // bytes and differ from the fixture.
    ours->SetValue(version->value);

    ScratchFolder folder;
    ASSERT_TRUE(SaveProperties(factory, (folder / "fresh.prp").c_str()));
    EXPECT_EQ(ReadBytes(folder / "fresh.prp"), ReadBytes(kFixture));
    ExpectSameContents(factory, fixture);
}

class StartUpTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    CapturedUi ui;
    PropertyDatabase db;

    // Builds the database with the scratch folder as the current directory.
    void Build() {
        // The start-up code finds its files by relative name. here lasts until the end of this
        // function, so the directory is changed just for the build and the tests go on using full
        // paths through folder.
        CurrentDirectory here(folder.Path());
        BuildFactoryDatabase(db);
    }
};

TEST_F(StartUpTest, WithNeitherFileTheBuiltInContentsStandAlone) {
    Build();
    PropertyDatabase factory;
    AddFactoryContents(factory);
    // With an empty scratch folder there is nothing to merge, so the result must equal a database
    // filled directly.
    ExpectSameContents(factory, db);
    EXPECT_TRUE(ui.warnings.empty());
    EXPECT_EQ(ui.waitOn, 0);  // neither file was opened
}

TEST_F(StartUpTest, TheFixtureIsLoadedAsFactoryPrpWhenDefaultPrpIsMissing) {
    WriteBytes(folder / "factory.prp", ReadBytes(kFixture));
    Build();
    EXPECT_EQ(ui.waitOn, 1);  // opened and read once
    EXPECT_TRUE(ui.warnings.empty());
    PropertyDatabase fixture;
    // This database starts empty while db had the built-in contents first. Equal results show that
    // merging replaces entries of the same name and does not duplicate them.
    ASSERT_TRUE(LoadProperties(fixture, kFixture.c_str()));
    ExpectSameContents(fixture, db);
}

TEST_F(StartUpTest, FactoryPrpIsMergedWhenDefaultPrpIsMissing) {
    WriteBytes(folder / "factory.prp",
               PlainFile({"P:dimensionless", "C:Golden Ratio\\42", "P:luminosity", "U:cd"}));
    Build();
    // Golden Ratio already exists, so its line changes the value from 1.618... to 42 and adds
    // nothing. luminosity is new and goes to the end, making 14 properties with the newcomer at
    // index 13.
    ASSERT_EQ(db.Count(), 14);
    EXPECT_EQ(db.FindProperty("dimensionless")->FindConstant("Golden Ratio")->value, 42);
    EXPECT_STREQ(db.At(13)->Name(), "luminosity");
}

TEST_F(StartUpTest, DefaultPrpWinsAndItsSavedVersionValueIsTheOneShown) {
    PropertyDatabase saved;
    AddFactoryContents(saved);
    Property* number = saved.FindProperty("dimensionless");
    // 9.75 and 1.5 are deliberately unlike the real versions, so finding them after start-up
    // proves that the saved values replaced the computed ones.
    number->ConstantAt(0)->SetValue(9.75);
    number->FindConstant("Numbrix Version")->SetValue(1.5);
    saved.FindProperty("mass")->AddUnit("grain", 6.479891e-05, 0);
    ASSERT_TRUE(SaveProperties(saved, (folder / "default.prp").c_str()));
    // A marker that should not turn up: once default.prp loads, factory.prp is not merged, so the
    // count stays at 13.
    WriteBytes(folder / "factory.prp", PlainFile({"P:from factory", "U:x"}));
    Build();
    EXPECT_EQ(db.Count(), 13);
    Property* p = db.FindProperty("dimensionless");
    EXPECT_EQ(p->ConstantAt(0)->value, 9.75);
    EXPECT_EQ(p->FindConstant("Numbrix Version")->value, 1.5);
    // A unit added by the user survives the restart, which shows that the saved contents extend
    // the built-in units as well as change values.
    EXPECT_NE(db.FindProperty("mass")->FindUnit("grain"), nullptr);
    EXPECT_EQ(db.FindProperty("from factory", true), nullptr);
    // A load never moves the current unit of a built-in property.
    EXPECT_STREQ(db.FindProperty("mass")->CurrentUnit()->Name(), "kg");
}

TEST_F(StartUpTest, ACorruptDefaultPrpWarnsKeepsItsEarlyLinesAndFallsBackToFactoryPrp) {
    // Lines take effect as they are read. The two properties before "!broken" therefore stay in
    // the database, with deg now 0.5, while "late" after it is not reached. Nothing is rolled back
    // when loading fails.
    WriteBytes(folder / "default.prp",
               PlainFile({"P:angle", "U:deg\\0.5", "P:early", "U:e", "!broken", "P:late"}));
    // angle appears in both files on purpose: mil must be added to it without undoing the deg
    // value left by the broken file.
    WriteBytes(folder / "factory.prp", PlainFile({"P:from factory", "U:x", "P:angle", "U:mil\\2"}));
    Build();
    EXPECT_TRUE(ui.WarnedCorrupt());
    EXPECT_EQ(db.FindProperty("angle")->FindUnit("deg")->factor, 0.5);
    EXPECT_NE(db.FindProperty("early", true), nullptr);
    EXPECT_EQ(db.FindProperty("late", true), nullptr);
    EXPECT_NE(db.FindProperty("from factory", true), nullptr);
    EXPECT_NE(db.FindProperty("angle")->FindUnit("mil"), nullptr);
    // Both files name other units of angle, yet the current unit stays the first built-in one.
    EXPECT_STREQ(db.FindProperty("angle")->CurrentUnit()->Name(), "radians");
}

TEST(StartUp, TheProcessWideDatabaseIsFilled) {
    ScratchFolder folder;
    PropertyDatabase& shared = Database();
    // The shared database outlives single tests, so it is emptied before use for a definite count,
    // and again at the end so that later tests do not inherit the 13 properties.
    shared.Clear();
    {
        // An empty scratch folder keeps a default.prp or factory.prp in the test runner's own
        // directory from changing the result.
        CurrentDirectory here(folder.Path());
        // Called without an argument it fills the shared database, which the reference taken above
        // then shows.
        BuildFactoryDatabase();
    }
    EXPECT_EQ(shared.Count(), 13);
    EXPECT_STREQ(shared.FindProperty("angle")->FindUnit("deg")->Name(), "deg");
    shared.Clear();
}

}  // namespace
}  // namespace nbx
