#include "engine/net/WorkerPool.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/MainThread.h"

namespace engine::net {
namespace {
struct Registry {
    std::mutex mutex;
    std::vector<WorkerPool*> pools;
    bool exiting = false;
};
// Never destroyed: workers still reach it while the process exits.
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}
// How long the exit waits for transfers to notice they must stop (curl looks about once a
// second) and clean up after themselves.
constexpr auto kExitWait = std::chrono::seconds(3);

// Registered after the main-thread queue exists, so it runs before that queue is destroyed.
// Runs on the main thread, the only one that destroys pools, so the list stays valid unlocked;
// the registry lock must be free while waiting, as a finishing job takes it to post.
void onExit() {
    Registry& r = registry();
    std::vector<WorkerPool*> pools;
    {
        std::lock_guard lock(r.mutex);
        r.exiting = true;
        pools = r.pools;
    }
    for (WorkerPool* pool : pools) pool->stopForExit();
    const auto deadline = std::chrono::steady_clock::now() + kExitWait;
    for (WorkerPool* pool : pools) pool->waitIdleUntil(deadline);
}
}  // namespace

bool postToMainThreadUnlessExiting(std::function<void()> task) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (r.exiting) return false;
    postToMainThread(std::move(task));
    return true;
}

WorkerPool::WorkerPool(std::size_t threads) : size_(threads == 0 ? 1 : threads) {
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(onExit); });
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.pools.push_back(this);
}

WorkerPool::~WorkerPool() {
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        r.pools.erase(std::remove(r.pools.begin(), r.pools.end(), this), r.pools.end());
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void WorkerPool::stopForExit() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
}

bool WorkerPool::waitIdleUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    return idle_.wait_until(lock, deadline, [this] { return busy_ == 0; });
}

void WorkerPool::submit(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // One more thread only while every running one may be busy: a handful of requests
        // never costs more threads than the pool's size.
        if (threads_.size() < size_ && threads_.size() < jobs_.size() + busy_)
            threads_.emplace_back([this] { run(); });
    }
    wake_.notify_one();
}

void WorkerPool::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++busy_;
        }
        job(stopping_);
        std::lock_guard lock(mutex_);
        --busy_;
        idle_.notify_all();
    }
}

}  // namespace engine::net
