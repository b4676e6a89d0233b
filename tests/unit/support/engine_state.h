// The whole calculation an engine holds, read through its public side, and the first place two
// such readings differ, bit for bit: what the undo tests and the undo fuzzer compare. Header
// only: the engine-alone tests and the fuzzers link nothing but the engine.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/value_stack.h"
#include "properties/property_database.h"

namespace nbx::testing {

struct EngineState {
    int32_t dims[kDimensionCount] = {};
    int32_t depth = 0;
    // The cells of levels 0 ... depth, as bits.
    std::vector<std::vector<uint64_t>> levels;
    std::vector<const void*> pending;
    std::vector<bool> groups;
    int32_t selection[4] = {};
    uint64_t rates[2] = {};
    int32_t entryState = 0;
    std::string entryText;
    std::string message;
    std::vector<uint64_t> registers;
    int32_t statisticsCount = 0;
    int32_t npvPeriod = 0;
    int32_t numberMode = 0;
    int32_t base = 0;
    int32_t unitStep = 0;
    int cashFlowNumber = 0;
    std::string calculationSoFar;
    std::string angleUnit;
};

inline uint64_t Bits(double v) {
    return std::bit_cast<uint64_t>(v);
}

inline EngineState ReadEngineState(const Engine& engine) {
    EngineState s;
    const ValueStack& stack = engine.Stack();
    std::memcpy(s.dims, stack.Dimensions(), sizeof s.dims);
    s.depth = stack.Depth();
    const size_t cells = static_cast<size_t>(stack.CellCount());
    for (int k = 0; k <= s.depth; ++k) {
        std::vector<uint64_t> level(cells);
        for (size_t c = 0; c < cells; ++c) level[c] = Bits(stack.Level(k)[c]);
        s.levels.push_back(std::move(level));
    }
    // A level's operator matters only while the level is in use.
    for (int k = 1; k <= s.depth; ++k) {
        s.pending.push_back(reinterpret_cast<const void*>(stack.PendingScalarOp(k)));
        s.pending.push_back(reinterpret_cast<const void*>(stack.PendingRatedOp(k)));
        s.pending.push_back(reinterpret_cast<const void*>(stack.PendingArrayOp(k)));
        s.groups.push_back(stack.GroupOpen(k));
    }
    std::memcpy(s.selection, stack.Selection(), sizeof s.selection);
    s.rates[0] = Bits(stack.Rates().bank);
    s.rates[1] = Bits(stack.Rates().discount);
    s.entryState = static_cast<int32_t>(engine.Entry().State());
    // An idle line's text is no number being typed: a copy leaves the copied text there.
    if (engine.Entry().State() == EntryState::Editing) s.entryText = engine.Entry().Text();
    s.message = engine.Entry().Message() ? engine.Entry().Message() : "";
    const EngineRegisters& r = engine.Registers();
    for (double m : r.memories) s.registers.push_back(Bits(m));
    for (double v : {r.statistics.sumX, r.statistics.sumX2, r.statistics.maxX, r.statistics.minX,
                     r.cashFlow.npv}) {
        s.registers.push_back(Bits(v));
    }
    s.statisticsCount = r.statistics.count;
    s.npvPeriod = r.cashFlow.npvPeriod;
    s.numberMode = engine.NumberMode();
    s.base = engine.Base();
    s.unitStep = engine.UnitStep();
    s.cashFlowNumber = engine.CashFlowNumber();
    s.calculationSoFar = std::string(engine.CalculationSoFar());
    s.angleUnit = engine.AngleUnit() ? engine.AngleUnit()->Name() : "";
    return s;
}

// Empty when a and b are the same calculation; else what differs first.
inline std::string EngineStateDifference(const EngineState& a, const EngineState& b) {
    if (std::memcmp(a.dims, b.dims, sizeof a.dims) != 0) return "dimensions";
    if (a.depth != b.depth) {
        return "depth " + std::to_string(a.depth) + " against " + std::to_string(b.depth);
    }
    for (size_t k = 0; k < a.levels.size(); ++k) {
        if (a.levels[k] != b.levels[k]) return "the cells of level " + std::to_string(k);
    }
    if (a.pending != b.pending) return "the pending operators";
    if (a.groups != b.groups) return "the open groups";
    if (std::memcmp(a.selection, b.selection, sizeof a.selection) != 0) return "the selection";
    if (a.rates[0] != b.rates[0] || a.rates[1] != b.rates[1]) return "the rates";
    if (a.entryState != b.entryState) return "the entry state";
    if (a.entryText != b.entryText) return "the entry text: " + a.entryText + " / " + b.entryText;
    if (a.message != b.message) return "the message";
    if (a.registers != b.registers || a.statisticsCount != b.statisticsCount ||
        a.npvPeriod != b.npvPeriod) {
        return "the registers";
    }
    if (a.numberMode != b.numberMode || a.base != b.base) return "the number mode";
    if (a.unitStep != b.unitStep) return "the unit step";
    if (a.cashFlowNumber != b.cashFlowNumber) return "the cash-flow number";
    if (a.calculationSoFar != b.calculationSoFar) {
        return "the calculation so far: " + a.calculationSoFar + " / " + b.calculationSoFar;
    }
    if (a.angleUnit != b.angleUnit) return "the angle unit";
    return {};
}

}  // namespace nbx::testing
