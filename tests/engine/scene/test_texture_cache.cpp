// Picture sizes come from the file header: a picture whose decoded pixels would pass the bound
// is refused before anything decodes it, logged once, and drawn as missing.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/scene/TextureCache.h"
#include "support/TempFolder.h"

using engine::TextureCache;

namespace {

void putBigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

// A PNG signature and header chunk claiming `w` x `h` RGBA pixels, with no pixel data: the
// header alone is what a hostile feed would need to send.
std::string pngHeader(std::uint32_t w, std::uint32_t h) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    putBigEndian(png, 13);
    png += "IHDR";
    putBigEndian(png, w);
    putBigEndian(png, h);
    png += std::string("\x08\x06\x00\x00\x00", 5);
    putBigEndian(png, 0);  // the checksum is not what is tested here
    return png;
}

struct SizeCase {
    std::uint32_t width, height;
    bool accepted;
};

class PictureBound : public ::testing::TestWithParam<SizeCase> {
  protected:
    void SetUp() override { TextureCache::instance().removeAllTextures(); }
    void TearDown() override { TextureCache::instance().removeAllTextures(); }
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string p = dir_.file(name);
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    test::TempFolder dir_{"bk-texture"};
};

TEST_P(PictureBound, SizesOverTheBoundAreRefusedWithOneLineNamingTheFile) {
    const SizeCase c = GetParam();
    const std::string name =
        "pic" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
    const std::string path = write(name, pngHeader(c.width, c.height));

    engine::LogCapture log;
    auto tex = TextureCache::instance().get(path);
    auto again = TextureCache::instance().get(path);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex, again);
    if (c.accepted) {
        EXPECT_EQ(tex->path, path);
        EXPECT_EQ(tex->size.width, static_cast<float>(c.width));
        EXPECT_EQ(tex->size.height, static_cast<float>(c.height));
        EXPECT_TRUE(log.lines().empty());
    } else {
        // Empty path and size: the drawing backends draw such a texture as a missing picture.
        EXPECT_TRUE(tex->path.empty());
        EXPECT_EQ(tex->size.width, 0.f);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(name), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(std::to_string(c.width) + " x " + std::to_string(c.height)),
                  std::string::npos)
            << log.lines()[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PictureBound,
                         ::testing::Values(SizeCase{1, 1, true}, SizeCase{960, 640, true},
                                           SizeCase{4096, 4096, true}, SizeCase{8192, 2048, true},
                                           SizeCase{4097, 4096, false}, SizeCase{8193, 16, false},
                                           SizeCase{16, 8193, false}, SizeCase{16000, 16000, false},
                                           SizeCase{16777216, 1, false}));

}  // namespace
