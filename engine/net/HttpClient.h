// The HTTP client port: GET requests whose responses come back as callbacks on the main
// thread, in the order the transfers finish, at the start of a frame.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct HttpResponse {
    std::string url;  // as requested
    std::string tag;  // the request's tag, handed back untouched
    // True only when the transfer completed and the status was 200-299.
    bool succeeded = false;
    int status = 0;  // 0 when no HTTP answer came (refused, timed out, bad URL)
    std::vector<char> body;
    std::string error;  // empty when succeeded
};

class HttpClient;
using HttpResponseCallback = std::function<void(HttpClient& client, HttpResponse& response)>;

struct HttpRequest {
    std::string url;
    std::string tag;
    HttpResponseCallback onResponse;
};

namespace net {
struct ClientState;
}

class HttpClient {
  public:
    HttpClient();
    virtual ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Main thread. Traces "http" {url}; the callback later traces "http_done" {url, ok, status}.
    // Only http and https URLs are fetched: anything else is logged and answered with a
    // failed response (status 0), through the same main-thread queue.
    void send(HttpRequest request);

    // Seconds allowed for the TCP/TLS connection, for requests sent from now on (default 10).
    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const { return connectTimeout_; }

    // A transfer that moves no byte for this many seconds is abandoned (default 15), so a
    // server that accepts and never answers cannot hold a request forever. Requests also end
    // after at most 60 s overall, and bodies over 8 MiB are refused.
    void setStallTimeout(int seconds);
    int getStallTimeout() const { return stallTimeout_; }

    // Requests under way or whose callback has not yet run on the main thread.
    std::size_t pending() const;
    // The same over every live client (the runner's "settle").
    static std::size_t totalPending();

    static constexpr std::size_t kMaxBodyBytes = 8u << 20;

  protected:
    struct Transfer {
        std::string url;
        int connectTimeout;
        int stallTimeout;
    };
    using Finish = std::function<void(HttpResponse response)>;

    // Fetches an allowed URL. `finish` must be called exactly once, from any thread; it fills
    // in url and tag itself.
    virtual void fetch(Transfer transfer, Finish finish) = 0;

  private:
    std::shared_ptr<net::ClientState> state_;
    int connectTimeout_ = 10;
    int stallTimeout_ = 15;
};

// The stand-in when no network module is installed: every request fails at once (status 0),
// through the same main-thread queue, so the game takes its offline path.
class OfflineHttpClient final : public HttpClient {
  protected:
    void fetch(Transfer transfer, Finish finish) override;
};

}  // namespace engine
