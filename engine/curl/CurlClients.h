// The network module of the native builds: the HTTP client and the downloader over libcurl.
// A backend installs it into the platform; a build without libcurl keeps the offline stand-ins.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/net/Downloader.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Platform.h"

namespace engine {

// A pool of four worker threads, joined when the client is destroyed (callbacks of transfers
// cut short then are dropped). Sends User-Agent "brightkeep/0.1" and nothing that identifies
// the device; follows up to five redirects, http(s) only.
class CurlHttpClient final : public HttpClient {
  public:
    explicit CurlHttpClient(std::size_t threads = 4);
    ~CurlHttpClient() override;

  protected:
    void fetch(Transfer transfer, Finish finish) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Four worker threads, joined when the downloader is destroyed.
class CurlDownloader final : public Downloader {
  public:
    explicit CurlDownloader(std::size_t threads = 4);
    ~CurlDownloader() override;

  protected:
    void fetch(Transfer transfer, Finish finish) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The client and a downloader factory over libcurl. Neither starts a thread before its first
// request.
void installCurlNetwork(Platform& platform);

}  // namespace engine
