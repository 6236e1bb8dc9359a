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
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(g_mutex);
        batch.swap(g_tasks);
    }
    for (auto& task : batch) task();
}

std::size_t pendingMainThreadTasks() {
    std::lock_guard lock(g_mutex);
    return g_tasks.size();
}

}  // namespace engine
