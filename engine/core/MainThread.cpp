#include "engine/core/MainThread.h"

#include <deque>
#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
std::deque<std::function<void()>> g_tasks;
}  // namespace

void postToMainThread(std::function<void()> task) {
    std::lock_guard lock(g_mutex);
    g_tasks.push_back(std::move(task));
}

void runMainThreadTasks() {
    std::unique_lock lock(g_mutex);
    if (g_tasks.empty()) return;  // most frames: no deque made and freed for nothing
    std::deque<std::function<void()>> batch;
    batch.swap(g_tasks);
    lock.unlock();
    for (auto& task : batch) task();
}

std::size_t pendingMainThreadTasks() {
    std::lock_guard lock(g_mutex);
    return g_tasks.size();
}

}  // namespace engine
