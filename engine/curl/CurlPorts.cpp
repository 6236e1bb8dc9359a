/*
 * Plugs libcurl into a Platform: one HTTP client, and a new downloader per makeDownloader call.
 */
#include "engine/curl/CurlClients.h"

namespace engine {

void installCurlNetwork(Platform& platform) {
    platform.http = std::make_unique<CurlHttpClient>();
    platform.makeDownloader = [] { return std::make_unique<CurlDownloader>(); };
}

}  // namespace engine
