/*
 * Answers HTTP requests and downloads from a table of prepared replies keyed by exact URL. Both
 * fetch methods call finish before they return, so a caller's callback runs inside its own fetch
 * call.
 */
#include "engine/net/CannedWeb.h"

#include "engine/net/PartFile.h"

namespace engine {

void CannedWeb::serve(std::string url, std::string body, int status) {
    // Replaces an earlier answer or failure for the same URL.
    answers_[std::move(url)] = Answer{status, std::move(body), {}};
}

void CannedWeb::fail(std::string url, std::string message) {
    // The message must not be empty: the clients recognise a failure by its text, and an empty one
    // would come out as "HTTP status 0".
    answers_[std::move(url)] = Answer{0, {}, std::move(message)};
}

CannedWeb::Answer CannedWeb::answer(const std::string& url) const {
    auto it = answers_.find(url);
    if (it == answers_.end()) return Answer{0, {}, "no canned answer"};
    return it->second;
}

void CannedHttpClient::fetch(Transfer transfer, Finish finish) {
    const CannedWeb::Answer a = web_->answer(transfer.url);
    HttpResponse response;
    if (!a.failure.empty()) {
        response.error = a.failure;
    } else {
        response.status = a.status;
        // Error replies keep their body too: a 404 delivers it along with "HTTP status 404".
        response.body.assign(a.body.begin(), a.body.end());
        response.succeeded = a.status >= 200 && a.status <= 299;
        if (!response.succeeded) response.error = "HTTP status " + std::to_string(a.status);
    }
    finish(std::move(response));
}

void CannedDownloader::fetch(Transfer transfer, Finish finish) {
    const CannedWeb::Answer a = web_->answer(transfer.url);
    if (!a.failure.empty()) return finish({false, DownloadError::Network, a.failure});
    if (a.status < 200 || a.status > 299)
        return finish(
            {false, DownloadError::HttpStatus, "HTTP status " + std::to_string(a.status)});
    net::PartFile file(transfer.storagePath);
    // Commit runs only after a successful write; either failing is reported as a File error.
    if (!file.write(a.body) || !file.commit())
        return finish({false, DownloadError::File, file.error()});
    finish({true, DownloadError::Network, {}});
}

}  // namespace engine
