// The network stand-ins: no socket, no thread; each answer still goes through the queue.
#include "engine/net/Downloader.h"
#include "engine/net/HttpClient.h"

namespace engine {

namespace {
constexpr const char* kNoNetwork = "no network in this build";
}

void OfflineHttpClient::fetch(Transfer transfer, Finish finish) {
    HttpResponse response;
    response.error = kNoNetwork;
    finish(std::move(response));
}

void OfflineDownloader::fetch(Transfer transfer, Finish finish) {
    finish(Outcome{false, DownloadError::Network, kNoNetwork});
}

}  // namespace engine
