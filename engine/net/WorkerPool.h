// A small fixed set of worker threads for blocking network transfers. Threads start on the
// first job and are joined when the pool is destroyed; jobs still queued then are dropped.
#pragma once

#include <atomic>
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
    // A job is told through `stopping` that the pool is shutting down, so a long transfer
    // can give up early instead of holding up the join.
    using Job = std::function<void(const std::atomic<bool>& stopping)>;

    explicit WorkerPool(std::size_t threads) : size_(threads == 0 ? 1 : threads) {}
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void submit(Job job);

  private:
    void run();

    const std::size_t size_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<std::thread> threads_;
    std::size_t busy_ = 0;
    std::atomic<bool> stopping_{false};
};

}  // namespace engine::net
