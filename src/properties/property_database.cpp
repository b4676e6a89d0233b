/*
 * Keeps a list of named properties, each with its own units and constants, and finds them by name,
 * scanning short lists and hashing long ones. The lists own their items while tables and
 * remembered pointers only refer to them, so a rename or deletion marks a table stale where
 * needed, and a change to the property list raises a generation counter that outdates remembered
 * look-ups. While angle unit holders are attached, the last one keeps the angle property's current
 * unit in place of the property, and the unit moves between them when it is next asked for. The
 * computed constants read a clock that can be replaced.
 */
#include "properties/property_database.h"

#include "math/random.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

namespace nbx {

namespace {

// Longest display name taken from a name that a backslash cuts.
constexpr size_t kDisplayNameMax = 63;

// A function-local static is built at first use, so it is ready even for a call made while other
// statics are being initialised.
TraceSink& CurrentTraceSink() {
    static TraceSink sink;
    return sink;
}

ClockSource& CurrentClockSource() {
    static ClockSource source;
    return source;
}

// Misses are for the developer only; the user never sees them.
void Trace(const char* text) {
    const TraceSink& sink = CurrentTraceSink();
    if (sink) {
        sink(text);
        return;
    }
#ifndef NDEBUG
    std::fprintf(stderr, "numbrix: %s\n", text);
#endif
}

// One clock reading supplies both the calendar fields and the milliseconds, so the two cannot come
// from different seconds.
CalendarTime MachineClock(bool local) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm parts{};
    time_t seconds = now.tv_sec;
    if (local) {
        localtime_r(&seconds, &parts);
    } else {
        gmtime_r(&seconds, &parts);
    }
    CalendarTime t;
    // The C library counts years from 1900 and months from 0, but days of the month from 1; the
    // weekday stays 0 for Sunday.
    t.year = parts.tm_year + 1900;
    t.month = parts.tm_mon + 1;
    t.dayOfWeek = parts.tm_wday;
    t.day = parts.tm_mday;
    t.hour = parts.tm_hour;
    t.minute = parts.tm_min;
    t.second = parts.tm_sec;
    // The division truncates, so 999,999,999 ns gives 999 and the field never reaches 1000.
    t.milliseconds = static_cast<int>(now.tv_nsec / 1000000);
    return t;
}

CalendarTime ReadClock(bool local) {
    const ClockSource& source = CurrentClockSource();
    return source ? source(local) : MachineClock(local);
}

// For example 13:30:15.250 gives (13 * 60 + 30) * 60 + 15 + 0.25 = 48615.25.
double SecondsSinceMidnight(const CalendarTime& t) {
    return (t.hour * 60.0 + t.minute) * 60.0 + t.second + t.milliseconds * 0.001;
}

const char* OrEmpty(const char* text) {
    return text ? text : "";
}

// Units and constants are indexed by their whole name, properties by their display name.
std::string_view KeyOf(const Unit& unit) {
    // The view borrows the item's own text, so it must not be kept across a rename or deletion.
    return unit.Name();
}
std::string_view KeyOf(const Constant& constant) {
    return constant.Name();
}
// The display name without a copy: the text before the first backslash, cut as DisplayNameOf
// cuts it.
std::string_view DisplayKey(std::string_view name) {
    // Only a name with a backslash is cut: "speed\x" gives "speed", while a 70-character name
    // without one stays whole.
    const size_t cut = name.find('\\');
    if (cut == std::string_view::npos) return name;
    return name.substr(0, cut < kDisplayNameMax ? cut : kDisplayNameMax);
}
std::string_view KeyOf(const Property& property) {
    return DisplayKey(property.Name());
}

size_t HashOf(std::string_view key) {
    return std::hash<std::string_view>{}(key);
}

// Up to this many items a scan is as quick as a hash and needs no index at all, which keeps
// the many small unit and constant lists of a database lean.
constexpr size_t kScanLimit = 8;
// A power of two, which doubling preserves, so that "hash & (size - 1)" can pick a slot.
constexpr size_t kFewestSlots = 32;

// Adds item unless its name is already there: the first of equal names stays.
template <typename T>
void Insert(detail::NameIndex<T>& index, T* item) {
    // The table grows before it would be more than half full: 32 slots take 16 items, and the 17th
    // (2 * 17 > 32) doubles them to 64. The free slots this leaves are what ends every probe loop.
    // An empty table gets its first slots here too.
    if (2 * (index.used + 1) > index.slots.size()) {
        std::vector<typename detail::NameIndex<T>::Slot> old;
        old.swap(index.slots);
        index.slots.resize(old.empty() ? kFewestSlots : 2 * old.size());
        const size_t mask = index.slots.size() - 1;
        for (const auto& slot : old) {
            if (!slot.item) continue;
            // The stored hash saves reading the name again, and no comparison is needed because
            // the old table held no equal names.
            size_t i = slot.hash & mask;
            while (index.slots[i].item) i = (i + 1) & mask;
            index.slots[i] = slot;
        }
    }
    const std::string_view key = KeyOf(*item);
    const size_t hash = HashOf(key);
    const size_t mask = index.slots.size() - 1;
    size_t i = hash & mask;
    for (; index.slots[i].item; i = (i + 1) & mask) {
        if (index.slots[i].hash == hash && KeyOf(*index.slots[i].item) == key) return;
    }
    index.slots[i] = {hash, item};
    ++index.used;
}

// Finds the first item of that name in list order, or null. The table is rebuilt only here, and
// only once the list is longer than the scan limit, so many renames in a row cost a single
// rebuild.
template <typename T>
T* Lookup(detail::NameIndex<T>& index, const std::vector<std::unique_ptr<T>>& items,
          std::string_view key) {
    if (items.size() <= kScanLimit) {
        for (const auto& item : items) {
            if (KeyOf(*item) == key) return item.get();
        }
        return nullptr;
    }
    if (index.stale) {
        index.slots.clear();
        index.used = 0;
        // In list order, so that the first of equal names wins as in a scan.
        for (const auto& item : items) Insert(index, item.get());
        index.stale = false;
    }
    const size_t hash = HashOf(key);
    const size_t mask = index.slots.size() - 1;
    // Colliding items sit in the slots that follow, so the first empty slot proves that the name
    // is absent.
    for (size_t i = hash & mask; index.slots[i].item; i = (i + 1) & mask) {
        const auto& slot = index.slots[i];
        if (slot.hash == hash && KeyOf(*slot.item) == key) return slot.item;
    }
    return nullptr;
}

template <typename T>
void Appended(detail::NameIndex<T>& index, T* item) {
    // A stale table is left alone, since its rebuild will pick the item up from the list.
    if (!index.stale) Insert(index, item);
}

// Only the deletion of the item a name points to changes what a look-up finds (the next of
// the same name, if any); the table keeps no holes, so that marks it for a rebuild.
template <typename T>
void Removing(detail::NameIndex<T>& index, const std::vector<std::unique_ptr<T>>& items,
              const T* item) {
    // Must run while the item is still in the list, because both its name and the list are read
    // here.
    if (index.stale) return;
    if (Lookup(index, items, KeyOf(*item)) == item) index.stale = true;
}

}  // namespace

