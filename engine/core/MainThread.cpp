/*
 * Tasks collect in a mutex-guarded queue in the context, and each run takes out the whole batch
 * before starting any of it.
 */
#include "engine/core/MainThread.h"

#include <deque>
#include <mutex>

#include "engine/core/Context.h"

namespace engine {

void postToMainThread(std::function<void()> task) {
    detail::TaskQueue& q = context().mainThread;
    std::lock_guard lock(q.mutex);
    q.tasks.push_back(std::move(task));
}

void runMainThreadTasks() {
    detail::TaskQueue& q = context().mainThread;
    std::unique_lock lock(q.mutex);
    if (q.tasks.empty()) return;  // most frames: no deque made and freed for nothing
    std::deque<std::function<void()>> batch;
    batch.swap(q.tasks);
    // Tasks run unlocked, so they can post more; those land in the emptied queue.
    lock.unlock();
    for (auto& task : batch) task();
}

std::size_t pendingMainThreadTasks() {
    detail::TaskQueue& q = context().mainThread;
    std::lock_guard lock(q.mutex);
    return q.tasks.size();
}

}  // namespace engine
