// Every built-in unit against its legal definition, built here from the few base definitions
// (the international inch and pound, the imperial gallon, standard gravity, the IT calorie)
// rather than read from the table, and every conversion there and back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "properties/factory_database.h"

namespace nbx {
namespace {

// Base definitions, exact decimals.
constexpr double kInch = 0.0254;          // m
constexpr double kPound = 0.45359237;     // kg
constexpr double kGallonBr = 4.54609e-3;  // m³
constexpr double kGravity = 9.80665;      // m/s²
constexpr double kCalorie = 4.1868;       // J, International Table
constexpr double kAtmosphere = 101325;    // Pa
constexpr double kBoltzmann = 1.380649e-23;
constexpr double kAvogadro = 6.02214076e23;

constexpr double kFoot = 12 * kInch;
constexpr double kYard = 3 * kFoot;
constexpr double kMile = 1760 * kYard;
constexpr double kGallonUs = 231 * kInch * kInch * kInch;
constexpr double kPoundForce = kPound * kGravity;
constexpr double kPsi = kPoundForce / (kInch * kInch);
// The IT Btu: the heat that warms one pound of water by one degree Fahrenheit, in IT calories
// per gram and kelvin.
constexpr double kBtu = kCalorie * 1000 * kPound * 5 / 9;

struct Definition {
    const char* property;
    const char* unit;
    double siPerUnit;  // the factor: how many SI units one of this unit is
    double zero;       // the offset: the SI zero read on this unit's scale
};

// Every unit of the built-in database; a unit added without a row here fails below.
const Definition kDefinitions[] = {
    {"dimensionless", " ", 1, 0},
    {"angle", "radians", 1, 0},
    {"angle", "deg", M_PI / 180, 0},
    {"angle", "gr", M_PI / 200, 0},
    {"time", "s", 1, 0},
    {"time", "days", 24 * 60 * 60, 0},
    {"time", "hr", 60 * 60, 0},
    {"time", "min", 60, 0},
    {"time", "ms", 1e-3, 0},
    {"time", "us", 1e-6, 0},
    {"time", "ns", 1e-9, 0},
    {"distance", "m", 1, 0},
    {"distance", "cm", 1e-2, 0},
    {"distance", "mm", 1e-3, 0},
    {"distance", "km", 1e3, 0},
    {"distance", "microns", 1e-6, 0},
    {"distance", "ft", kFoot, 0},
    {"distance", "yd", kYard, 0},
    {"distance", "in", kInch, 0},
    {"distance", "miles", kMile, 0},
    {"distance", "miles (naut)", 1852, 0},
    {"mass", "kg", 1, 0},
    {"mass", "g", 1e-3, 0},
    {"mass", "mg", 1e-6, 0},
    {"mass", "tonne", 1e3, 0},
    {"mass", "lb", kPound, 0},
    {"mass", "oz", kPound / 16, 0},
    {"mass", "st", 14 * kPound, 0},
    {"mass", "tons", 2240 * kPound, 0},
    {"temperature", "K", 1, 0},
    {"temperature", "C", 1, -273.15},
    {"temperature", "F", 5.0 / 9, -459.67},
    {"temperature", "R", 5.0 / 9, 0},
    {"velocity", "m/s", 1, 0},
    {"velocity", "kph", 1000.0 / 3600, 0},
    {"velocity", "mph", kMile / 3600, 0},
    {"velocity", "knots", 1852.0 / 3600, 0},
    {"velocity", "ips", kInch, 0},
    {"velocity", "ft/s", kFoot, 0},
    {"area", "sq.m", 1, 0},
    {"area", "sq.km", 1e6, 0},
    {"area", "sq.mile", kMile* kMile, 0},
    {"area", "sq.ft", kFoot* kFoot, 0},
    {"area", "sq.in", kInch* kInch, 0},
    {"area", "ha", 1e4, 0},
    {"area", "acres", 43560 * kFoot* kFoot, 0},
    {"volume", "cu.m", 1, 0},
    {"volume", "cc", 1e-6, 0},
    {"volume", "l", 1e-3, 0},
    {"volume", "ml", 1e-6, 0},
    {"volume", "cu.ft", kFoot* kFoot* kFoot, 0},
    {"volume", "cu.yd", kYard* kYard* kYard, 0},
    {"volume", "fl oz(Br)", kGallonBr / 160, 0},
    {"volume", "fl oz(US)", kGallonUs / 128, 0},
    {"volume", "gal(Br)", kGallonBr, 0},
    {"volume", "gal(US)", kGallonUs, 0},
    {"volume", "pint(Br)", kGallonBr / 8, 0},
    {"volume", "pint(US)", kGallonUs / 8, 0},
    {"volume", "quart(Br)", kGallonBr / 4, 0},
    {"volume", "quart(US)", kGallonUs / 4, 0},
    {"pressure", "Pa", 1, 0},
    {"pressure", "kPa", 1e3, 0},
    {"pressure", "N/sq.m", 1, 0},
    {"pressure", "bar", 1e5, 0},
    {"pressure", "mbar", 1e2, 0},
    {"pressure", "atm", kAtmosphere, 0},
    {"pressure", "mm Hg", 13595.1 * kGravity / 1000, 0},  // a millimetre of mercury at 0 °C
    {"pressure", "psi", kPsi, 0},
    {"pressure", "psig", kPsi, -kAtmosphere / kPsi},  // gauge: 0 psig is one atmosphere
    {"pressure", "torr", kAtmosphere / 760, 0},
    {"force", "N", 1, 0},
    {"force", "dyne", 1e-5, 0},
    {"force", "kgf", kGravity, 0},
    {"force", "lbf", kPoundForce, 0},
    {"force", "ozf", kPoundForce / 16, 0},
    {"force", "poundal", kPound* kFoot, 0},
    {"power", "W", 1, 0},
    {"power", "kW", 1e3, 0},
    {"power", "hp", 550 * kFoot* kPoundForce, 0},
    {"power", "kcal/s", 1000 * kCalorie, 0},
    {"power", "Btu/hr", kBtu / 3600, 0},
    {"energy", "J", 1, 0},
    {"energy", "Btu", kBtu, 0},
    {"energy", "cal", kCalorie, 0},
    {"energy", "kcal", 1000 * kCalorie, 0},
    {"energy", "erg", 1e-7, 0},
    {"energy", "ft.lbf", kFoot* kPoundForce, 0},
};

// Products of a few exact decimals round at each step, so the table's typed values and the
// definitions agree to a few units in the last place, not bit for bit.
bool Close(double a, double b, double ulps = 4) {
    if (a == b) return true;
    return std::fabs(a - b) <= ulps * std::fabs(b) * 0x1p-52;
}

const Definition* DefinitionOf(const Property& property, const Unit& unit) {
    const std::string display = property.DisplayName();
    for (const Definition& d : kDefinitions) {
        if (display == d.property && std::string(unit.Name()) == d.unit) return &d;
    }
    return nullptr;
}

class UnitDefinitions : public ::testing::Test {
protected:
    void SetUp() override { AddFactoryContents(db); }
    PropertyDatabase db;
};

TEST_F(UnitDefinitions, EveryUnitIsItsDefinition) {
    int checked = 0;
    for (int p = 0; p < db.Count(); ++p) {
        const Property& property = *db.At(p);
        for (int u = 0; u < property.UnitCount(); ++u) {
            const Unit& unit = *property.UnitAt(u);
            SCOPED_TRACE(std::string(property.DisplayName()) + " " + unit.Name());
            const Definition* d = DefinitionOf(property, unit);
            ASSERT_NE(d, nullptr) << "no definition written for this unit";
            // The angle factors are typed to 15 digits (pi has no exact decimal).
            const double ulps = std::string(property.DisplayName()) == "angle" ? 16 : 4;
            EXPECT_PRED3(Close, unit.factor, d->siPerUnit, ulps);
            EXPECT_PRED3(Close, unit.offset, d->zero, ulps);
            ++checked;
        }
    }
    EXPECT_EQ(checked, static_cast<int>(std::size(kDefinitions)));
}

// From each unit into every other unit of its property and back, on values either side of
// the scales' zeros.
TEST_F(UnitDefinitions, EveryConversionMatchesTheDefinitionsAndComesBack) {
    const double values[] = {1, -40, 20, 0.001, 12345.678};
    for (int p = 0; p < db.Count(); ++p) {
        const Property& property = *db.At(p);
        for (int a = 0; a < property.UnitCount(); ++a) {
            for (int b = 0; b < property.UnitCount(); ++b) {
                const Unit& from = *property.UnitAt(a);
                const Unit& to = *property.UnitAt(b);
                const Definition* df = DefinitionOf(property, from);
                const Definition* dt = DefinitionOf(property, to);
                ASSERT_TRUE(df && dt);
                for (double x : values) {
                    SCOPED_TRACE(std::string(from.Name()) + " -> " + to.Name() + " of " +
                                 std::to_string(x));
                    const double there = to.FromBase(from.ToBase(x));
                    const double expected =
                        (x - df->zero) * df->siPerUnit / dt->siPerUnit + dt->zero;
                    // Near a scale's zero the sum cancels: compare with the terms' own size.
                    const double scale = std::fabs((x - df->zero) * df->siPerUnit / dt->siPerUnit) +
                                         std::fabs(dt->zero);
                    EXPECT_NEAR(there, expected, 64 * scale * 0x1p-52);
                    const double back = from.FromBase(to.ToBase(there));
                    // Back through the other scale's zero: its size, in this unit, counts too.
                    const double span =
                        std::fabs(x) + std::fabs(df->zero) +
                        (std::fabs(there) + std::fabs(dt->zero)) * dt->siPerUnit / df->siPerUnit;
                    EXPECT_NEAR(back, x, 64 * span * 0x1p-52);
                }
            }
        }
    }
}

// The figures a user checks first, exact to the display's ten digits and most to the bit.
TEST_F(UnitDefinitions, WellKnownFiguresComeOutExact) {
    struct Case {
        const char* property;
        const char* from;
        const char* to;
        double x;
        double expected;
    };
    const Case cases[] = {
        {"temperature", "C", "F", 20, 68},
        {"temperature", "C", "F", 100, 212},
        {"temperature", "C", "F", -40, -40},
        {"temperature", "F", "C", 32, 0},
        {"temperature", "K", "C", 0, -273.15},
        {"temperature", "F", "R", 0, 459.67},
        {"mass", "lb", "kg", 1, 0.45359237},
        {"mass", "lb", "oz", 1, 16},
        {"mass", "st", "lb", 1, 14},
        {"distance", "miles", "ft", 1, 5280},
        {"distance", "ft", "in", 1, 12},
        {"distance", "yd", "m", 1, 0.9144},
        {"volume", "gal(US)", "l", 1, 3.785411784},
        {"volume", "gal(Br)", "pint(Br)", 1, 8},
        {"volume", "quart(US)", "fl oz(US)", 1, 32},
        {"area", "acres", "sq.ft", 1, 43560},
        {"area", "sq.mile", "acres", 1, 640},
        {"pressure", "atm", "Pa", 1, 101325},
        {"pressure", "atm", "torr", 1, 760},
        {"pressure", "psig", "Pa", 0, 101325},
        {"pressure", "atm", "psig", 1, 0},
        {"energy", "kcal", "cal", 1, 1000},
        {"energy", "cal", "J", 1, 4.1868},
        {"velocity", "knots", "kph", 1, 1.852},
        {"velocity", "mph", "ft/s", 60, 88},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const Property* p = db.FindProperty(c.property);
        ASSERT_NE(p, nullptr);
        const Unit* from = p->FindUnit(c.from);
        const Unit* to = p->FindUnit(c.to);
        ASSERT_TRUE(from && to);
        const double got = to->FromBase(from->ToBase(c.x));
        EXPECT_NEAR(got, c.expected, 1e-12 * (std::fabs(c.expected) + 1));
    }
}

// Constants in their property's base unit, against independent values: the SI-defining ones
// exact, the measured ones as published in 2018.
TEST_F(UnitDefinitions, ConstantsAreTheCurrentValues) {
    struct Case {
        const char* property;
        const char* name;
        double value;
    };
    const Case cases[] = {
        {"dimensionless", "Avogadro Constant", kAvogadro},
        {"dimensionless", "e", std::exp(1.0)},
        {"dimensionless", "Euler's Constant", 0.57721566490153286},
        {"dimensionless", "Golden Ratio", (1 + std::sqrt(5.0)) / 2},
        {"dimensionless", "pi", M_PI},
        {"velocity", "c", 299792458},
        {"distance", "Bohr Radius", 0.529177210903e-10},
        {"distance", "Earth mean orbit", 149597870700},
        {"mass", "Atomic Mass Unit", 1.66053906660e-27},
        {"mass", "electron", 9.1093837015e-31},
        {"mass", "proton", 1.67262192369e-27},
        {"mass", "neutron", 1.67492749804e-27},
        {"volume", "kmol gas at STP", 1000 * kAvogadro * kBoltzmann * 273.15 / kAtmosphere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Constant* k = db.FindProperty(c.property)->FindConstant(c.name);
        ASSERT_NE(k, nullptr);
        EXPECT_PRED3(Close, k->value, c.value, 4);
    }
}

}  // namespace
}  // namespace nbx
