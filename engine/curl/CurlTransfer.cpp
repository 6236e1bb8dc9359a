/*
 * Puts the same rules on each curl handle it is given and words the failures. The handle keeps
 * pointers to the stop flag and the error buffer, so both must outlive the transfer.
 */
#include "engine/curl/CurlTransfer.h"

namespace engine::net {
namespace {
// Returning 1 makes libcurl abort the transfer; `stopping` is dereferenced on each call, so it
// must not be null.
int onProgress(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}
}  // namespace

void initCurl() {
    // A local static is initialised once even when threads race here; later calls do nothing.
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

void configureTransfer(CURL* curl, const std::string& url, const TransferLimits& limits,
                       const std::atomic<bool>* stopping, char* errorBuffer) {
    // Cleared so that a reused buffer cannot lend an old message to describeCurlError.
    errorBuffer[0] = '\0';
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // Worker threads: no signals (name resolution would otherwise use SIGALRM).
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // A children's app: a plain product name, no cookies, nothing about the device.
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "brightkeep/0.1");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.connectTimeout));
    // Averaging below 1 byte per second for stallTimeout seconds ends the transfer.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.stallTimeout));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(limits.overallTimeout));
    // libcurl's progress meter is off by default, and onProgress would then never be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(stopping));
}

std::string describeCurlError(CURLcode code, const char* errorBuffer) {
    std::string text = curl_easy_strerror(code);
    // With a null or empty buffer the general message stands alone, without brackets.
    if (errorBuffer && errorBuffer[0]) {
        text += " (";
        text += errorBuffer;
        text += ")";
    }
    return text;
}

}  // namespace engine::net