// An empty sink brings back the default output.
void SetTraceSink(TraceSink sink) {
    CurrentTraceSink() = std::move(sink);
}

// An empty source brings back the machine's clock.
void SetClockSource(ClockSource source) {
    CurrentClockSource() = std::move(source);
}

// With a backslash after 70 characters the result is the first 63; a null name gives an empty
// string.
std::string DisplayNameOf(const char* name) {
    if (!name) return std::string();
    const char* cut = std::strchr(name, '\\');
    if (!cut) return std::string(name);
    size_t length = static_cast<size_t>(cut - name);
    if (length > kDisplayNameMax) length = kDisplayNameMax;
    return std::string(name, length);
}

// --- Unit ---

Unit::Unit(const char* name, double factor, double offset)
    : factor(factor), offset(offset), name_(OrEmpty(name)) {}

void Unit::SetName(const char* text) {
    name_ = OrEmpty(text);
    // The table's slots were chosen by the old name's hash. A unit that is not in a property has
    // no table to update.
    if (owner_) owner_->unitIndex_.stale = true;
}

// --- Constant ---

Constant::Constant(const char* name, double value) : value(value), name_(OrEmpty(name)) {}

void Constant::SetName(const char* text) {
    name_ = OrEmpty(text);
    if (owner_) owner_->constantIndex_.stale = true;
}

