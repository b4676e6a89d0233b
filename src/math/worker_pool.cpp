#include "math/worker_pool.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "math/system_cores.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define NBX_PAUSE() _mm_pause()
#else
#define NBX_PAUSE() std::this_thread::yield()
#endif

namespace nbx {

namespace {

// A helper that finished its part spins this many rounds for the next job before it sleeps:
// the factorisations hand out jobs a few microseconds apart, and waking a sleeping thread costs
// more than that.
constexpr int kSpinRounds = 1 << 14;

class Pool {
public:
    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_.store(true);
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
        task_ = &task;
        count_ = count;
        next_.store(0);
        // Publishes the job: a helper that takes a slot sees everything written above.
        slots_.store(helpers, std::memory_order_release);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (sleepers_ > 0) wake_.notify_all();
        }
        Work(task, count);
        // No helper may join once the tasks are all handed out; then wait for those that did.
        slots_.store(0);
        while (active_.load(std::memory_order_acquire) != 0) NBX_PAUSE();
    }

private:
    static void Work(const std::function<void(int)>& task, int count, std::atomic<int>& next) {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) task(i);
    }
    void Work(const std::function<void(int)>& task, int count) { Work(task, count, next_); }

    // Takes a slot of the current job, if one is left. A helper counts itself active before it
    // looks, so the caller, once it has closed the slots and seen no one active, knows that no
    // helper is left touching its job.
    bool Join() {
        active_.fetch_add(1, std::memory_order_acq_rel);
        int free = slots_.load(std::memory_order_acquire);
        while (free > 0) {
            if (slots_.compare_exchange_weak(free, free - 1, std::memory_order_acq_rel)) {
                Work(*task_, count_);
                active_.fetch_sub(1, std::memory_order_release);
                return true;
            }
        }
        active_.fetch_sub(1, std::memory_order_release);
        return false;
    }

    void Serve() {
        for (;;) {
            for (int round = 0; round < kSpinRounds; ++round) {
                if (stopping_.load(std::memory_order_relaxed)) return;
                if (slots_.load(std::memory_order_relaxed) > 0 && Join()) round = 0;
                NBX_PAUSE();
            }
            std::unique_lock<std::mutex> lock(mutex_);
            ++sleepers_;
            wake_.wait(lock, [this] { return stopping_.load() || slots_.load() > 0; });
            --sleepers_;
            if (stopping_.load()) return;
        }
    }

    std::vector<std::thread> threads_;
    std::mutex turn_;   // one job at a time
    std::mutex mutex_;  // guards sleepers_ and the sleep itself
    std::condition_variable wake_;
    const std::function<void(int)>* task_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    std::atomic<int> slots_{0};
    std::atomic<int> active_{0};
    std::atomic<bool> stopping_{false};
    int sleepers_ = 0;
};

std::atomic<int> cap{0};

// More threads than this are never started, whatever NUMBRIX_THREADS asks.
constexpr int kMostThreads = 1024;
// The control groups' quota is read again after this long: it changes rarely (a container's
// limits, a systemd slice), and a look reads a few small files. The mask is read on every
// look, one system call.
constexpr auto kQuotaLookInterval = std::chrono::seconds(1);

// NUMBRIX_THREADS when it is a whole number of threads from 1 up; 0 (not forced) otherwise.
int ForcedByEnvironment() {
    const char* text = std::getenv("NUMBRIX_THREADS");
    if (text == nullptr) return 0;
    int value = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error != std::errc() || stop != end || value < 1) return 0;  // not a count: ignored
    return value < kMostThreads ? value : kMostThreads;
}

std::atomic<int> quotaCores{0};
std::atomic<long long> nextQuotaLook{0};

// The quota's cores, read again once the last look is old enough.
int CurrentQuotaCores() {
    const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();
    long long due = nextQuotaLook.load(std::memory_order_relaxed);
    const long long interval =
        std::chrono::duration_cast<std::chrono::nanoseconds>(kQuotaLookInterval).count();
    // One caller looks; the others meanwhile take the last answer.
    if (now >= due && nextQuotaLook.compare_exchange_strong(due, now + interval))
        quotaCores.store(QuotaCores(), std::memory_order_relaxed);
    return quotaCores.load(std::memory_order_relaxed);
}

int CoresTheSystemGives() {
    int cores = AffinityCores();
    if (cores <= 0) {
        const unsigned machine = std::thread::hardware_concurrency();
        cores = machine > 0 ? static_cast<int>(machine) : 1;
    }
    const int quota = CurrentQuotaCores();
    return quota > 0 && quota < cores ? quota : cores;
}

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

void CpuPause() {
    NBX_PAUSE();
}

int WorkerCount() {
    const int chosen = cap.load();
    if (chosen > 0) return chosen;
    static const int forced = ForcedByEnvironment();
    if (forced > 0) return forced;
    return CoresTheSystemGives();
}

void SetWorkerCount(int count) {
    cap.store(count > 0 ? count : 0);
}

}  // namespace nbx
