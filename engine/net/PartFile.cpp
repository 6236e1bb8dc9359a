/*
 * Writes a download into a uniquely named temporary file next to its target and renames it over
 * the target on commit. The constructor opens the file, write appends and counts bytes, and commit
 * closes before renaming; a failing step leaves its message in error_. Unless commit succeeded,
 * the destructor deletes the temporary file. removeLeftovers finds files that no destructor got to
 * by the shape of the name, so isPartName and uniqueSuffix must change together.
 */
#include "engine/net/PartFile.h"

#include <atomic>
#include <cctype>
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
        // The generator is shared by the threads that create files and is not thread-safe itself,
        // so the draw is locked.
        std::lock_guard lock(*mutex);
        value = (*generator)();
    }
    char text[48];
    // Twelve digits from the low 48 random bits and four from the counter give the sixteen that
    // kSuffixDigits expects.
    std::snprintf(text, sizeof text, ".part-%012llx%04x",
                  static_cast<unsigned long long>(value & 0xffffffffffffULL),
                  counter.fetch_add(1) & 0xffffu);
    return text;
}
constexpr std::string_view kMarker = ".part-";
constexpr std::size_t kSuffixDigits = 16;

bool isPartName(std::string_view name) {
    // The extra 1 demands a target name before the suffix: 6 + 16 + 1 = 23 characters at least, so
    // a bare suffix of 22 is not matched.
    if (name.size() < kMarker.size() + kSuffixDigits + 1) return false;
    const std::string_view suffix = name.substr(name.size() - kSuffixDigits - kMarker.size());
    if (suffix.substr(0, kMarker.size()) != kMarker) return false;
    // Only lower-case hex passes, as that is what %llx and %x print.
    for (char c : suffix.substr(kMarker.size()))
        if (!std::isxdigit(static_cast<unsigned char>(c)) ||
            std::isupper(static_cast<unsigned char>(c)))
            return false;
    return true;
}
}  // namespace

std::size_t PartFile::removeLeftovers(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::size_t removed = 0;
    // A folder that cannot be opened gives 0; an error while stepping ends the scan with the count
    // so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!isPartName(it->path().filename().string())) continue;
        // A separate error code, so that one file that cannot be examined or removed does not end
        // the loop through ec.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        if (fs::remove(it->path(), typeError)) ++removed;
    }
    return removed;
}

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
    // An empty write succeeds without touching data. After a false return the caller must not go
    // on to commit(), which checks only the close and the rename.
    if (size != 0 && std::fwrite(data, 1, size, file_) != size) {
        error_ = "cannot write " + temp_ + ": " + std::strerror(errno);
        return false;
    }
    written_ += size;
    return true;
}

bool PartFile::commit() {
    if (!file_) return false;
    // fclose writes out what is still buffered, so a full disk may show up only here. The pointer
    // is cleared even on failure because the stream is gone either way, and the destructor must
    // not close it again.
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
