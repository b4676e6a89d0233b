// The engine's rows of the "Mode" record: its modes, memories, statistics and financial values,
// the angle unit, and the names of the current property and unit. The shell's table holds the
// record's other rows and joins these (JoinRows); the two together tile the record.
#pragma once

#include <cstddef>
#include <tuple>

#include "engine/engine.h"
#include "files/record_fields.h"
#include "numtext/number_format.h"

namespace nbx {

// Size of the "Mode" record.
inline constexpr int kModeRecordSize = 1176;

struct EngineModeRecord {
    static constexpr size_t kNameField = 32;

    // Rows whose value is not one of the engine's members: the rates live in the stack, the
    // angle unit is a unit's name, the property's and unit's names are written for the
    // record's readers only.
    static void PutBankRate(RecordWriter& w, size_t at, const Engine& e);
    static void GetBankRate(const RecordReader& r, size_t at, Engine& e);
    static void PutDiscountRate(RecordWriter& w, size_t at, const Engine& e);
    static void GetDiscountRate(const RecordReader& r, size_t at, Engine& e);
    static void PutAngleUnit(RecordWriter& w, size_t at, const Engine& e);
    static void GetAngleUnit(const RecordReader& r, size_t at, Engine& e);
    static void PutPropertyName(RecordWriter& w, size_t at, const Engine& e);
    static void PutUnitName(RecordWriter& w, size_t at, const Engine& e);

    // Values that would crash or stall the calculator come back to their defaults: the key
    // tables and the formatter know only these modes, bases and precedences.
    using E = Engine;
    using M = EngineModes;
    using R = EngineRegisters;
    using S = Statistics;
    using F = CashFlowRegisters;
    static constexpr std::tuple kFields{
        PartField{&E::modes_, Int32Field{12, &M::errorBeep, 1, AnyValue()}},
        PartField{&E::modes_, Int32Field{24, &M::numberMode, static_cast<int32_t>(kDecimal),
                                         WithinElseDefault(kDecimal, kTime)}},
        PartField{&E::modes_, Int32Field{28, &M::baseN, 10, WithinElseDefault(3, 36)}},
        PartField{&E::modes_, Int32Field{32, &M::precedenceMode, static_cast<int32_t>(kAlgebraic),
                                         WithinElseDefault(kAsEntered, kRpn)}},
        PartField{&E::registers_, ArrayField{304, &R::memories, 0.0}},
        PartField{&E::registers_, PartField{&R::statistics, DoubleField{384, &S::sumX, 0.0}}},
        PartField{&E::registers_, PartField{&R::statistics, DoubleField{392, &S::sumX2, 0.0}}},
        PartField{&E::registers_,
                  PartField{&R::statistics, DoubleField{400, &S::maxX, -1.7976931348623157e308}}},
        PartField{&E::registers_,
                  PartField{&R::statistics, DoubleField{408, &S::minX, 1.7976931348623157e308}}},
        CustomField<E>{416, 8, PutBankRate, GetBankRate, nullptr},
        CustomField<E>{424, 8, PutDiscountRate, GetDiscountRate, nullptr},
        PartField{&E::registers_,
                  PartField{&R::cashFlow, Int32Field{432, &F::npvPeriod, 1, AnyValue()}}},
        PartField{&E::registers_, PartField{&R::cashFlow, DoubleField{440, &F::npv, 0.0}}},
        PartField{&E::registers_,
                  PartField{&R::statistics, Int32Field{456, &S::count, 0, AnyValue()}}},
        CustomField<E>{988, kNameField, PutAngleUnit, GetAngleUnit, nullptr},
        CustomField<E>{1020, kNameField, PutPropertyName, nullptr, nullptr},
        CustomField<E>{1052, kNameField, PutUnitName, nullptr, nullptr},
    };
};
static_assert(FieldsFitRecord(EngineModeRecord::kFields, kModeRecordSize));

}  // namespace nbx
