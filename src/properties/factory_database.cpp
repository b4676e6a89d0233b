#include "properties/factory_database.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "numtext/number_format.h"
#include "numtext/number_parse.h"
#include "properties/properties_file.h"

namespace nbx {

namespace {

// The factor is the size of one unit measured in the SI unit of its property: 1 ft is 0.3048 m.
// The offset is in the unit's own scale and belongs after the division by the factor: 273.15 K
// gives 273.15 / 0.555556 - 459.67, about 32 F, and 101325 Pa gives 101325 / 6894.757 -
// 14.6959494, about 0 psig.
struct UnitRow {
    const char* property;
    const char* name;
    double factor;
    double offset;
};

// Most constants are stored values; the two version constants are computed when the database
// is built (once, not at each recall).
enum class ConstantKind { Stored, SystemVersion, ProductVersion };

// The name is null in the two version rows, whose names are made at run time, so code that reads a
// row must look at kind before it uses name. Since kind defaults to Stored, ordinary rows can
// leave it out.
struct ConstantRow {
    const char* property;
    const char* name;
    double value;
    ConstantKind kind = ConstantKind::Stored;
};

// Database order. The first unit of each property is its SI unit and becomes its current unit.
// Every number is the stored decimal, typed, never computed: the shortest decimal of the double
// nearest the unit's legal definition (1 in = 0.0254 m, 1 lb = 0.45359237 kg, 1 gal(US) = 231 in³,
// 1 gal(Br) = 4.54609 l, 1 °F = 5/9 K with 0 °F = 459.67 °R, standard gravity 9.80665 m/s²,
// the International Table calorie 4.1868 J and Btu 1055.05585262 J), so conversions between
// defined units come out exact on the display.
constexpr const char* kProperties[] = {
    "dimensionless\\number",
    "angle",
    "time",
    "distance\\length\\displacement",
    "mass\\weight",
    "temperature",
    "velocity\\speed",
    "area",
    "volume",
    "pressure",
    "force",
    "power",
    "energy",
};

// "tons" is the imperial (long) ton of 2240 lb, which follows "lb", "oz" and "st" of the same
// avoirdupois series; the long-standing row with the factor of "mg" converted a ton into a
// milligram. The power property has no "min": a minute is no unit of power.
constexpr UnitRow kUnits[] = {
    {"dimensionless\\number", " ", 1, 0},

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

    {"distance\\length\\displacement", "m", 1, 0},
    {"distance\\length\\displacement", "cm", 0.01, 0},
    {"distance\\length\\displacement", "mm", 0.001, 0},
    {"distance\\length\\displacement", "km", 1000, 0},
    {"distance\\length\\displacement", "microns", 1e-06, 0},
    {"distance\\length\\displacement", "ft", 0.3048, 0},
    {"distance\\length\\displacement", "yd", 0.9144, 0},
    {"distance\\length\\displacement", "in", 0.0254, 0},
    {"distance\\length\\displacement", "miles", 1609.344, 0},
    {"distance\\length\\displacement", "miles (naut)", 1852, 0},

    {"mass\\weight", "kg", 1, 0},
    {"mass\\weight", "g", 0.001, 0},
    {"mass\\weight", "mg", 1e-06, 0},
    {"mass\\weight", "tonne", 1000, 0},
    {"mass\\weight", "lb", 0.45359237, 0},
    {"mass\\weight", "oz", 0.028349523125, 0},
    {"mass\\weight", "st", 6.35029318, 0},
    {"mass\\weight", "tons", 1016.0469088, 0},

    {"temperature", "K", 1, 0},
    {"temperature", "C", 1, -273.15},
    {"temperature", "F", 0.5555555555555556, -459.67},
    {"temperature", "R", 0.5555555555555556, 0},

    {"velocity\\speed", "m/s", 1, 0},
    {"velocity\\speed", "kph", 0.2777777777777778, 0},
    {"velocity\\speed", "mph", 0.44704, 0},
    {"velocity\\speed", "knots", 0.5144444444444445, 0},
    {"velocity\\speed", "ips", 0.0254, 0},
    {"velocity\\speed", "ft/s", 0.3048, 0},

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

// The time constants and "Random Number" are computed at each recall; their stored 0 is never
// shown. The physical constants are the CODATA 2018 values (Avogadro's and c exact); "Earth mean
// orbit" is the astronomical unit; "kmol gas at STP" is the volume of a kilomole of ideal gas at
// 273.15 K and 101325 Pa, exact since R = N_A k. The angle factors stay as typed: pi has no
// exact decimal, and trigonometry rests on them.
constexpr ConstantRow kConstants[] = {
    {"dimensionless\\number", nullptr, 0, ConstantKind::SystemVersion},
    {"dimensionless\\number", nullptr, 0, ConstantKind::ProductVersion},
    {"dimensionless\\number", "Random Number", 0},
    {"dimensionless\\number", "Avogadro Constant", 6.02214076e+23},
    {"dimensionless\\number", "e", 2.718281828459045},
    {"dimensionless\\number", "Euler's Constant", 0.5772156649015329},
    {"dimensionless\\number", "Golden Ratio", 1.618033988749895},
    {"dimensionless\\number", "pi", 3.141592653589793},

    {"time", "Current Time", 0},
    {"time", "Year", 0},
    {"time", "Month", 0},
    {"time", "Day of Month", 0},
    {"time", "Day of Week", 0},
    {"time", "CPU Time", 0},

    {"distance\\length\\displacement", "Earth radius", 6371000},
    {"distance\\length\\displacement", "Earth mean orbit", 1.495978707e+11},
    {"distance\\length\\displacement", "Bohr Radius", 5.29177210903e-11},

    {"mass\\weight", "Atomic Mass Unit", 1.6605390666e-27},
    {"mass\\weight", "Earth", 5.9722e+24},
    {"mass\\weight", "electron", 9.1093837015e-31},
    {"mass\\weight", "neutron", 1.67492749804e-27},
    {"mass\\weight", "proton", 1.67262192369e-27},

    {"velocity\\speed", "c", 299792458},

    {"volume", "kmol gas at STP", 22.413969545014137},
};

constexpr const char* kProductName = "Numbrix";

// Compares the characters. Comparing the pointers would not do, since equal literals in different
// tables need not share one address.
bool SameText(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}

// The leading decimal number of text, or 0; moves text past it.
long LeadingNumber(const char*& text) {
    long value = 0;
    while (*text >= '0' && *text <= '9') {
        // Once the value reaches 1000000, further digits are passed over but not added, so it
        // stays at or below 9999999 and cannot overflow a 32-bit long. For example "12345678"
        // gives 1234567, with text left after the 8. Without a leading digit the result is 0 and
        // text does not move.
        if (value < 1000000) value = value * 10 + (*text - '0');
        ++text;
    }
    return value;
}

}  // namespace

// Falls back to the fixed name "System Version" when uname fails or reports an empty system name,
// so that the constant still gets a readable name.
std::string SystemVersionName() {
    utsname facts{};
    if (uname(&facts) != 0 || facts.sysname[0] == '\0') return "System Version";
    return std::string(facts.sysname) + " Version";
}

double SystemVersionValue() {
    utsname facts{};
    if (uname(&facts) != 0) return 0.0;
    // The kernel release reads "6.1.0-18-amd64": major 6, minor 1, giving 6.01.
    const char* text = facts.release;
    const long major = LeadingNumber(text);
    // The minor number stays 0 unless a dot directly follows the major one. Dividing it by 100
    // keeps 1 and 10 apart: release 5.1 gives 5.01 and release 5.10 gives 5.1. Whatever follows
    // the minor number is ignored.
    long minor = 0;
    if (*text == '.') {
        ++text;
        minor = LeadingNumber(text);
    }
    return static_cast<double>(major) + static_cast<double>(minor) / 100.0;
}

// Takes the number from kProductVersionText, so the constant follows the text when
// NUMBRIX_VERSION_TEXT sets it at build time.
double ProductVersionValue() {
    return ParseNumber(kProductVersionText, kDecimal, 10);
}

void AddFactoryContents(PropertyDatabase& database) {
    const std::string systemVersionName = SystemVersionName();
    const std::string productVersionName = std::string(kProductName) + " Version";
    // The rows of each table are grouped by property and in database order, so one pass over
    // each fills the properties as they are appended.
    size_t unitRow = 0;
    size_t constantRow = 0;
    for (const char* name : kProperties) {
        Property* property = database.AppendProperty(name);
        // The row index is not reset between properties, so each property starts where the one
        // before stopped. This is why the tables must stay grouped and in the order of
        // kProperties: a row whose property has already gone by would block the pass, and neither
        // it nor any row after it would be added.
        for (; unitRow < std::size(kUnits) && SameText(kUnits[unitRow].property, name); ++unitRow) {
            const UnitRow& row = kUnits[unitRow];
            property->AddUnit(row.name, row.factor, row.offset);
        }
        // A property without constants matches no row and leaves the index alone. At "angle", for
        // example, constantRow is 8 and already points at "Current Time", where it waits for
        // "time".
        for (; constantRow < std::size(kConstants) &&
               SameText(kConstants[constantRow].property, name);
             ++constantRow) {
            const ConstantRow& row = kConstants[constantRow];
            switch (row.kind) {
                case ConstantKind::Stored:
                    property->AddConstant(row.name, row.value);
                    break;
                case ConstantKind::SystemVersion:
                    property->AddConstant(systemVersionName.c_str(), SystemVersionValue());
                    break;
                case ConstantKind::ProductVersion:
                    property->AddConstant(productVersionName.c_str(), ProductVersionValue());
                    break;
            }
        }
    }
}

void BuildFactoryDatabase(PropertyDatabase& database) {
    // The built-in contents have to be in place first, since the file is merged into them.
    AddFactoryContents(database);
    if (!LoadProperties(database, "default.prp")) LoadProperties(database, "factory.prp");
}

void BuildFactoryDatabase() {
    BuildFactoryDatabase(Database());
}

}  // namespace nbx
