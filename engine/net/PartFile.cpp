#include "engine/net/PartFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>

namespace engine::net {
namespace {
// Its own generator: the game's std::rand sequence must not move because a file was fetched.
// Never destroyed, as a worker may still be starting a download while the process exits.
std::string uniqueSuffix() {
    static auto* mutex = new std::mutex;
    static auto* generator = new std::mt19937_64(std::random_device{}());
    static std::atomic<unsigned> counter{0};
    std::uint64_t value;
    {
        std::lock_guard lock(*mutex);
        value = (*generator)();
    }
    char text[48];
    std::snprintf(text, sizeof text, ".part-%012llx%04x",
                  static_cast<unsigned long long>(value & 0xffffffffffffULL),
                  counter.fetch_add(1) & 0xffffu);
    return text;
}
}  // namespace

PartFile::PartFile(std::string target) : target_(std::move(target)) {
    if (target_.empty()) {
        error_ = "empty storage path";
        return;
    }
    temp_ = target_ + uniqueSuffix();
    // "x": never reuse a file someone else has just created under the same name.
    file_ = std::fopen(temp_.c_str(), "wbx");
    if (!file_) error_ = "cannot create " + temp_ + ": " + std::strerror(errno);
}

PartFile::~PartFile() {
    if (file_) std::fclose(file_);
    if (!committed_ && !temp_.empty()) {
        std::error_code ec;
        std::filesystem::remove(temp_, ec);
    }
}

bool PartFile::write(const char* data, std::size_t size) {
    if (!file_) return false;
    if (size != 0 && std::fwrite(data, 1, size, file_) != size) {
        error_ = "cannot write " + temp_ + ": " + std::strerror(errno);
        return false;
    }
    written_ += size;
    return true;
}

bool PartFile::commit() {
    if (!file_) return false;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed) {
        error_ = "cannot finish " + temp_ + ": " + std::strerror(errno);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp_, target_, ec);
    if (ec) {
        error_ = "cannot move " + temp_ + " to " + target_ + ": " + ec.message();
        return false;
    }
    committed_ = true;
    return true;
}

}  // namespace engine::net