// The exact name, not a flag, decides whether a constant is computed, so renaming one can switch
// it between a computed and a stored value. The stored value is ignored for the computed names.
double Constant::Recall() const {
    if (name_ == kRandomNumberConstant) {
        // The classic generator's range is 0 … 32767; glibc's rand goes much higher, so only
        // its low 15 bits are used and the result stays within [0, 1].
        return static_cast<double>(RandomDraw()) / 32767.0;
    }
    // This is the UTC time of day in seconds, not processor time used.
    if (name_ == "CPU Time") return SecondsSinceMidnight(ReadClock(false));
    if (name_ == "Current Time") return SecondsSinceMidnight(ReadClock(true));
    if (name_ == "Year") return ReadClock(true).year;
    if (name_ == "Month") return ReadClock(true).month;
    if (name_ == "Day of Month") return ReadClock(true).day;
    // Shifts the weekday to 1 for Sunday through 7 for Saturday; a Wednesday, 3 in the clock,
    // gives 4.
    if (name_ == "Day of Week") return ReadClock(true).dayOfWeek + 1;
    return value;
}

// --- Property ---

Property::Property(const char* name) : currentUnit_(PlaceholderUnit()), name_(OrEmpty(name)) {}

// Asking is not passive: AngleHolderFor may first move the current unit to or from a holder. Both
// accessors below call this before they touch currentUnit_, which is null while the unit is held.
bool Property::UnitHeld() const {
    return owner_ && owner_->AngleHolderFor(this) != nullptr;
}

Unit* Property::CurrentUnit() const {
    return UnitHeld() ? owner_->angleHolders_.back()->HeldAngleUnit() : currentUnit_;
}

// The unit is not checked against the list, so the caller must pass one of this property's units
// or null.
void Property::SetCurrentUnit(Unit* unit) {
    if (UnitHeld()) {
        owner_->angleHolders_.back()->HoldAngleUnit(unit);
    } else {
        currentUnit_ = unit;
    }
}

void Property::SetName(const char* text) {
    name_ = OrEmpty(text);
    // Renaming to or from the angle property's name also changes whose unit is held; the new
    // generation makes the next query notice.
    if (owner_) owner_->NamesChanged();
}

std::string Property::DisplayName() const {
    return DisplayNameOf(name_.c_str());
}

Unit* Property::FindUnit(const char* name, bool quiet) const {
    if (units_.empty()) return nullptr;
    // Names are never null here, so a null name looks for an empty one.
    if (Unit* unit = Lookup(unitIndex_, units_, OrEmpty(name))) return unit;
    if (!quiet) Trace("Unit not found");
    return nullptr;
}

// An existing unit of that name keeps its address and place and only takes the new numbers, so
// pointers to it stay valid.
Unit* Property::AddUnit(const char* name, double factor, double offset) {
    Unit* unit = FindUnit(name, true);
    if (unit) {
        unit->factor = factor;
        unit->offset = offset;
    } else {
        units_.push_back(std::make_unique<Unit>(name, factor, offset));
        unit = units_.back().get();
        unit->owner_ = this;
        Appended(unitIndex_, unit);
    }
    // The first unit replaces the placeholder as current, and later ones leave the choice alone.
    // SaveProperties relies on this when it writes the current unit first.
    if (units_.size() == 1) SetCurrentUnit(unit);
    return unit;
}

