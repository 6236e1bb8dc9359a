/*
 * Decodes picture files on a few worker threads and hands the results back by path. A path moves
 * from the queue to the list being decoded, then to the finished map, which takeFinished and claim
 * empty. One mutex guards all these containers and is released only while a file is read and
 * scanned, so callers are not held up by a decode they don't need.
 */
#include "engine/desktop/PictureDecoder.h"

#include <sys/stat.h>

#include <algorithm>

namespace engine::desktop {
namespace {
constexpr unsigned kMaxWorkers = 3;
}

Coverage coverageOf(const DecodedPicture& p) {
    if (p.check.channels == 1 || p.check.channels == 3) return Coverage::Opaque;
    const std::size_t n = static_cast<std::size_t>(p.check.width) * p.check.height;
    const unsigned char* px = p.rgba.get();
    bool clear = true, solid = true;
    // Stops as soon as both flags are false: alphas 0 then 255 settle on Mixed after two pixels.
    // With no pixels both stay true, giving Transparent.
    for (std::size_t i = 0; i < n && (clear || solid); ++i) {
        const unsigned char a = px[i * 4 + 3];
        clear = clear && a == 0;
        solid = solid && a == 255;
    }
    return clear ? Coverage::Transparent : solid ? Coverage::Opaque : Coverage::Mixed;
}

FileStamp stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

DecodedFile decodeFile(const std::string& path) {
    DecodedFile f;
    // Stamped before reading, so a file changed during the decode keeps the older stamp and fails
    // a later comparison.
    f.stamp = stampOf(path);
    f.picture = decodePicture(path);
    if (f.picture.rgba) f.coverage = coverageOf(f.picture);
    return f;
}

PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

// The caller must hold mutex_.
bool PictureDecoder::decoding(const std::string& path) const {
    return std::find(decoding_.begin(), decoding_.end(), path) != decoding_.end();
}

void PictureDecoder::request(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        if (decoding(path) || finished_.count(path) ||
            std::find(queue_.begin(), queue_.end(), path) != queue_.end())
            return;
        queue_.push_back(path);
        if (workers_.empty()) {
            // A few, so a screen's pictures are ready in a fraction of its fade, and the main
            // thread and the renderer's own threads keep cores of their own.
            const unsigned cores = std::thread::hardware_concurrency();
            // 8 cores give 2 workers, 16 give 3; an unknown count of 0 still gives 1.
            const unsigned n = std::clamp(cores / 4, 1u, kMaxWorkers);
            for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { work(); });
        }
    }
    wake_.notify_one();
}

std::optional<std::pair<std::string, DecodedFile>> PictureDecoder::takeFinished() {
    std::lock_guard lock(mutex_);
    // A path claimed and then requested again can be listed twice; the first entry takes the
    // result, the second is skipped.
    while (!finishedOrder_.empty()) {
        std::string path = std::move(finishedOrder_.front());
        finishedOrder_.pop_front();
        auto it = finished_.find(path);
        if (it == finished_.end()) continue;  // claimed meanwhile
        std::pair<std::string, DecodedFile> out(std::move(path), std::move(it->second));
        finished_.erase(it);
        return out;
    }
    return std::nullopt;
}

std::optional<DecodedFile> PictureDecoder::claim(const std::string& path) {
    std::unique_lock lock(mutex_);
    if (auto q = std::find(queue_.begin(), queue_.end(), path); q != queue_.end()) {
        queue_.erase(q);
        return std::nullopt;
    }
    done_.wait(lock, [&] { return !decoding(path); });
    auto it = finished_.find(path);
    // Never requested, or taken by takeFinished.
    if (it == finished_.end()) return std::nullopt;
    std::optional<DecodedFile> out(std::move(it->second));
    finished_.erase(it);
    return out;
}

void PictureDecoder::dropQueued() {
    std::lock_guard lock(mutex_);
    queue_.clear();
}

void PictureDecoder::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return closing_ || !queue_.empty(); });
        if (closing_) return;
        std::string path = std::move(queue_.front());
        queue_.pop_front();
        // Listed under the same lock that dequeued it, so request and claim never see the path in
        // neither place.
        decoding_.push_back(path);
        lock.unlock();
        DecodedFile f = decodeFile(path);
        lock.lock();
        decoding_.erase(std::find(decoding_.begin(), decoding_.end(), path));
        finishedOrder_.push_back(path);
        finished_.insert_or_assign(std::move(path), std::move(f));
        // Waiters may want different paths, so all are woken to check their own.
        done_.notify_all();
    }
}

}  // namespace engine::desktop
