// The libcurl settings every transfer shares (timeouts, protocols, identity, cancellation).
#pragma once

#include <curl/curl.h>
#include <atomic>
#include <string>

namespace engine::net {

struct TransferLimits {
    int connectTimeout;  // seconds
    int stallTimeout;    // seconds with no byte moved
    int overallTimeout;  // seconds for the whole transfer
};

// Once per process, before the first handle (libcurl's global set-up is not thread-safe).
void initCurl();

// Prepares a handle for `url`; `stopping` turning true aborts the transfer.
void configureTransfer(CURL* curl, const std::string& url, const TransferLimits& limits,
                       const std::atomic<bool>* stopping, char* errorBuffer);

// "curl message (details)" for a failed transfer.
std::string describeCurlError(CURLcode code, const char* errorBuffer);

}  // namespace engine::net
