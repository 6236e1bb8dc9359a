// A picture file (a screenshot, the camera's picture) read back as 8-bit RGB through the
// engine's own reader, so tests look at what was written pixel by pixel.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/PictureFile.h"

namespace test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    auto operator<=>(const Rgb&) const = default;
};

struct RgbPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // width × height × 3 bytes, rows top first

    bool loaded() const { return !rgb.empty(); }
    const std::uint8_t* pixel(int x, int y) const {  // y from the top
        return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    }
    Rgb at(int x, int y) const {
        const std::uint8_t* p = pixel(x, y);
        return {p[0], p[1], p[2]};
    }
};

// 0 × 0 and no pixels when the file is missing or is no picture the engine reads; any alpha
// is dropped, grey is spread over the three channels.
inline RgbPicture readRgbPicture(const std::string& path) {
    RgbPicture p;
    const engine::DecodedPicture decoded = engine::decodePicture(path);
    if (!decoded.rgba) return p;
    p.width = decoded.check.width;
    p.height = decoded.check.height;
    const std::size_t pixels = static_cast<std::size_t>(p.width) * p.height;
    p.rgb.resize(pixels * 3);
    const unsigned char* from = decoded.rgba.get();
    for (std::size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c) p.rgb[i * 3 + c] = from[i * 4 + c];
    return p;
}

}  // namespace test
