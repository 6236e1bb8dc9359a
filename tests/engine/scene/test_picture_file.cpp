// The one picture reader: only PNG and JPEG by their first bytes, sizes from the header within
// the bounds, and a decode that stops when the data unpacks to more than the size allows.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/core/Log.h"
#include "engine/scene/PictureFile.h"
#include "engine/scene/TextureCache.h"
#include "support/HostilePictures.h"
#include "support/TempFolder.h"

using engine::PictureCheck;
using Verdict = engine::PictureCheck::Verdict;

namespace {

// The result is the 8-byte signature plus one IHDR chunk with 13 bytes of data: width, height,
// then 8 bits per sample, colour type 6 (RGBA) and three zeros. No pixel data follows, so a size
// can be read from it but there is nothing to decode. The lengths passed to std::string matter,
// because the zero bytes would otherwise cut the literal short.
std::string pngHeaderClaiming(std::uint32_t w, std::uint32_t h) {
    std::string header;
    test::putBig32(header, w);
    test::putBig32(header, h);
    header += std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + test::pngChunk("IHDR", header);
}

// Matches the callback that stb_image_write expects, with the output string passed through
// `context`. It has to append and not assign, because the encoder may hand over its output in
// several pieces.
void appendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

// The last argument is the row stride in bytes. Rows are packed without padding, so a 3 x 2 RGBA
// picture has a stride of 12 and needs 24 bytes in `pixels`.
std::string encodePng(int w, int h, int comp, const std::vector<unsigned char>& pixels) {
    std::string out;
    stbi_write_png_to_func(appendBytes, &out, w, h, comp, pixels.data(), w * comp);
    return out;
}

// Takes three bytes per pixel and encodes at quality 95. JPEG still changes the values a little,
// so pixels that went through here can only be compared within a tolerance.
std::string encodeJpeg(int w, int h, const std::vector<unsigned char>& rgb) {
    std::string out;
    stbi_write_jpg_to_func(appendBytes, &out, w, h, 3, rgb.data(), 95);
    return out;
}

// The texture cache is a single instance shared by the whole test process. It is emptied before
// and after each test, so that no lookup is answered by what another test left there.
class PictureFileTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::TextureCache::instance().removeAllTextures(); }
    void TearDown() override { engine::TextureCache::instance().removeAllTextures(); }
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string p = dir_.file(name);
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file before its path is handed to a reader.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    test::TempFolder dir_{"bk-picture"};
};

// `name` serves three times: as the file's name, as the text the log line must contain and, up to
// its dot, as the test's name. `bytes` is a std::string because some contents hold zero bytes.
// `says` is a fragment of the expected message, not all of it.
struct RefusedCase {
    const char* name;
    std::string bytes;
    Verdict verdict;
    const char* says;
};

class RefusedPicture : public PictureFileTest, public ::testing::WithParamInterface<RefusedCase> {};

// Each is refused by the measure, by the decode and by the texture cache, which logs one line
// naming the file and draws it as missing.
TEST_P(RefusedPicture, IsRefusedByEveryReaderWithOneLineNamingTheFile) {
    const RefusedCase& c = GetParam();
    const std::string path = write(c.name, c.bytes);

    const PictureCheck measured = engine::measurePicture(path);
    EXPECT_EQ(measured.verdict, c.verdict) << measured.describe();
    // Decoding has to reach the same verdict without a measure done first by its caller, and a
    // refusal leaves no pixel buffer behind.
    const engine::DecodedPicture decoded = engine::decodePicture(path);
    EXPECT_EQ(decoded.check.verdict, c.verdict);
    EXPECT_EQ(decoded.rgba, nullptr);

    // The capture begins after the two direct calls, so the one line counted below belongs to the
    // cache's lookup alone.
    engine::LogCapture log;
    auto tex = engine::TextureCache::instance().get(path);
    EXPECT_TRUE(tex->path.empty());
    EXPECT_EQ(tex->size.width, 0.f);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(c.name), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(c.says), std::string::npos) << log.lines()[0];
}

