#include "math/worker_pool.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace nbx {

namespace {

class Pool {
public:
    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    void Run(int count, const std::function<void(int)>& task, int threads) {
        std::lock_guard<std::mutex> turn(turn_);
        const int helpers = threads - 1;
        // Started on first use, and later only when more threads are asked for.
        while (static_cast<int>(threads_.size()) < helpers)
            threads_.emplace_back([this] { Serve(); });
        {
            std::lock_guard<std::mutex> lock(mutex_);
            task_ = &task;
            count_ = count;
            next_.store(0);
            wanted_ = helpers;
            busy_ = 0;
            ++generation_;
        }
        wake_.notify_all();
        Work(task, count);
        std::unique_lock<std::mutex> lock(mutex_);
        // Helpers that never woke for this job must not take it later.
        wanted_ = 0;
        done_.wait(lock, [this] { return busy_ == 0; });
        task_ = nullptr;
    }

private:
    void Work(const std::function<void(int)>& task, int count) {
        for (int i = next_.fetch_add(1); i < count; i = next_.fetch_add(1)) task(i);
    }

    void Serve() {
        unsigned long seen = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || (generation_ != seen && wanted_ > 0); });
            if (stopping_) return;
            seen = generation_;
            --wanted_;
            ++busy_;
            const std::function<void(int)>* task = task_;
            const int count = count_;
            lock.unlock();
            Work(*task, count);
            lock.lock();
            if (--busy_ == 0) done_.notify_all();
        }
    }

    std::vector<std::thread> threads_;
    std::mutex turn_;  // one job at a time
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int)>* task_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    int wanted_ = 0;
    int busy_ = 0;
    unsigned long generation_ = 0;
    bool stopping_ = false;
};

std::atomic<int> cap{0};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

}  // namespace

void RunTasks(int count, const std::function<void(int)>& task) {
    if (count <= 0) return;
    const int threads = WorkerCount();
    if (threads <= 1 || count == 1) {
        for (int i = 0; i < count; ++i) task(i);
        return;
    }
    ThePool().Run(count, task, threads);
}

int WorkerCount() {
    const int chosen = cap.load();
    if (chosen > 0) return chosen;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

void SetWorkerCount(int count) {
    cap.store(count > 0 ? count : 0);
}

}  // namespace nbx
