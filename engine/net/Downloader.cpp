/*
 * Keeps the books for downloads while a subclass's fetch moves the bytes. createDownloadFileTask
 * files the task under a fresh id, then gives fetch a Finish closure holding the shared state and
 * that id, not the downloader itself. Whichever thread calls the closure, it posts to the main
 * thread, where deliverOutcome takes the entry out of the map and picks the callback to run. The
 * destructor empties the same map, so a result that arrives later finds no entry and is dropped. A
 * count in context(), shared by the downloaders, follows the map entries up and down.
 */
#include "engine/net/Downloader.h"

#include <algorithm>
#include <map>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/net/Url.h"
#include "engine/net/WorkerPool.h"

namespace engine {
namespace net {
// Shared with the tasks in flight; touched on the main thread only.
struct DownloaderState {
    Downloader* owner = nullptr;
    Downloader::SuccessCallback onSuccess;
    Downloader::ErrorCallback onError;
    std::uint64_t nextId = 0;
    struct InFlight {
        DownloadTask task;
        std::shared_ptr<const Downloader::Callbacks> own;  // null: the installed ones
    };
    std::map<std::uint64_t, InFlight> inFlight;
};
}  // namespace net

const char* toString(DownloadError error) {
    switch (error) {
        case DownloadError::RefusedUrl:
            return "refused URL";
        case DownloadError::Network:
            return "network";
        case DownloadError::HttpStatus:
            return "HTTP status";
        case DownloadError::Incomplete:
            return "incomplete";
        case DownloadError::TooLarge:
            return "too large";
        case DownloadError::File:
            return "file";
    }
    return "unknown";
}

namespace {
std::size_t& totalInFlight() {
    return context().net.pendingDownloads;
}

void deliverOutcome(net::DownloaderState& state, std::uint64_t id, bool ok, DownloadError code,
                    const std::string& message) {
    // Taking the entry out first means pending() no longer counts this task while its callback
    // runs. The node also keeps the task alive if that callback destroys the downloader. An id
    // that is no longer in the map was cleared by the destructor, which has already adjusted the
    // total.
    auto node = state.inFlight.extract(id);
    if (node.empty()) return;
    --totalInFlight();
    if (!state.owner) return;
    const DownloadTask& task = node.mapped().task;
    // Copies: a callback may install others or start the next batch while it runs.
    const auto own = node.mapped().own;
    trace::emit("download_done",
                {{"url", task.requestURL}, {"path", task.storagePath}, {"ok", ok}});
    if (ok) {
        // A task's own pair replaces the installed one as a whole: if its onSuccess is empty
        // nothing is called, rather than falling back to state.onSuccess.
        const auto onSuccess = own ? own->onSuccess : state.onSuccess;
        if (onSuccess) onSuccess(task);
        return;
    }
    log("DOWNLOAD: %s -> %s failed (%s): %s", net::printableUrl(task.requestURL).c_str(),
        task.storagePath.c_str(), toString(code), message.c_str());
    const auto onError = own ? own->onError : state.onError;
    if (onError) onError(task, code, message);
}
}  // namespace

Downloader::Downloader() : state_(std::make_shared<net::DownloaderState>()) {
    state_->owner = this;
}

Downloader::~Downloader() {
    state_->owner = nullptr;
    // The size must be read before clear(): with 5 downloads counted overall and 3 of them here,
    // the total drops to 2.
    totalInFlight() -= state_->inFlight.size();
    state_->inFlight.clear();
}

void Downloader::setOnFileTaskSuccess(SuccessCallback callback) {
    state_->onSuccess = std::move(callback);
}

void Downloader::setOnTaskError(ErrorCallback callback) {
    state_->onError = std::move(callback);
}

void Downloader::setTimeoutForConnect(int seconds) {
    // Zero and negative values become 1. Tasks already created keep the value copied into their
    // Transfer.
    connectTimeout_ = std::max(1, seconds);
}

void Downloader::setStallTimeout(int seconds) {
    stallTimeout_ = std::max(1, seconds);
}

std::size_t Downloader::pending() const {
    return state_->inFlight.size();
}

std::size_t Downloader::totalPending() {
    return totalInFlight();
}

void Downloader::createDownloadFileTask(std::string url, std::string storagePath,
                                        std::string identifier) {
    createDownloadFileTask(std::move(url), std::move(storagePath), std::move(identifier), nullptr);
}

void Downloader::createDownloadFileTask(std::string url, std::string storagePath,
                                        std::string identifier,
                                        std::shared_ptr<const Callbacks> callbacks) {
    trace::emit("download", {{"url", url}, {"path", storagePath}});
    const std::uint64_t id = state_->nextId++;
    // The copies and the URL check come first because both strings are moved into the map entry
    // below.
    Transfer transfer{url, storagePath, connectTimeout_, stallTimeout_};
    const bool fetchable = net::isFetchableUrl(url);
    // The entry must exist before fetch runs, as fetch may call finish at once (OfflineDownloader
    // does) and deliverOutcome ignores an id it cannot find.
    state_->inFlight.emplace(
        id, net::DownloaderState::InFlight{
                DownloadTask{std::move(url), std::move(storagePath), std::move(identifier)},
                std::move(callbacks)});
    ++totalInFlight();

    Finish finish = [state = state_, id](Outcome outcome) {
        net::postToMainThreadUnlessExiting([state, id, outcome = std::move(outcome)] {
            deliverOutcome(*state, id, outcome.ok, outcome.code, outcome.message);
        });
    };
    if (!fetchable) {
        // A refused URL takes the same queued path as a failed transfer, so the caller's error
        // callback does not run inside this call.
        finish({false, DownloadError::RefusedUrl, "only http and https URLs are fetched"});
        return;
    }
    fetch(std::move(transfer), std::move(finish));
}

}  // namespace engine
