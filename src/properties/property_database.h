// The in-memory store of physical properties, their units and their named constants, behind
// unit conversion and constant recall. One database lives for the whole process.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "math/calendar_time.h"
#include "math/scalar_functions.h"
#include "properties/angle_unit_holder.h"

namespace nbx {

class Property;
class PropertyDatabase;

namespace detail {
// Names to the first item of that name, so that merging a large file stays linear: an open
// hash table of (hash, item) pairs, a look-up touching one slot where a node-based map would
// chase several pointers. Built by the first look-up in a long list; a rename or the deletion
// of an indexed item only marks it stale, and the next look-up rebuilds it.
template <typename T>
struct NameIndex {
    struct Slot {
        size_t hash = 0;
        T* item = nullptr;  // null: free
    };
    std::vector<Slot> slots;  // a power of two in size, at most half in use
    size_t used = 0;
    bool stale = true;
};
}  // namespace detail

// A unit of a property: how many base units one of it is, and the zero shift of its scale.
class Unit {
public:
    Unit(const char* name, double factor, double offset);
    // A unit lives in one property's list, which indexes it by name.
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    // Never null; a unit created or renamed with a null name reads as "".
    const char* Name() const { return name_.c_str(); }
    void SetName(const char* text);

    double ToBase(double x) const { return (x - offset) * factor; }
    double FromBase(double b) const { return b / factor + offset; }

    double factor;
    double offset;

private:
    friend class Property;
    std::string name_;
    Property* owner_ = nullptr;  // told of a rename, so that its index stays true
};

// A named value, stored in the base unit of the property that owns it.
class Constant {
public:
    Constant(const char* name, double value);
    Constant(const Constant&) = delete;
    Constant& operator=(const Constant&) = delete;

    const char* Name() const { return name_.c_str(); }
    void SetName(const char* text);

    // The value to show or deliver, in base units. A few names ("Random Number", "CPU Time",
    // "Current Time", "Year", "Month", "Day of Month", "Day of Week") are computed at the
    // moment of the call; every other constant gives its stored value.
    double Recall() const;
    void SetValue(double v) { value = v; }

    double value;

private:
    friend class Property;
    std::string name_;
    Property* owner_ = nullptr;
};

class Property {
public:
    explicit Property(const char* name);
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    // The full name with its aliases: "distance\length\displacement".
    const char* Name() const { return name_.c_str(); }
    void SetName(const char* text);

    // The text before the first backslash, at most 63 characters when a backslash cuts it;
    // the whole name when there is none. Returned by value, so two calls never share a buffer.
    std::string DisplayName() const;

    // Exact, case-sensitive match; the first wins. A null name finds the first unit with an
    // empty name. A miss is traced unless quiet; a property without units gives null silently.
    Unit* FindUnit(const char* name, bool quiet = false) const;
    // Updates the factor and offset of a same-named unit, else appends one. The first unit a
    // property receives becomes its current unit.
    Unit* AddUnit(const char* name, double factor, double offset);
    // A unit not in this property is left alone. Deleting the current unit makes the first
    // remaining one current (null when none remains).
    void DeleteUnit(Unit* unit);
    // The first unit with factor exactly 1 and offset exactly 0, else the first unit; null
    // when there are no units. SelectSIUnit makes it current (and does nothing without units).
    Unit* SIUnit() const;
    void SelectSIUnit();

    int UnitCount() const { return static_cast<int>(units_.size()); }
    Unit* UnitAt(int index) const;          // null when out of range
    int UnitIndex(const Unit* unit) const;  // -1 when not in this property

    // Exact match, the first wins; null for a null name. A miss is traced unless quiet.
    Constant* FindConstant(const char* name, bool quiet = false) const;
    // Overwrites the value of a same-named constant, else appends one.
    Constant* AddConstant(const char* name, double value);
    void DeleteConstant(Constant* constant);

    int ConstantCount() const { return static_cast<int>(constants_.size()); }
    Constant* ConstantAt(int index) const;  // null when out of range
    int ConstantIndex(const Constant* constant) const;

    // The unit values of this property are shown and delivered in; not owned, may be null.
    // A new property starts at PlaceholderUnit(). The "angle" property's is its database's
    // angle unit holder's while one is attached.
    Unit* CurrentUnit() const;
    void SetCurrentUnit(Unit* unit);

private:
    friend class Unit;
    friend class Constant;
    friend class PropertyDatabase;

