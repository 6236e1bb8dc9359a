#include "engine/scene/PictureFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

// Every allocation of the reader goes through a budget kept per thread, so one decode can be
// stopped when its data unpacks to more than its size allows.
namespace {

thread_local bool tCounting = false;
thread_local std::size_t tBudget = 0;
thread_local std::size_t tLive = 0;
thread_local bool tOver = false;

// Each block carries its size in front, so a free knows what it gives back.
constexpr std::size_t kHeader = alignof(std::max_align_t);

bool fits(std::size_t more) {
    if (!tCounting) return true;
    if (more <= tBudget - tLive) return true;
    tOver = true;
    return false;
}

void* budgetMalloc(std::size_t n) {
    if (!fits(n) || n > std::numeric_limits<std::size_t>::max() - kHeader) return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(n + kHeader));
    if (!block) return nullptr;
    std::memcpy(block, &n, sizeof n);
    if (tCounting) tLive += n;
    return block + kHeader;
}

void budgetFree(void* p) {
    if (!p) return;
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    std::size_t n;
    std::memcpy(&n, block, sizeof n);
    // Pixels a decode handed out may be freed later on any thread, outside any count.
    if (tCounting) tLive -= n <= tLive ? n : tLive;
    std::free(block);
}

void* budgetRealloc(void* p, std::size_t n) {
    if (!p) return budgetMalloc(n);
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    std::size_t old;
    std::memcpy(&old, block, sizeof old);
    if ((n > old && !fits(n - old)) || n > std::numeric_limits<std::size_t>::max() - kHeader)
        return nullptr;
    auto* grown = static_cast<unsigned char*>(std::realloc(block, n + kHeader));
    if (!grown) return nullptr;
    std::memcpy(grown, &n, sizeof n);
    if (tCounting) tLive = tLive - (old <= tLive ? old : tLive) + n;
    return grown + kHeader;
}

}  // namespace

// The one translation unit that compiles the reader, for the two formats the game uses.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_MALLOC(n) budgetMalloc(n)
#define STBI_REALLOC(p, n) budgetRealloc(p, n)
#define STBI_FREE(p) budgetFree(p)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

using Verdict = PictureCheck::Verdict;

// Counts the reader's allocations on this thread for as long as it lives.
class Budget {
  public:
    explicit Budget(std::size_t bytes) {
        tCounting = true;
        tBudget = bytes;
        tLive = 0;
        tOver = false;
    }
    ~Budget() { tCounting = false; }
    Budget(const Budget&) = delete;
    Budget& operator=(const Budget&) = delete;
    bool over() const { return tOver; }
};

// Header reads allocate next to nothing; this is their whole allowance.
constexpr std::size_t kHeaderBudget = 1u << 20;

struct File {
    std::FILE* f = nullptr;
    ~File() {
        if (f) std::fclose(f);
    }
};

bool startsWith(const unsigned char* bytes, std::size_t n, const char* magic, std::size_t len) {
    return n >= len && std::memcmp(bytes, magic, len) == 0;
}

// Opens without blocking (a FIFO in the pack must not hang the game) and checks the file's kind,
// size and first bytes, then its header; on success the file is back at its start.
PictureCheck open(const std::string& path, File& file, long long& bytes) {
    PictureCheck c;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        c.detail = std::strerror(errno);
        return c;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        c.verdict = Verdict::NotAPicture;
        c.detail = "not a regular file";
        return c;
    }
    bytes = st.st_size;
    if (bytes > kMaxPictureFileBytes) {
        ::close(fd);
        c.verdict = Verdict::FileTooLarge;
        return c;
    }
    file.f = fdopen(fd, "rb");
    if (!file.f) {
        c.detail = std::strerror(errno);
        ::close(fd);
        return c;
    }
    unsigned char first[8] = {};
    const std::size_t got = std::fread(first, 1, sizeof first, file.f);
    if (!startsWith(first, got, "\x89PNG\r\n\x1a\n", 8) &&
        !startsWith(first, got, "\xff\xd8\xff", 3)) {
        c.verdict = Verdict::NotAPicture;
        return c;
    }
    std::rewind(file.f);
    Budget budget(kHeaderBudget);
    if (!stbi_info_from_file(file.f, &c.width, &c.height, &c.channels)) {
        c.detail = stbi_failure_reason() ? stbi_failure_reason() : "";
        return c;
    }
    std::rewind(file.f);
    if (c.width <= 0 || c.height <= 0 || c.width > kMaxPictureSide || c.height > kMaxPictureSide ||
        static_cast<long long>(c.width) * c.height > kMaxPicturePixels) {
        c.verdict = Verdict::TooLarge;
        return c;
    }
    c.verdict = Verdict::Ok;
    return c;
}

}  // namespace

std::string PictureCheck::describe() const {
    char text[200];
    switch (verdict) {
        case Verdict::Ok:
            return "is a picture";
        case Verdict::Unreadable:
            std::snprintf(text, sizeof text, "is not a readable image: %s", detail.c_str());
            return text;
        case Verdict::NotAPicture:
            return detail.empty() ? "is not a PNG or JPEG picture" : "is " + detail;
        case Verdict::TooLarge:
            std::snprintf(text, sizeof text,
                          "is %d x %d pixels, over the limit of %d a side and %lld in all", width,
                          height, kMaxPictureSide, kMaxPicturePixels);
            return text;
        case Verdict::FileTooLarge:
            std::snprintf(text, sizeof text, "is over the limit of %lld bytes for a picture",
                          kMaxPictureFileBytes);
            return text;
        case Verdict::Undecodable:
            std::snprintf(text, sizeof text, "cannot be decoded as %d x %d pixels: %s", width,
                          height, detail.c_str());
            return text;
    }
    return "";
}

std::size_t decodeBudget(int width, int height, long long fileBytes) {
    // Blocks of 16 pixels (JPEG's largest unit) a side; the worst case is a 16-bit interlaced
    // PNG: its unpacked data, the picture it makes and the passes, 8 bytes a pixel each.
    const auto pad = [](int v) { return (static_cast<std::size_t>(v) + 15) / 16 * 16; };
    return 24 * pad(width) * pad(height) + 2 * static_cast<std::size_t>(fileBytes) + (4u << 20);
}

PictureCheck measurePicture(const std::string& path) {
    File file;
    long long bytes = 0;
    return open(path, file, bytes);
}

DecodedPicture decodePicture(const std::string& path) {
    DecodedPicture out;
    File file;
    long long bytes = 0;
    out.check = open(path, file, bytes);
    if (!out.check.ok()) return out;
    int w = 0, h = 0, comp = 0;
    stbi_uc* pixels = nullptr;
    bool over = false;
    {
        Budget budget(decodeBudget(out.check.width, out.check.height, bytes));
        pixels = stbi_load_from_file(file.f, &w, &h, &comp, 4);
        over = budget.over();
    }
    if (pixels && (w != out.check.width || h != out.check.height)) {
        stbi_image_free(pixels);
        pixels = nullptr;
        out.check.detail = "its size changed while it was read";
    } else if (!pixels) {
        out.check.detail = over ? "its data unpacks to more than that"
                                : (stbi_failure_reason() ? stbi_failure_reason() : "");
    }
    if (!pixels) {
        out.check.verdict = Verdict::Undecodable;
        return out;
    }
    out.rgba = {pixels, stbi_image_free};
    return out;
}

}  // namespace engine
