// GET requests over libcurl on the client's worker threads.
#include <curl/curl.h>

#include "engine/curl/CurlClients.h"
#include "engine/curl/CurlTransfer.h"
#include "engine/net/WorkerPool.h"

namespace engine {
namespace {
// Caps a whole request, beside the connect and stall limits that come with each transfer.
constexpr int kOverallTimeoutSeconds = 60;

// Filled by the write callback; the flag tells a refusal for size from other write errors.
struct Body {
    std::vector<char> bytes;
    bool tooLarge = false;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto& body = *static_cast<Body*>(user);
    const size_t n = size * count;
    // Tested before the insert, so the buffer never grows past the limit, though a body of exactly
    // that size is accepted.
    if (body.bytes.size() + n > HttpClient::kMaxBodyBytes) {
        body.tooLarge = true;
        return 0;  // makes libcurl stop with a write error
    }
    body.bytes.insert(body.bytes.end(), data, data + n);
    return n;
}

// Blocks until the transfer ends and reports each outcome in the response: `succeeded` is set in
// one branch only, and the others fill in `error`.
HttpResponse get(const std::string& url, const net::TransferLimits& limits,
                 const std::atomic<bool>& stopping) {
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "cannot create a transfer";
        return response;
    }
    char errorBuffer[CURL_ERROR_SIZE];
    Body body;
    net::configureTransfer(curl, url, limits, &stopping, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode code = curl_easy_perform(curl);
    // Remains 0 when no response arrived, for instance when the connection failed.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    response.status = static_cast<int>(status);
    // Size comes first because the aborted transfer also leaves an error code, whose text would
    // hide the real reason. A transfer that completes with status 304 still counts as failed.
    if (body.tooLarge) {
        response.error = "response larger than 8 MiB";
    } else if (code != CURLE_OK) {
        response.error = net::describeCurlError(code, errorBuffer);
    } else if (status < 200 || status > 299) {
        response.error = "HTTP status " + std::to_string(status);
    } else {
        response.succeeded = true;
    }
    // A failed request still hands back what came, so an error page can be looked at.
    response.body = std::move(body.bytes);
    return response;
}
}  // namespace

struct CurlHttpClient::Impl {
    explicit Impl(std::size_t threads) : pool(threads) {}
    net::WorkerPool pool;
};

// libcurl is initialised here, before a request can reach the pool.
CurlHttpClient::CurlHttpClient(std::size_t threads) : impl_(std::make_unique<Impl>(threads)) {
    net::initCurl();
}

CurlHttpClient::~CurlHttpClient() = default;

// The job owns the request and callback, so the caller need not keep either; `stopping` comes from
// the pool and is handed on to the transfer setup.
void CurlHttpClient::fetch(Transfer transfer, Finish finish) {
    impl_->pool.submit([transfer = std::move(transfer),
                        finish = std::move(finish)](const std::atomic<bool>& stopping) {
        const net::TransferLimits limits{transfer.connectTimeout, transfer.stallTimeout,
                                         kOverallTimeoutSeconds};
        finish(get(transfer.url, limits, stopping));
    });
}

}  // namespace engine
