// Memories, statistics and the financial registers. Every recalled value enters the
// calculation through ShowValue, which writes every cell of the top level; the registers
// themselves only ever look at cell 0 of the top, whatever the array dimensions.
#include "engine/registers.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/value_stack.h"
#include "math/financial_functions.h"

namespace nbx {
namespace {

void CommitEntry(Engine& c) {
    c.CommitEntry();
}

void SetCashFlowNumber(Engine& c, int n) {
    c.SetCashFlowNumber(n);
}

// The numbered-memory dialog; -1 when cancelled or the answer is not a memory.
int ChooseMemory(Engine& c, const char* title) {
    const int k = c.Dialogs()->SelectMemory(title, c.Registers().memories);
    return k >= 0 && k < kMemoryCount ? k : -1;
}

// A statistics result, or "No Data" (and the error state) with fewer than minCount points.
void ShowStatistic(Engine& c, int minCount, double value) {
    if (c.StatisticsRegisters().count < minCount) {
        c.ShowMessage(kNoDataMessage);
        return;
    }
    c.ShowValue(value);
}

// The variance numerator over divisor. Rounding can take the difference of the two sums a
// hair below zero for equal data points, whose deviation is 0, not an error.
double StandardDeviation(const Statistics& s, double divisor) {
    double spread = s.sumX2 - s.sumX * s.sumX / s.count;
    if (spread < 0) spread = 0;
    return std::sqrt(spread / divisor);
}

}  // namespace

double TopCell0(const Engine& c) {
    const ValueStack& s = c.Stack();
    const double* top = s.Level(s.Depth());
    return top ? top[0] : 0.0;
}

// --- memories ---

void MemoryInput(Engine& c) {
    CommitEntry(c);
    c.SetMemory(0, TopCell0(c));
}

void MemoryRecall(Engine& c) {
    c.ShowValue(c.Memory(0));
}

void MemoryAdd(Engine& c) {
    c.Equals();  // an Enter in Rpn mode
    c.SetMemory(0, c.Memory(0) + TopCell0(c));
}

void MemoryNInput(Engine& c) {
    CommitEntry(c);
    const int k = ChooseMemory(c, kMemoryInputTitle);
    if (k >= 0) c.SetMemory(k, TopCell0(c));
}

void MemoryNAdd(Engine& c) {
    c.Equals();
    const int k = ChooseMemory(c, kMemoryAddTitle);
    if (k >= 0) c.SetMemory(k, c.Memory(k) + TopCell0(c));
}

void MemoryNRecall(Engine& c) {
    const int k = ChooseMemory(c, kMemoryRecallTitle);
    if (k < 0) return;
    // In RPN the value is entered on a new level: without one, nothing changes.
    if (c.Precedence() == kRpn && !c.NextLevelReady()) return;
    c.ShowValue(c.Memory(k));
    // Entered on the stack, unlike the quick recall.
    if (c.Precedence() == kRpn) c.EnterOnNewLevel();
}

// --- statistics ---

void StatisticsEnterData(Engine& c) {
    c.Equals();
    c.EnterStatistic(TopCell0(c));
}

void StatisticsCount(Engine& c) {
    c.ShowValue(c.StatisticsRegisters().count);
}

void StatisticsMean(Engine& c) {
    const Statistics& s = c.StatisticsRegisters();
    ShowStatistic(c, 1, s.count > 0 ? s.sumX / s.count : 0.0);
}

void StatisticsPopulationStdDev(Engine& c) {
    const Statistics& s = c.StatisticsRegisters();
    ShowStatistic(c, 1, s.count > 0 ? StandardDeviation(s, s.count) : 0.0);
}

void StatisticsSampleStdDev(Engine& c) {
    const Statistics& s = c.StatisticsRegisters();
    ShowStatistic(c, 2, s.count > 1 ? StandardDeviation(s, s.count - 1.0) : 0.0);
}

void StatisticsSum(Engine& c) {
    ShowStatistic(c, 1, c.StatisticsRegisters().sumX);
}

void StatisticsSumOfSquares(Engine& c) {
    ShowStatistic(c, 1, c.StatisticsRegisters().sumX2);
}

void StatisticsMaximum(Engine& c) {
    ShowStatistic(c, 1, c.StatisticsRegisters().maxX);
}

void StatisticsMinimum(Engine& c) {
    ShowStatistic(c, 1, c.StatisticsRegisters().minX);
}

void StatisticsClearAll(Engine& c) {
    c.ClearStatistics();
}

// --- financial ---

void CashFlowStep(Engine& c) {
    c.Equals();
    const double v = TopCell0(c);
    const int k = c.CashFlow().npvPeriod;
    // The first cash flow is discounted by one period, the second by two, and so on.
    const double term = v / std::pow(1 + c.Stack().Rates().discount / 100, k);
    const double npv = k == 1 ? term : c.CashFlow().npv + term;
    c.SetCashFlow({k + 1, npv});
    SetCashFlowNumber(c, k + 1);
    c.ShowValue(npv);
}

void SetRates(Engine& c) {
    double bank = c.Stack().Rates().bank;
    double discount = c.Stack().Rates().discount;
    if (c.Dialogs()->FinancialRates(bank, discount)) c.SetRates({bank, discount});
}

void AsciiCode(Engine& c) {
    const int code = c.Dialogs()->Ascii(c.NumberMode(), c.Base());
    if (code >= 0) c.ShowValue(code);
}

}  // namespace nbx
