// The registers the calculation keeps beside its stack: the memories, the statistics and the
// cash flows. Plain values, so that a record or an undo step can copy them whole.
#pragma once

#include <cstdint>

namespace nbx {

// The statistics registers: what the data points entered so far add up to.
struct Statistics {
    double sumX = 0;
    double sumX2 = 0;
    double maxX = -1.7976931348623157e308;
    double minX = 1.7976931348623157e308;
    int32_t count = 0;

    void Add(double x) {
        sumX += x;
        sumX2 += x * x;
        if (x > maxX) maxX = x;
        if (x < minX) minX = x;
        count += 1;
    }
};

// The cash flows entered so far: their net present value and the period of the next one.
struct CashFlowRegisters {
    int32_t npvPeriod = 1;
    double npv = 0;
};

constexpr int kMemoryCount = 10;

// What the calculation keeps beside its stack; a plain value, so it can be copied whole.
struct EngineRegisters {
    double memories[kMemoryCount] = {};
    Statistics statistics;
    CashFlowRegisters cashFlow;
};

}  // namespace nbx
