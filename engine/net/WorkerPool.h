// A small fixed set of worker threads for blocking network transfers. Threads start on the
// first job and are joined when the pool is destroyed; jobs still queued then are dropped.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::net {

class WorkerPool {
  public:
    // A job is told through `stopping` that the pool is shutting down (or the process is
    // exiting), so a long transfer can give up early instead of holding anyone up.
    using Job = std::function<void(const std::atomic<bool>& stopping)>;

    explicit WorkerPool(std::size_t threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void submit(Job job);

    // Called once the process starts exiting: every job is told to stop, no new one starts.
    void stopForExit();
    // Waits until no job is running or `deadline` has passed; true when none is. A job
    // cut off by the exit instead would leave its half-written file behind.
    bool waitIdleUntil(std::chrono::steady_clock::time_point deadline);

  private:
    void run();

    const std::size_t size_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::vector<std::thread> threads_;
    std::size_t busy_ = 0;
    std::atomic<bool> stopping_{false};
};

// Posts a worker's result to the main thread, unless the process is exiting: pools that
// live for the whole run (the promotion client's) still have threads then, and the
// main-thread queue may already be gone. Returns whether the task was posted.
bool postToMainThreadUnlessExiting(std::function<void()> task);

}  // namespace engine::net
