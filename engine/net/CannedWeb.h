// A pretend network for headless tests: URLs answered from a table, no thread and no socket.
// Results still travel through the main-thread queue, so callers see the real timing shape.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/Downloader.h"
#include "engine/net/HttpClient.h"

namespace engine {

class CannedWeb {
  public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string failure;  // non-empty: no HTTP answer at all, with this message
    };

    // `url` answers with this status and body (for a download, the file's bytes).
    void serve(std::string url, std::string body, int status = 200);
    // `url` fails as if the connection were refused.
    void fail(std::string url, std::string message = "connection refused");

    // An unknown URL fails with "no canned answer".
    Answer answer(const std::string& url) const;

  private:
    std::map<std::string, Answer> answers_;
};

class CannedHttpClient final : public HttpClient {
  public:
    explicit CannedHttpClient(std::shared_ptr<const CannedWeb> web) : web_(std::move(web)) {}

  protected:
    void fetch(Transfer transfer, Finish finish) override;

  private:
    std::shared_ptr<const CannedWeb> web_;
};

// Writes canned bytes through the same part-file path as the real downloader.
class CannedDownloader final : public Downloader {
  public:
    explicit CannedDownloader(std::shared_ptr<const CannedWeb> web) : web_(std::move(web)) {}

  protected:
    void fetch(Transfer transfer, Finish finish) override;

  private:
    std::shared_ptr<const CannedWeb> web_;
};

}  // namespace engine
