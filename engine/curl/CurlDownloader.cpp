// File downloads over libcurl on the downloader's worker threads, through a part file.
#include <curl/curl.h>

#include "engine/curl/CurlClients.h"
#include "engine/curl/CurlTransfer.h"
#include "engine/net/PartFile.h"
#include "engine/net/WorkerPool.h"

namespace engine {
namespace {
constexpr int kOverallTimeoutSeconds = 120;

// Shared between download() and the write callback. The flags record why data was refused, since
// libcurl reports either refusal as the same write error.
struct Sink {
    net::PartFile* file;
    bool tooLarge = false;
    bool writeFailed = false;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto& sink = *static_cast<Sink*>(user);
    const size_t n = size * count;
    // Checked before writing, so the chunk that would cross the limit is refused whole; a file of
    // exactly the limit passes.
    if (sink.file->written() + n > Downloader::kMaxFileBytes) {
        sink.tooLarge = true;
        // Accepting fewer bytes than offered makes libcurl abort the transfer.
        return 0;
    }
    if (!sink.file->write(data, n)) {
        sink.writeFailed = true;
        return 0;
    }
    return n;
}

// `code` has meaning only when `ok` is false; a success carries a filler value.
struct Result {
    bool ok;
    DownloadError code;
    std::string message;
};

Result download(const std::string& url, const std::string& storagePath,
                const net::TransferLimits& limits, const std::atomic<bool>& stopping) {
    net::PartFile file(storagePath);
    // Tested before the curl handle exists, so this return has nothing to clean up.
    if (!file.ok()) return {false, DownloadError::File, file.error()};
    CURL* curl = curl_easy_init();
    if (!curl) return {false, DownloadError::Network, "cannot create a transfer"};

    // Lives on this stack frame because libcurl writes to it during the transfer and the messages
    // below read it after the handle is gone.
    char errorBuffer[CURL_ERROR_SIZE];
    Sink sink{&file};
    net::configureTransfer(curl, url, limits, &stopping, errorBuffer);
    // An error page must not end up saved as the picture.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // Stays negative when the server gave no length, which skips the size comparison below.
    curl_off_t announced = -1;
    // Both values must be read before cleanup frees the handle.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    curl_easy_cleanup(curl);

    // The sink's flags come before the curl code, or an oversized file or a failed disk write
    // would be reported as a network error.
    if (sink.tooLarge) return {false, DownloadError::TooLarge, "file larger than 32 MiB"};
    if (sink.writeFailed) return {false, DownloadError::File, file.error()};
    // With FAILONERROR a 404 ends as CURLE_HTTP_RETURNED_ERROR, while a 304 arrives as CURLE_OK
    // and is caught by the range test.
    if (code == CURLE_HTTP_RETURNED_ERROR || (code == CURLE_OK && (status < 200 || status > 299)))
        return {false, DownloadError::HttpStatus, "HTTP status " + std::to_string(status)};
    if (code == CURLE_PARTIAL_FILE)
        return {false, DownloadError::Incomplete, net::describeCurlError(code, errorBuffer)};
    if (code != CURLE_OK)
        return {false, DownloadError::Network, net::describeCurlError(code, errorBuffer)};
    // If 1000 bytes were announced and 900 written, the result is Incomplete with "got 900 of 1000
    // bytes".
    if (announced >= 0 && static_cast<curl_off_t>(file.written()) != announced)
        return {false, DownloadError::Incomplete,
                "got " + std::to_string(file.written()) + " of " + std::to_string(announced) +
                    " bytes"};
    // Committing comes last, so no failure above reaches it.
    if (!file.commit()) return {false, DownloadError::File, file.error()};
    return {true, DownloadError::Network, {}};
}
}  // namespace

struct CurlDownloader::Impl {
    explicit Impl(std::size_t threads) : pool(threads) {}
    net::WorkerPool pool;
};

CurlDownloader::CurlDownloader(std::size_t threads) : impl_(std::make_unique<Impl>(threads)) {
    net::initCurl();
}

// Defaulted here, where Impl is a complete type, as unique_ptr needs to delete it.
CurlDownloader::~CurlDownloader() = default;

// Queues the transfer and returns. The request and the callback move into the job, so they outlive
// this call, and `finish` is called from that job with success and failure alike.
void CurlDownloader::fetch(Transfer transfer, Finish finish) {
    impl_->pool.submit([transfer = std::move(transfer),
                        finish = std::move(finish)](const std::atomic<bool>& stopping) {
        const net::TransferLimits limits{transfer.connectTimeout, transfer.stallTimeout,
                                         kOverallTimeoutSeconds};
        Result r = download(transfer.url, transfer.storagePath, limits, stopping);
        finish({r.ok, r.code, std::move(r.message)});
    });
}

}  // namespace engine
