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

constexpr int kMemoryCount = 10;
constexpr double kMostNegative = -1.7976931348623157e308;
constexpr double kMostPositive = 1.7976931348623157e308;

void CommitEntry(Engine& c) {
    c.CommitEntry();
}

void SetCashFlowNumber(Engine& c, int n) {
    c.SetCashFlowNumber(n);
}

// The numbered-memory dialog; -1 when cancelled or the answer is not a memory.
int ChooseMemory(Engine& c, const char* title) {
    const int k = c.Dialogs()->SelectMemory(title, c.memories);
    return k >= 0 && k < kMemoryCount ? k : -1;
}

// A statistics result, or "No Data" (and the error state) with fewer than minCount points.
void ShowStatistic(Engine& c, int minCount, double value) {
    if (c.count < minCount) {
        c.entry.ShowMessage(kNoDataMessage);
        return;
    }
    c.ShowValue(value);
}

// The variance numerator over divisor. Rounding can take the difference of the two sums a
// hair below zero for equal data points, whose deviation is 0, not an error.
double StandardDeviation(const Engine& c, double divisor) {
    double spread = c.sumX2 - c.sumX * c.sumX / c.count;
    if (spread < 0) spread = 0;
    return std::sqrt(spread / divisor);
}

}  // namespace

double TopCell0(const Engine& c) {
    const ValueStack& s = *c.stack;
    return s.levels[s.depth] ? s.levels[s.depth][0] : 0.0;
}

// --- memories ---

void MemoryInput(Engine& c) {
    CommitEntry(c);
    c.memories[0] = TopCell0(c);
}

void MemoryRecall(Engine& c) {
    c.ShowValue(c.memories[0]);
}

void MemoryAdd(Engine& c) {
    c.Equals();  // an Enter in Rpn mode
    c.memories[0] += TopCell0(c);
}

void MemoryNInput(Engine& c) {
    CommitEntry(c);
    const int k = ChooseMemory(c, kMemoryInputTitle);
    if (k >= 0) c.memories[k] = TopCell0(c);
}

void MemoryNAdd(Engine& c) {
    c.Equals();
    const int k = ChooseMemory(c, kMemoryAddTitle);
    if (k >= 0) c.memories[k] += TopCell0(c);
}

void MemoryNRecall(Engine& c) {
    const int k = ChooseMemory(c, kMemoryRecallTitle);
    if (k < 0) return;
    // In RPN the value is entered on a new level: without one, nothing changes.
    ValueStack& s = *c.stack;
    if (c.precedenceMode == kRpn && s.depth < kMaxStackDepth && !s.ReachLevel(s.depth + 1)) {
        const std::string text = NotEnoughMemoryText(s.dims[0], s.dims[1]);
        if (c.View()) c.View()->MessageBox(text.c_str(), "Sorry", true);
        return;
    }
    c.ShowValue(c.memories[k]);
    if (c.precedenceMode == kRpn) {
        // Entered on the stack, unlike the quick recall.
        CommitEntry(c);
        c.stack->PushOp(nullptr);
        c.ShowTop();
        c.Refresh();
    }
}

// --- statistics ---

void StatisticsEnterData(Engine& c) {
    c.Equals();
    const double x = TopCell0(c);
    c.sumX += x;
    c.sumX2 += x * x;
    if (x > c.maxX) c.maxX = x;
    if (x < c.minX) c.minX = x;
    c.count += 1;
}

void StatisticsCount(Engine& c) {
    c.ShowValue(c.count);
}

void StatisticsMean(Engine& c) {
    ShowStatistic(c, 1, c.count > 0 ? c.sumX / c.count : 0.0);
}

void StatisticsPopulationStdDev(Engine& c) {
    ShowStatistic(c, 1, c.count > 0 ? StandardDeviation(c, c.count) : 0.0);
}

void StatisticsSampleStdDev(Engine& c) {
    ShowStatistic(c, 2, c.count > 1 ? StandardDeviation(c, c.count - 1.0) : 0.0);
}

void StatisticsSum(Engine& c) {
    ShowStatistic(c, 1, c.sumX);
}

void StatisticsSumOfSquares(Engine& c) {
    ShowStatistic(c, 1, c.sumX2);
}

void StatisticsMaximum(Engine& c) {
    ShowStatistic(c, 1, c.maxX);
}

void StatisticsMinimum(Engine& c) {
    ShowStatistic(c, 1, c.minX);
}

void StatisticsClearAll(Engine& c) {
    c.sumX = 0;
    c.sumX2 = 0;
    c.maxX = kMostNegative;
    c.minX = kMostPositive;
    c.count = 0;
    c.npvPeriod = 1;
    SetCashFlowNumber(c, 1);
    c.entry.SetIdle();
    c.ShowValue(0.0);
    c.errorKeyCount = 0;
}

// --- financial ---

void CashFlowStep(Engine& c) {
    c.Equals();
    const double v = TopCell0(c);
    const int k = c.npvPeriod;
    // The first cash flow is discounted by one period, the second by two, and so on.
    const double term = v / std::pow(1 + c.stack->rates.discount / 100, k);
    if (k == 1) {
        c.cashFlowNpv = term;
    } else {
        c.cashFlowNpv += term;
    }
    c.npvPeriod = k + 1;
    SetCashFlowNumber(c, k + 1);
    c.ShowValue(c.cashFlowNpv);
}

void SetRates(Engine& c) {
    FinancialRates& rates = c.stack->rates;
    double bank = rates.bank;
    double discount = rates.discount;
    if (c.Dialogs()->FinancialRates(bank, discount)) rates = {bank, discount};
}

void AsciiCode(Engine& c) {
    const int code = c.Dialogs()->Ascii(c.numberMode, c.baseN);
    if (code >= 0) c.ShowValue(code);
}

}  // namespace nbx
