// The one picture reader of every backend: the file's first bytes say whether it is a PNG or a
// JPEG (nothing else is read), its header gives the size, checked against the bounds, and the
// same reader decodes those very bytes with a memory budget that follows from that size. A
// downloaded file of a few bytes can claim gigabytes; it is refused before anything is kept.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

struct PictureCheck {
    enum class Verdict { Ok, Unreadable, NotAPicture, TooLarge, FileTooLarge, Undecodable };
    Verdict verdict = Verdict::Unreadable;
    int width = 0, height = 0;
    int channels = 0;    // in the file: 1 or 2 grey (with alpha), 3 RGB, 4 RGBA
    std::string detail;  // the reader's reason, when it gave one

    bool ok() const { return verdict == Verdict::Ok; }
    // What is wrong, as the rest of a sentence that begins with the file's name.
    std::string describe() const;
};

struct DecodedPicture {
    PictureCheck check;
    // width × height pixels of 4 bytes (R, G, B, A), rows top first; null when refused.
    std::unique_ptr<unsigned char, void (*)(void*)> rgba{nullptr, nullptr};
};

constexpr int kMaxPictureSide = 8192;                     // pixels, either side
constexpr long long kMaxPicturePixels = 4096LL * 4096LL;  // 64 MiB as RGBA
constexpr long long kMaxPictureFileBytes = 64LL << 20;

// Reads the first bytes and the header only.
PictureCheck measurePicture(const std::string& path);
// Measures, then decodes the same open file. Safe on any thread.
DecodedPicture decodePicture(const std::string& path);

// What one decode may allocate at most: the pixels, the reader's work buffers and the file's
// compressed data. A picture whose data unpacks to more is refused.
std::size_t decodeBudget(int width, int height, long long fileBytes);

}  // namespace engine
