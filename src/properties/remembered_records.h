// The property and unit the Units Convert and Constants dialogs open on, kept by the engine.
// The dialogs that edit the database reach them through this, so that a record about to be
// deleted is forgotten first and a stale pointer is never followed.
#pragma once

namespace nbx {

class Property;
class Unit;

struct RememberedRecords {
    Property*& property;
    Unit*& unit;

    // Before a dialog opens: a property of none becomes the placeholder with its SI unit
    // (none); a property no longer in the database is dropped the same way, and a unit that is
    // not the property's is dropped.
    void Prepare();
    // Just before a record is deleted: the property falls back to the placeholder, the unit to
    // none.
    void Forget(const Property* deleted);
    void Forget(const Unit* deleted);
};

}  // namespace nbx
