/*
 * Moves the values that are not plain engine members to and from the record. The table kFields
 * holds these functions as callbacks beside each row's offset and size. SetRates takes both rates
 * together, so each rate's reader hands the other back unchanged and the two rows can be read in
 * either order.
 */
#include "engine/mode_record.h"

#include <string>

#include "properties/property_database.h"

namespace nbx {

void EngineModeRecord::PutBankRate(RecordWriter& w, size_t at, const Engine& e) {
    w.PutDouble(at, e.Stack().Rates().bank);
}
void EngineModeRecord::GetBankRate(const RecordReader& r, size_t at, Engine& e) {
    // With rates {5, 8} and 6 in the record, this sets {6, 8}.
    e.SetRates({r.GetDouble(at), e.Stack().Rates().discount});
}
void EngineModeRecord::PutDiscountRate(RecordWriter& w, size_t at, const Engine& e) {
    w.PutDouble(at, e.Stack().Rates().discount);
}
void EngineModeRecord::GetDiscountRate(const RecordReader& r, size_t at, Engine& e) {
    e.SetRates({e.Stack().Rates().bank, r.GetDouble(at)});
}

void EngineModeRecord::PutAngleUnit(RecordWriter& w, size_t at, const Engine& e) {
    const Unit* unit = e.AngleUnit();
    w.PutFixedString(at, unit ? unit->Name() : "", kNameField);
}
// A name the database lacks leaves the unit as it is.
void EngineModeRecord::GetAngleUnit(const RecordReader& r, size_t at, Engine& e) {
    const std::string name = r.GetFixedString(at, kNameField);
    if (Unit* unit = e.FindAngleUnit(name.c_str())) e.SetAngleUnit(unit);
}

void EngineModeRecord::PutPropertyName(RecordWriter& w, size_t at, const Engine& e) {
    w.PutFixedString(at, e.currentProperty_ ? e.currentProperty_->DisplayName() : "", kNameField);
}
void EngineModeRecord::PutUnitName(RecordWriter& w, size_t at, const Engine& e) {
    w.PutFixedString(at, e.currentUnit_ ? e.currentUnit_->Name() : "", kNameField);
}

}  // namespace nbx