void Property::DeleteUnit(Unit* unit) {
    int index = UnitIndex(unit);
    if (index < 0) return;
    Removing(unitIndex_, units_, unit);
    // Keeps the unit alive until the end of the function, so the current unit never points to
    // freed memory while it is compared and replaced.
    std::unique_ptr<Unit> doomed = std::move(units_[index]);
    units_.erase(units_.begin() + index);
    if (CurrentUnit() == unit) SetCurrentUnit(units_.empty() ? nullptr : units_.front().get());
}

// Takes the first unit that converts to itself, with factor exactly 1 and offset 0, and otherwise
// the first in the list: factors 1000, 1 choose the second, 1000, 60 the first.
Unit* Property::SIUnit() const {
    if (units_.empty()) return nullptr;
    for (const auto& unit : units_) {
        if (unit->factor == 1.0 && unit->offset == 0.0) return unit.get();
    }
    return units_.front().get();
}

void Property::SelectSIUnit() {
    if (units_.empty()) return;
    SetCurrentUnit(SIUnit());
}

Unit* Property::UnitAt(int index) const {
    if (index < 0 || index >= UnitCount()) return nullptr;
    return units_[index].get();
}

// Compares addresses without reading through the pointer; null or a foreign unit, such as the
// placeholder, gives -1.
int Property::UnitIndex(const Unit* unit) const {
    for (size_t i = 0; i < units_.size(); ++i) {
        if (units_[i].get() == unit) return static_cast<int>(i);
    }
    return -1;
}

Constant* Property::FindConstant(const char* name, bool quiet) const {
    // Unlike in FindUnit, a null name finds nothing here instead of standing for an empty one.
    if (constants_.empty() || !name) return nullptr;
    if (Constant* constant = Lookup(constantIndex_, constants_, name)) return constant;
    if (!quiet) Trace("Constant not found");
    return nullptr;
}

Constant* Property::AddConstant(const char* name, double value) {
    Constant* constant = FindConstant(name, true);
    if (constant) {
        constant->value = value;
        return constant;
    }
    constants_.push_back(std::make_unique<Constant>(name, value));
    constant = constants_.back().get();
    constant->owner_ = this;
    Appended(constantIndex_, constant);
    return constant;
}

void Property::DeleteConstant(Constant* constant) {
    int index = ConstantIndex(constant);
    if (index < 0) return;
    // The table is checked first, since the erase below destroys the constant.
    Removing(constantIndex_, constants_, constant);
    constants_.erase(constants_.begin() + index);
}

Constant* Property::ConstantAt(int index) const {
    if (index < 0 || index >= ConstantCount()) return nullptr;
    return constants_[index].get();
}

int Property::ConstantIndex(const Constant* constant) const {
    for (size_t i = 0; i < constants_.size(); ++i) {
        if (constants_[i].get() == constant) return static_cast<int>(i);
    }
    return -1;
}

// --- PropertyDatabase ---

Property* PropertyDatabase::FindProperty(const char* name, bool quiet) const {
    // Only the display name counts, so "speed\a" also finds a property named "speed\b".
    if (properties_.empty() || !name) return nullptr;
    if (Property* property = Lookup(index_, properties_, DisplayKey(name))) return property;
    if (!quiet) Trace("Property not found");
    return nullptr;
}

Property* PropertyDatabase::AddProperty(const char* name) {
    Property* found = FindProperty(name, true);
    if (found) return found;
    return AppendProperty(name);
}

// Does no look-up, so a second property of the same display name can enter the list; look-ups go
// on finding the first.
Property* PropertyDatabase::AppendProperty(const char* name) {
    properties_.push_back(std::make_unique<Property>(name));
    Property* property = properties_.back().get();
    property->owner_ = this;
    Appended(index_, property);
    ++generation_;
    return property;
}

void PropertyDatabase::DeleteProperty(Property* property) {
    int index = IndexOf(property);
    if (index < 0) return;
    Removing(index_, properties_, property);
    // The held unit goes with its property.
    if (property == heldFor_) heldFor_ = nullptr;
    properties_.erase(properties_.begin() + index);
    // Without this, Known could go on returning a pointer to the deleted property.
    ++generation_;
}

