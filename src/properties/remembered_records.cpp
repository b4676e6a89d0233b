#include "properties/remembered_records.h"

#include "properties/property_database.h"

namespace nbx {

void RememberedRecords::Prepare() {
    Property* placeholder = PlaceholderProperty();
    if (property && property != placeholder && Database().IndexOf(property) < 0) property = nullptr;
    if (!property) {
        property = placeholder;
        unit = placeholder->SIUnit();
    }
    if (unit && unit != PlaceholderUnit() && property->UnitIndex(unit) < 0) unit = nullptr;
}

void RememberedRecords::Forget(const Property* deleted) {
    if (!deleted) return;
    // The remembered unit belongs to the remembered property, but a unit of the deleted
    // property dies with it wherever it is remembered.
    if (unit && deleted->UnitIndex(unit) >= 0) unit = nullptr;
    if (property == deleted) {
        property = PlaceholderProperty();
        unit = nullptr;
    }
}

void RememberedRecords::Forget(const Unit* deleted) {
    if (deleted && unit == deleted) unit = nullptr;
}

}  // namespace nbx
