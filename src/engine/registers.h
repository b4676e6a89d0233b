// Memories, statistics and the financial registers: the commands that store into and recall
// from the registers the Calculator keeps beside its stack.
#pragma once

namespace nbx {

class Calculator;

// Dialog titles of the numbered-memory commands.
constexpr const char* kMemoryInputTitle = "Memory Input";
constexpr const char* kMemoryRecallTitle = "Memory Recall";
constexpr const char* kMemoryAddTitle = "Memory Add";
// What a statistics result shows without enough data points.
constexpr const char* kNoDataMessage = "No Data";

// The value every recalled register is compared with: cell 0 of the top level.
double TopCell0(const Calculator& c);

void MemoryInput(Calculator& c);    // 225
void MemoryRecall(Calculator& c);   // 222
void MemoryAdd(Calculator& c);      // 109
void MemoryNInput(Calculator& c);   // 223
void MemoryNRecall(Calculator& c);  // 228
void MemoryNAdd(Calculator& c);     // 229

void StatisticsEnterData(Calculator& c);         // 220
void StatisticsCount(Calculator& c);             // 30
void StatisticsMean(Calculator& c);              // 251
void StatisticsPopulationStdDev(Calculator& c);  // 252
void StatisticsSampleStdDev(Calculator& c);      // 253
void StatisticsSum(Calculator& c);               // 254
void StatisticsSumOfSquares(Calculator& c);      // 255
void StatisticsMaximum(Calculator& c);           // 256
void StatisticsMinimum(Calculator& c);           // 257
void StatisticsClearAll(Calculator& c);          // 240

void CashFlowStep(Calculator& c);  // 29
void SetRates(Calculator& c);      // 259
void AsciiCode(Calculator& c);     // 342

// Sets the dialog-open flag for its lifetime and restarts the idle timer afterwards, as every
// command that shows a modal dialog does.
class DialogOpenScope {
public:
    explicit DialogOpenScope(Calculator& c);
    ~DialogOpenScope();
    DialogOpenScope(const DialogOpenScope&) = delete;
    DialogOpenScope& operator=(const DialogOpenScope&) = delete;

private:
    Calculator& calculator_;
};

}  // namespace nbx
