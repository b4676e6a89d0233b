// The holder of the "angle" property's current unit, apart from the database, so that what
// holds it needs nothing more of the database.
#pragma once

namespace nbx {

class Unit;

// Holds the current unit of a database's "angle" property in its place: the calculator that
// works in that unit. The database hands every change of that unit to the holder and asks it
// for the unit; while no holder is attached the property keeps its unit itself.
class AngleUnitHolder {
public:
    virtual Unit* HeldAngleUnit() const = 0;
    virtual void HoldAngleUnit(Unit* unit) = 0;

protected:
    ~AngleUnitHolder() = default;
};

}  // namespace nbx
