// A real HTTP server on 127.0.0.1 (ephemeral port) for network tests, able to misbehave:
// hang without answering, or cut a body off mid-transfer. Also the main-thread pump the
// tests use to wait for real I/O.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/MainThread.h"

namespace testnet {

class TestServer {
  public:
    TestServer() {
        server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard lock(mutex_);
            lastUserAgent_ = req.get_header_value("User-Agent");
            paths_.push_back(req.path);
            return httplib::Server::HandlerResponse::Unhandled;
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TestServer() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        release_.notify_all();
        server_.stop();
        thread_.join();
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    void serve(const std::string& path, std::string body, int status = 200,
               std::string contentType = "application/octet-stream") {
        server_.Get(path, [body = std::move(body), status, contentType](const httplib::Request& req,
                                                                        httplib::Response& res) {
            res.status = status;
            res.set_content(body, contentType);
        });
    }

    // Reads the request, then holds the connection open without a byte of answer until the
    // server is destroyed.
    void hang(const std::string& path) {
        server_.Get(path, [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            release_.wait(lock, [this] { return released_; });
            res.status = 200;
        });
    }

    // Announces `announced` bytes, sends the first `sent` of `body`, then drops the connection.
    void cut(const std::string& path, std::string body, std::size_t sent) {
        server_.Get(
            path, [body = std::move(body), sent](const httplib::Request&, httplib::Response& res) {
                res.set_content_provider(
                    body.size(), "image/jpeg",
                    [body, sent](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                        if (offset >= sent) return false;
                        sink.write(body.data() + offset, sent - offset);
                        return true;
                    });
            });
    }

    // The User-Agent of the last request (tests check nothing device-specific goes out).
    std::string lastUserAgent() {
        std::lock_guard lock(mutex_);
        return lastUserAgent_;
    }

    // How many requests asked for `path`.
    int requestsFor(const std::string& path) {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& p : paths_) n += p == path;
        return n;
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable release_;
    bool released_ = false;
    std::string lastUserAgent_;
    std::vector<std::string> paths_;
};

// A local port with nothing listening on it: connecting there is refused.
inline std::string refusedUrl(const std::string& path) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + path;
}

inline std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen() & 0xff);
    return s;
}

// How long a test may wait for a transfer that the server never answers: the transfer ends
// by its own limits (the connection, then the stall), and on a loaded machine curl notices
// either a few seconds late. The wait must outlast them all, or the test's clock and the
// transfer's race and the outcome depends on the machine; a transfer's overall limit
// (60 s for requests, 120 s for downloads) still bounds it.
inline std::chrono::milliseconds outlasting(int connectSeconds, int stallSeconds) {
    return std::chrono::seconds(connectSeconds + stallSeconds + 30);
}

// Runs main-thread tasks until `done` holds or the wall-clock limit passes (real I/O, not
// game time). Returns whether `done` held.
inline bool pumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        engine::runMainThreadTasks();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The whole file, as bytes.
inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The names of the files in a folder.
inline std::set<std::string> filesIn(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

}  // namespace testnet