// The cases follow the order in which a file can fail. Wrong or absent first bytes give
// NotAPicture even under a .png name, a right signature with nothing after it gives Unreadable,
// and a complete header gives TooLarge: 16384 x 16384 is 268,435,456 pixels, or 1 GiB as RGBA.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedPicture,
    ::testing::Values(
        // Both read as 1 x 1 by a reader that knows the format; their pixels are far larger.
        RefusedCase{"frame.gif", test::gifWithLargeFrame(16384, 16384), Verdict::NotAPicture,
                    "is not a PNG or JPEG picture"},
        RefusedCase{"cursor.png", test::tgaAndCursor(16384, 32768), Verdict::NotAPicture,
                    "is not a PNG or JPEG picture"},
        RefusedCase{"bitmap.png", std::string("BM\x36\x00\x00\x00", 6) + std::string(60, '\0'),
                    Verdict::NotAPicture, "is not a PNG or JPEG picture"},
        RefusedCase{"empty.png", "", Verdict::NotAPicture, "is not a PNG or JPEG picture"},
        RefusedCase{"signature.png", std::string("\x89PNG\r\n\x1a\n", 8), Verdict::Unreadable,
                    "is not a readable image"},
        RefusedCase{"jpegstart.jpg", std::string("\xff\xd8\xff\xe0", 4), Verdict::Unreadable,
                    "is not a readable image"},
        RefusedCase{"huge.png", pngHeaderClaiming(16384, 16384), Verdict::TooLarge,
                    "16384 x 16384 pixels, over the limit"}),
    [](const auto& info) {
        // GoogleTest does not accept a dot in a test name, so "frame.gif" becomes "frame". The
        // parts before the dot must therefore differ between cases.
        std::string n = info.param.name;
        return n.substr(0, n.find('.'));
    });

TEST_F(PictureFileTest, PngAndJpegDecodeToTheirPixelsAsRgba) {
    // Three by two, every pixel its own colour and alpha.
    std::vector<unsigned char> rgba;
    // Red runs from 0 to 200 and alpha from 255 down to 5, so both stay within a byte and no two
    // pixels are alike. A swapped row, column or channel would show in the comparison.
    for (int i = 0; i < 6; ++i)
        rgba.insert(rgba.end(), {static_cast<unsigned char>(40 * i), 200, 7,
                                 static_cast<unsigned char>(255 - 50 * i)});
    const auto png = engine::decodePicture(write("six.png", encodePng(3, 2, 4, rgba)));
    ASSERT_TRUE(png.rgba) << png.check.describe();
    EXPECT_EQ(png.check.width, 3);
    EXPECT_EQ(png.check.height, 2);
    EXPECT_EQ(png.check.channels, 4);
    // PNG is lossless, so all 24 bytes must come back exactly. That includes the colours of nearly
    // transparent pixels, which would differ if the decoder multiplied them by alpha.
    EXPECT_EQ(std::vector<unsigned char>(png.rgba.get(), png.rgba.get() + rgba.size()), rgba);

    const std::vector<unsigned char> grey{0, 255, 128, 64};
    const auto greyPng = engine::decodePicture(write("grey.png", encodePng(2, 2, 1, grey)));
    ASSERT_TRUE(greyPng.rgba);
    // `channels` tells what the file holds, while the buffer has four bytes per pixel whatever the
    // file held. That is why the loop below steps by 4 over a one-channel picture.
    EXPECT_EQ(greyPng.check.channels, 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(greyPng.rgba.get()[i * 4], grey[i]);
        EXPECT_EQ(greyPng.rgba.get()[i * 4 + 3], 255);  // no alpha in the file: solid
    }

    std::vector<unsigned char> rgb;
    // A single flat colour keeps the JPEG loss small enough for the tolerance of 4 per channel
    // used below.
    for (int i = 0; i < 16 * 8; ++i) rgb.insert(rgb.end(), {30, 120, 220});
    const auto jpeg = engine::decodePicture(write("blue.jpg", encodeJpeg(16, 8, rgb)));
    ASSERT_TRUE(jpeg.rgba) << jpeg.check.describe();
    EXPECT_EQ(jpeg.check.width, 16);
    EXPECT_EQ(jpeg.check.height, 8);
    EXPECT_EQ(jpeg.check.channels, 3);
    for (int i = 0; i < 16 * 8; ++i) {
        EXPECT_NEAR(jpeg.rgba.get()[i * 4], 30, 4);
        EXPECT_NEAR(jpeg.rgba.get()[i * 4 + 1], 120, 4);
        EXPECT_NEAR(jpeg.rgba.get()[i * 4 + 2], 220, 4);
        EXPECT_EQ(jpeg.rgba.get()[i * 4 + 3], 255);
    }
}