    // True when the database's angle unit holder keeps this property's current unit.
    bool UnitHeld() const;

    Unit* currentUnit_;
    std::string name_;
    PropertyDatabase* owner_ = nullptr;
    std::vector<std::unique_ptr<Unit>> units_;
    std::vector<std::unique_ptr<Constant>> constants_;
    mutable detail::NameIndex<Unit> unitIndex_;
    mutable detail::NameIndex<Constant> constantIndex_;
};

// The ordered list of properties; the order is that of the properties file and of searches.
class PropertyDatabase {
public:
    PropertyDatabase() = default;
    PropertyDatabase(const PropertyDatabase&) = delete;
    PropertyDatabase& operator=(const PropertyDatabase&) = delete;

    // The first property whose display name equals the display name of name (both cut at the
    // first backslash, case matters). Null for a null name or an empty database; a miss is
    // traced unless quiet.
    Property* FindProperty(const char* name, bool quiet = false) const;
    // FindProperty("angle") and FindProperty("time"), quiet, which every key press may read:
    // looked up again only after the list or a name changed.
    Property* AngleProperty() const { return Known(kKnownAngle); }
    Property* TimeProperty() const { return Known(kKnownTime); }
    // Returns the property found by display name unchanged, else appends a new one.
    Property* AddProperty(const char* name);
    // Appends a new property without looking for one of the same name (the built-in contents).
    Property* AppendProperty(const char* name);
    // A pointer not in the list is left alone.
    void DeleteProperty(Property* property);
    void Clear();

    int Count() const { return static_cast<int>(properties_.size()); }
    Property* At(int index) const;                // null when out of range
    int IndexOf(const Property* property) const;  // -1 when not in the list

    // The holder of the "angle" property's current unit; the one attached last holds it, and
    // detaching it gives the unit back to the one before (or to the property). The holder takes
    // over the unit the property had.
    void AttachAngleUnitHolder(AngleUnitHolder* holder);
    void DetachAngleUnitHolder(AngleUnitHolder* holder);

private:
    friend class Property;

    // The holder in charge now, after the angle property's unit moved to it from wherever it
    // was: from the property it held it for (when the angle property changed since, or another
    // holder took over), or from the property itself. Null while none is attached.
    AngleUnitHolder* AngleHolderFor(const Property* property) const;
    // The unit the holder in charge keeps goes back to the property it belongs to.
    void ReturnHeldUnit() const;

    enum KnownProperty { kKnownAngle, kKnownTime, kKnownCount };
    Property* Known(KnownProperty which) const;
    // The list or a property's name changed: the index and the known properties are stale.
    void NamesChanged();

    std::vector<std::unique_ptr<Property>> properties_;
    // Keyed by display name.
    mutable detail::NameIndex<Property> index_;
    // The known properties as last looked up, valid while their generation is the list's.
    uint64_t generation_ = 1;
    mutable uint64_t knownGeneration_[kKnownCount] = {};
    mutable Property* known_[kKnownCount] = {};
    std::vector<AngleUnitHolder*> angleHolders_;
    // The property whose current unit angleHolders_.back() holds; null when it holds none.
    mutable Property* heldFor_ = nullptr;
};

// The process-wide database.
PropertyDatabase& Database();

// A unit " " (factor 1, offset 0) that belongs to no property: where a new property points.
Unit* PlaceholderUnit();
// A property "dimensionless" with no units, in no database: what the calculator remembers for
// the conversion dialogs until the user picks a real property.
Property* PlaceholderProperty();

// The current unit of the "angle" property as the angle keys take it, read when a key is
// pressed so that a new unit applies to the next one; radians when the property or its
// current unit is missing.
AngleScale CurrentAngleScale();

// Display name of any property name, by the same rule as Property::DisplayName.
std::string DisplayNameOf(const char* name);

// The clocks the computed constants read. By default the machine's own clocks; the program
// may route them through the platform and tests set them. Passing nullptr restores the default.
using ClockSource = std::function<CalendarTime(bool local)>;
void SetClockSource(ClockSource source);

// Look-up misses go to a diagnostic trace the user never sees: in debug builds it prints to
// stderr unless a sink is set; release builds print nothing. A set sink always receives them.
using TraceSink = std::function<void(const char* text)>;
void SetTraceSink(TraceSink sink);

}  // namespace nbx