void PropertyDatabase::Clear() {
    // Forgotten before the properties are destroyed, so that no later hand-back writes into a
    // freed one. The holders stay attached and take over the next angle property's unit.
    heldFor_ = nullptr;
    properties_.clear();
    index_ = {};
    ++generation_;
}

void PropertyDatabase::NamesChanged() {
    index_.stale = true;
    ++generation_;
}

void PropertyDatabase::AttachAngleUnitHolder(AngleUnitHolder* holder) {
    if (!holder) return;
    // Must come before the push, because the hand-back reads from the last holder, which is still
    // the previous one here. The new holder receives the unit at the next query.
    ReturnHeldUnit();
    angleHolders_.push_back(holder);
}

void PropertyDatabase::DetachAngleUnitHolder(AngleUnitHolder* holder) {
    const auto it = std::find(angleHolders_.begin(), angleHolders_.end(), holder);
    if (it == angleHolders_.end()) return;
    // Only the last holder has the unit, so removing an earlier one moves nothing. The hand-back
    // needs the holder still in the list; the one below it, if any, takes over at the next query.
    if (holder == angleHolders_.back()) ReturnHeldUnit();
    angleHolders_.erase(it);
}

void PropertyDatabase::ReturnHeldUnit() const {
    if (heldFor_ && !angleHolders_.empty())
        heldFor_->currentUnit_ = angleHolders_.back()->HeldAngleUnit();
    heldFor_ = nullptr;
}

// Brings the holder up to date whichever property is asked about, then returns it for the angle
// property alone.
AngleUnitHolder* PropertyDatabase::AngleHolderFor(const Property* property) const {
    if (angleHolders_.empty()) return nullptr;
    Property* angle = AngleProperty();
    if (angle != heldFor_) {
        // The angle property changed (a new list, a new name): the unit goes back to the
        // property it belonged to, and the holder takes the new one's.
        ReturnHeldUnit();
        if (angle) {
            angleHolders_.back()->HoldAngleUnit(angle->currentUnit_);
            angle->currentUnit_ = nullptr;
        }
        heldFor_ = angle;
    }
    return angle && angle == property ? angleHolders_.back() : nullptr;
}

Property* PropertyDatabase::Known(KnownProperty which) const {
    // Indexed by KnownProperty, so the order must match that enumeration.
    static constexpr const char* kNames[kKnownCount] = {"angle", "time"};
    if (knownGeneration_[which] != generation_) {
        known_[which] = FindProperty(kNames[which], true);
        // A miss is remembered as well, so an absent property is not searched for again until the
        // list or a name changes.
        knownGeneration_[which] = generation_;
    }
    return known_[which];
}

Property* PropertyDatabase::At(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return properties_[index].get();
}

int PropertyDatabase::IndexOf(const Property* property) const {
    for (size_t i = 0; i < properties_.size(); ++i) {
        if (properties_[i].get() == property) return static_cast<int>(i);
    }
    return -1;
}

// --- process-wide objects ---

PropertyDatabase& Database() {
    static PropertyDatabase database;
    return database;
}

// Every new property starts with this shared unit as current. It belongs to no unit list, so
// saving does not write it.
Unit* PlaceholderUnit() {
    static Unit unit(" ", 1.0, 0.0);
    return &unit;
}

Property* PlaceholderProperty() {
    // It has no owner, so its current unit is never passed to a holder.
    static Property property("dimensionless");
    return &property;
}

// Reads through CurrentUnit, so a holder's unit counts. Without an angle property or a current
// unit, the scale keeps its default values.
AngleScale CurrentAngleScale() {
    AngleScale scale;
    if (const Property* angle = Database().AngleProperty()) {
        if (const Unit* unit = angle->CurrentUnit()) {
            scale.factor = unit->factor;
            scale.offset = unit->offset;
        }
    }
    return scale;
}

}  // namespace nbx