TEST_F(PictureFileTest, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
    const std::string fifo = dir_.file("pipe.png");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // no writer: a blocking open would never return
    const std::string folder = dir_.file("folder.png");
    std::filesystem::create_directory(folder);
    // The device is here because it has no end: a reader that went on until the end of the file
    // would not return. The .png names of the pipe and the folder must not help them either.
    for (const std::string& path : {fifo, folder, std::string("/dev/zero")}) {
        const PictureCheck c = engine::measurePicture(path);
        EXPECT_EQ(c.verdict, Verdict::NotAPicture) << path;
        EXPECT_NE(c.describe().find("not a regular file"), std::string::npos) << c.describe();
        EXPECT_EQ(engine::decodePicture(path).rgba, nullptr) << path;
    }
    EXPECT_EQ(engine::measurePicture(dir_.file("absent.png")).verdict, Verdict::Unreadable);
}

TEST_F(PictureFileTest, AFileOverTheByteLimitIsRefusedUnread) {
    // The header claims a harmless 2 x 2, so the refusal can only come from the file's length,
    // which is set to one byte past the limit.
    const std::string path = write("long.png", pngHeaderClaiming(2, 2));
    // Sparse: the length is there without the disk space.
    std::filesystem::resize_file(path, engine::kMaxPictureFileBytes + 1);
    const PictureCheck c = engine::measurePicture(path);
    EXPECT_EQ(c.verdict, Verdict::FileTooLarge);
    EXPECT_NE(c.describe().find(std::to_string(engine::kMaxPictureFileBytes)), std::string::npos);
}

// The peak resident memory of a child process that decodes `path`, in kilobytes.
long peakKilobytesDecoding(const std::string& path, bool& decoded) {
    // Peak memory is a high-water mark that does not fall again within a process, so each decode
    // gets a child of its own. The child leaves through _exit, which skips the exit handlers and
    // the buffered output it copied from the test process.
    const pid_t child = fork();
    if (child == 0) {
        const auto picture = engine::decodePicture(path);
        _exit(picture.rgba ? 0 : 1);
    }
    int status = 0;
    struct rusage usage {};
    // wait4 reports the usage of this one child, where a total over all children would mix the
    // tiny decode with the large one. A child that crashed does not pass WIFEXITED and so counts
    // as not decoded.
    wait4(child, &status, 0, &usage);
    decoded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return usage.ru_maxrss;
}

TEST_F(PictureFileTest, PixelDataThatUnpacksPastItsSizeIsRefusedWithinABoundedPeak) {
    // A 1 x 1 header whose data unpacks to 256 MiB, from under 2 MB of file.
    constexpr std::uint64_t kUnpacked = 256ull << 20;
    const std::string bomb = write("bomb.png", test::pngBomb(kUnpacked));
    ASSERT_LT(std::filesystem::file_size(bomb), 2u << 20);
    const std::string tiny =
        write("tiny.png", encodePng(1, 1, 4, std::vector<unsigned char>{1, 2, 3, 4}));

    // Measuring looks at the header only and accepts the file, so it is the decode that has to
    // notice the excess while unpacking.
    const PictureCheck measured = engine::measurePicture(bomb);
    ASSERT_TRUE(measured.ok()) << "its header is a plain 1 x 1 picture";
    const auto picture = engine::decodePicture(bomb);
    EXPECT_EQ(picture.rgba, nullptr);
    EXPECT_EQ(picture.check.verdict, Verdict::Undecodable);
    EXPECT_NE(picture.check.describe().find("unpacks to more"), std::string::npos)
        << picture.check.describe();

    // Both flags start at the opposite of what is expected, so a result that was not filled in
    // fails the test.
    bool tinyDecoded = false, bombDecoded = true;
    // The tiny picture gives the baseline: a forked child already carries the memory of the test
    // process, and subtracting `base` leaves what the large file added.
    const long base = peakKilobytesDecoding(tiny, tinyDecoded);
    const long peak = peakKilobytesDecoding(bomb, bombDecoded);
    EXPECT_TRUE(tinyDecoded);
    EXPECT_FALSE(bombDecoded);
    // The budget is divided by 1024 to match the kilobytes of ru_maxrss, and uses the same 2 MiB
    // that was asserted as the bound on the file. The check below adds 8 MiB of slack for noise
    // between the two children.
    const long budgetKb = static_cast<long>(engine::decodeBudget(1, 1, 2 << 20) / 1024);
    std::printf("peak of a tiny decode %ld kB, of the bomb's %ld kB (budget %ld kB)\n", base, peak,
                budgetKb);
    EXPECT_LT(peak - base, budgetKb + 8 * 1024) << "the bomb took " << (peak - base) << " kB";
}

}  // namespace
