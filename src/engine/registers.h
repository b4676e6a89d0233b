// Memories, statistics and the financial registers: the commands that store into and recall
// from the registers the engine keeps beside its stack.
#pragma once

namespace nbx {

class Engine;

// Dialog titles of the numbered-memory commands.
constexpr const char* kMemoryInputTitle = "Memory Input";
constexpr const char* kMemoryRecallTitle = "Memory Recall";
constexpr const char* kMemoryAddTitle = "Memory Add";
// What a statistics result shows without enough data points.
constexpr const char* kNoDataMessage = "No Data";

// The value every recalled register is compared with: cell 0 of the top level.
double TopCell0(const Engine& c);

void MemoryInput(Engine& c);    // 225
void MemoryRecall(Engine& c);   // 222
void MemoryAdd(Engine& c);      // 109
void MemoryNInput(Engine& c);   // 223
void MemoryNRecall(Engine& c);  // 228
void MemoryNAdd(Engine& c);     // 229

void StatisticsEnterData(Engine& c);         // 220
void StatisticsCount(Engine& c);             // 30
void StatisticsMean(Engine& c);              // 251
void StatisticsPopulationStdDev(Engine& c);  // 252
void StatisticsSampleStdDev(Engine& c);      // 253
void StatisticsSum(Engine& c);               // 254
void StatisticsSumOfSquares(Engine& c);      // 255
void StatisticsMaximum(Engine& c);           // 256
void StatisticsMinimum(Engine& c);           // 257
void StatisticsClearAll(Engine& c);          // 240

void CashFlowStep(Engine& c);  // 29
void SetRates(Engine& c);      // 259
void AsciiCode(Engine& c);     // 342

}  // namespace nbx
