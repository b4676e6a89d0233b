// The pool behind the matrix functions: every task once, on several threads when asked, and
// callers from several threads taking turns.
#include "math/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace nbx {
namespace {

TEST(WorkerPool, EveryTaskRunsOnceWhateverTheThreads) {
    for (int threads : {1, 2, 7, 0}) {
        SetWorkerCount(threads);
        for (int count : {0, 1, 5, 1000}) {
            std::vector<std::atomic<int>> runs(count);
            RunTasks(count, [&](int i) { runs[i].fetch_add(1); });
            for (int i = 0; i < count; ++i) ASSERT_EQ(runs[i].load(), 1) << threads << " " << i;
        }
    }
    SetWorkerCount(0);
    EXPECT_GE(WorkerCount(), 1);
}

TEST(WorkerPool, TasksSpreadOverTheThreadsAskedFor) {
    SetWorkerCount(4);
    EXPECT_EQ(WorkerCount(), 4);
    std::mutex m;
    std::set<std::thread::id> seen;
    std::atomic<int> waiting{0};
    // Each of the first four tasks waits until all four have started: that only ends if four
    // threads run them at once.
    RunTasks(4, [&](int) {
        {
            std::lock_guard<std::mutex> lock(m);
            seen.insert(std::this_thread::get_id());
        }
        waiting.fetch_add(1);
        while (waiting.load() < 4) std::this_thread::yield();
    });
    EXPECT_EQ(seen.size(), 4u);
    SetWorkerCount(1);
    std::set<std::thread::id> alone;
    RunTasks(50, [&](int) { alone.insert(std::this_thread::get_id()); });
    EXPECT_EQ(alone.size(), 1u);
    EXPECT_EQ(*alone.begin(), std::this_thread::get_id());
    SetWorkerCount(0);
}

TEST(WorkerPool, BackToBackJobsNeverMixTheirTasks) {
    // Jobs a few microseconds apart, as the factorisations hand them out: a helper still busy
    // with one job must never run a task of the next, nor one of a job already returned.
    SetWorkerCount(6);
    for (int job = 0; job < 5000; ++job) {
        std::vector<int> seen(6 + job % 5, -1);
        RunTasks(static_cast<int>(seen.size()), [&](int i) {
            ASSERT_EQ(seen[i], -1);
            seen[i] = job;
        });
        for (int v : seen) ASSERT_EQ(v, job);
    }
    SetWorkerCount(0);
}

TEST(WorkerPool, CallersOnSeveralThreadsTakeTurns) {
    SetWorkerCount(3);
    std::atomic<long> total{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < 4; ++c) {
        callers.emplace_back([&] {
            for (int round = 0; round < 50; ++round) RunTasks(20, [&](int i) { total += i; });
        });
    }
    for (std::thread& t : callers) t.join();
    EXPECT_EQ(total.load(), 4L * 50 * (19 * 20 / 2));
    SetWorkerCount(0);
}

}  // namespace
}  // namespace nbx
