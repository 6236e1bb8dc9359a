// Work done by key on one worker thread before the main thread needs it (a file read and
// decoded while a screen still fades, say). At use the main thread claims the key: a finished
// result is handed over, one being worked on is waited for, and one still queued is dropped
// from the queue, so the caller does that work itself at once, as it would without this.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

namespace engine {

template <class Result>
class WorkAhead {
  public:
    using Work = std::function<Result(const std::string& key)>;
    // `discard` is given each result nobody claimed when the queue is closed.
    explicit WorkAhead(Work work, std::function<void(Result&)> discard = {})
        : work_(std::move(work)), discard_(std::move(discard)) {}
    ~WorkAhead() { close(); }
    WorkAhead(const WorkAhead&) = delete;
    WorkAhead& operator=(const WorkAhead&) = delete;

    // Queues `key` unless it is queued, being worked on or finished and not yet claimed. The
    // worker starts with the first request.
    void request(const std::string& key) {
        std::lock_guard lock(mutex_);
        if (closing_ || current_ == key || finished_.count(key)) return;
        for (const std::string& queued : queue_)
            if (queued == key) return;
        queue_.push_back(key);
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
        wake_.notify_one();
    }

    // The result of `key`: waits while the worker is on it. Empty when it was never asked
    // for or had not been started (then it is no longer queued).
    std::optional<Result> claim(const std::string& key) {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return current_ != key; });
        if (auto it = finished_.find(key); it != finished_.end()) {
            Result r = std::move(it->second);
            finished_.erase(it);
            return r;
        }
        for (auto it = queue_.begin(); it != queue_.end(); ++it)
            if (*it == key) {
                queue_.erase(it);
                done_.notify_all();
                break;
            }
        return std::nullopt;
    }

    // Waits until nothing is queued or being worked on (tests, measured runs).
    void waitIdle() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return queue_.empty() && current_.empty(); });
    }

    // Results done and not yet claimed, with those still to come dropped (the files changed
    // or were forgotten).
    void clear() {
        std::unique_lock lock(mutex_);
        queue_.clear();
        done_.wait(lock, [&] { return current_.empty(); });
        for (auto& [key, result] : finished_)
            if (discard_) discard_(result);
        finished_.clear();
    }

    // Stops the worker after what it is on; unclaimed results are discarded. Requests after
    // this are ignored.
    void close() {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
            queue_.clear();
            wake_.notify_all();
        }
        if (worker_.joinable()) worker_.join();
        for (auto& [key, result] : finished_)
            if (discard_) discard_(result);
        finished_.clear();
    }

  private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return closing_ || !queue_.empty(); });
            if (closing_) return;
            current_ = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            Result r = work_(current_);
            lock.lock();
            finished_.insert_or_assign(current_, std::move(r));
            current_.clear();
            done_.notify_all();
        }
    }

    Work work_;
    std::function<void(Result&)> discard_;
    std::mutex mutex_;
    std::condition_variable wake_;  // a request came, or the queue is closing
    std::condition_variable done_;  // the worker finished a key
    std::deque<std::string> queue_;
    std::string current_;  // the key on the worker now; empty when idle
    std::unordered_map<std::string, Result> finished_;
    bool closing_ = false;
    std::thread worker_;
};

}  // namespace engine
