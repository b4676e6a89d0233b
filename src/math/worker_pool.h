// The threads the matrix functions and the cell-by-cell keys spread their work over: one per
// core the system gives the process (its affinity mask, capped by its control groups' CPU
// quota), or as many as NUMBRIX_THREADS says; started on first use and kept. Work is split into
// tasks that each compute their own results whole, so a result never depends on which thread took
// which task or how many there were.
#pragma once

#include <functional>

namespace nbx {

// Runs task(i) for every i in [0, count) over the pool and the calling thread, and returns
// once all are done. Calls from several threads take turns; a task must not call it again.
void RunTasks(int count, const std::function<void(int)>& task);

// A pause between two looks at what another thread is about to write, in a task waiting for
// work that a running task has taken.
void CpuPause();

// The threads RunTasks uses, the caller included: the count SetWorkerCount chose, else
// NUMBRIX_THREADS (read once), else the cores the system gives now (the mask read on every
// call, the quota at most once a second).
int WorkerCount();
// Sets the threads used (1 = the caller alone, more than the cores is allowed); 0 returns to
// the count above. For tests and benchmarks that compare them.
void SetWorkerCount(int count);

}  // namespace nbx
