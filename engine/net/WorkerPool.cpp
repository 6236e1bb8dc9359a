#include "engine/net/WorkerPool.h"

namespace engine::net {

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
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
    }
}

}  // namespace engine::net
