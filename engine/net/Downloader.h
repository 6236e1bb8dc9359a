// The file downloader port: fetches a URL into a file. The success and error callbacks are
// installed on the downloader and run on the main thread, in the order transfers finish.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct DownloadTask {
    std::string requestURL;
    std::string storagePath;
    std::string identifier;
};

enum class DownloadError {
    RefusedUrl = 1,  // not an http or https URL
    Network,         // no connection, timed out, cut off mid-transfer
    HttpStatus,      // the server answered outside 200-299
    Incomplete,      // fewer or more bytes than the announced Content-Length
    TooLarge,        // over the size limit
    File,            // the file could not be written or moved into place
};

const char* toString(DownloadError error);

namespace net {
struct DownloaderState;
}

class Downloader {
  public:
    using SuccessCallback = std::function<void(const DownloadTask& task)>;
    using ErrorCallback = std::function<void(const DownloadTask& task, DownloadError code,
                                             const std::string& message)>;

    Downloader();
    virtual ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // A pair of callbacks a task can carry for itself (see createDownloadFileTask).
    struct Callbacks {
        SuccessCallback onSuccess;
        ErrorCallback onError;
    };

    // The callbacks in place when a transfer's result reaches the main thread are the ones
    // called, whichever were installed when it started (unless the task carries its own).
    void setOnFileTaskSuccess(SuccessCallback callback);
    void setOnTaskError(ErrorCallback callback);

    // Main thread. Fetches `url` into `storagePath`: the bytes go to a temporary file beside
    // it, which is renamed over `storagePath` only after an HTTP 2xx answer whose length
    // matches any Content-Length sent. On any failure neither the temporary file nor a partial
    // file under `storagePath` is left (an older complete file there stays). Traces
    // "download" {url, path}; the callback traces "download_done" {url, path, ok}. A URL that
    // is not http or https is logged and reported through the error callback.
    void createDownloadFileTask(std::string url, std::string storagePath,
                                std::string identifier = {});
    // The same, but the task reports to `callbacks` only, whatever the downloader has
    // installed: batches in flight together on one downloader each hear of their own files.
    void createDownloadFileTask(std::string url, std::string storagePath, std::string identifier,
                                std::shared_ptr<const Callbacks> callbacks);

    // Seconds allowed for connecting (default 10), and with no byte moving before a
    // transfer is abandoned (default 15); a download also ends after 120 s overall and
    // past 32 MiB.
    void setTimeoutForConnect(int seconds);
    void setStallTimeout(int seconds);
    int getTimeoutForConnect() const { return connectTimeout_; }
    int getStallTimeout() const { return stallTimeout_; }

    // Downloads under way or whose callback has not yet run on the main thread.
    std::size_t pending() const;
    // The same over every live downloader, including ones the game keeps to itself (the
    // runner's "settle").
    static std::size_t totalPending();

    static constexpr std::size_t kMaxFileBytes = 32u << 20;

  protected:
    struct Transfer {
        std::string url;
        std::string storagePath;
        int connectTimeout;
        int stallTimeout;
    };
    struct Outcome {
        bool ok = false;
        DownloadError code = DownloadError::Network;
        std::string message;
    };
    using Finish = std::function<void(Outcome outcome)>;

    // Fetches an allowed URL into the storage path (see createDownloadFileTask for what a
    // complete download is). `finish` must be called exactly once, from any thread.
    virtual void fetch(Transfer transfer, Finish finish) = 0;

  private:
    std::shared_ptr<net::DownloaderState> state_;
    int connectTimeout_ = 10;
    int stallTimeout_ = 15;
};

// The stand-in when no network module is installed: every download fails at once (Network).
class OfflineDownloader final : public Downloader {
  protected:
    void fetch(Transfer transfer, Finish finish) override;
};

}  // namespace engine
