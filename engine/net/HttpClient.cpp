/*
 * Sends GET requests through a subclass's fetch and brings each response back to the main thread.
 * send stores the request under an id and gives fetch a closure that knows only the shared state
 * and that id; deliver later matches the id to the stored request, completes the response and runs
 * its callback. Destroying the client empties the map, which turns late responses into no-ops, and
 * takes its requests off the total kept in context().
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <map>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/net/Url.h"
#include "engine/net/WorkerPool.h"

namespace engine {
namespace net {
// Shared with the tasks in flight, so a response that arrives after its client is gone is
// dropped instead of touching a dead object. Touched on the main thread only.
struct ClientState {
    HttpClient* owner = nullptr;
    std::uint64_t nextId = 0;
    std::map<std::uint64_t, HttpRequest> inFlight;
};
}  // namespace net

namespace {
std::size_t& totalInFlight() {
    return context().net.pendingRequests;
}

void deliver(net::ClientState& state, std::uint64_t id, HttpResponse& response) {
    // The request leaves the map before its callback runs, so pending() no longer counts it there
    // and the callback may send again.
    auto node = state.inFlight.extract(id);
    if (node.empty()) return;
    --totalInFlight();
    if (!state.owner) return;
    HttpRequest& request = node.mapped();
    // The address and tag come from the stored request, so whatever fetch put in these two fields
    // is overwritten.
    response.url = request.url;
    response.tag = request.tag;
    trace::emit("http_done",
                {{"url", response.url}, {"ok", response.succeeded}, {"status", response.status}});
    if (!response.succeeded)
        log("HTTP: GET %s failed: %s", net::printableUrl(response.url).c_str(),
            response.error.c_str());
    if (request.onResponse) request.onResponse(*state.owner, response);
}
}  // namespace

HttpClient::HttpClient() : state_(std::make_shared<net::ClientState>()) {
    state_->owner = this;
}

HttpClient::~HttpClient() {
    state_->owner = nullptr;
    // Requests dropped here never reach the decrement in deliver, so they are subtracted now,
    // while the map still has its size.
    totalInFlight() -= state_->inFlight.size();
    state_->inFlight.clear();
}

void HttpClient::setTimeoutForConnect(int seconds) {
    connectTimeout_ = std::max(1, seconds);
}

void HttpClient::setStallTimeout(int seconds) {
    stallTimeout_ = std::max(1, seconds);
}

std::size_t HttpClient::pending() const {
    return state_->inFlight.size();
}

std::size_t HttpClient::totalPending() {
    return totalInFlight();
}

void HttpClient::send(HttpRequest request) {
    trace::emit("http", {{"url", request.url}});
    const std::uint64_t id = state_->nextId++;
    // The address is copied and checked before the request is moved into the map. The timeouts are
    // copied too, so later setter calls leave this transfer alone.
    Transfer transfer{request.url, connectTimeout_, stallTimeout_};
    const bool fetchable = net::isFetchableUrl(request.url);
    state_->inFlight.emplace(id, std::move(request));
    ++totalInFlight();

    // Called on a worker thread: it only hands the response over.
    Finish finish = [state = state_, id](HttpResponse response) {
        // The lambda is mutable because deliver fills in the response and the callback receives it
        // by non-const reference.
        net::postToMainThreadUnlessExiting([state, id, response = std::move(response)]() mutable {
            deliver(*state, id, response);
        });
    };
    if (!fetchable) {
        HttpResponse refused;
        refused.error = "refused: only http and https URLs are fetched";
        finish(std::move(refused));
        return;
    }
    fetch(std::move(transfer), std::move(finish));
}

}  // namespace engine
