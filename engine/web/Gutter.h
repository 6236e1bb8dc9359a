// A picture placed in a shared texture carries a border of its own edge pixels: filtering at
// its edges reads its own colours, never a neighbour's. Made on the page's main thread for a
// picture decoded at its first draw, and in the decoding workers for one decoded ahead.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine::web {

constexpr int kGutter = 1;

// The picture (w × h RGBA) with each edge pixel repeated kGutter times around it.
inline std::vector<unsigned char> withGutter(const unsigned char* rgba, int w, int h) {
    const int gw = w + 2 * kGutter, gh = h + 2 * kGutter;
    std::vector<unsigned char> out(static_cast<std::size_t>(gw) * gh * 4);
    for (int y = 0; y < gh; ++y) {
        const int sy = std::clamp(y - kGutter, 0, h - 1);
        for (int x = 0; x < gw; ++x) {
            const int sx = std::clamp(x - kGutter, 0, w - 1);
            std::copy_n(rgba + (static_cast<std::size_t>(sy) * w + sx) * 4, 4,
                        out.data() + (static_cast<std::size_t>(y) * gw + x) * 4);
        }
    }
    return out;
}

// Whether any pixel shows: a picture with none is never drawn.
inline bool anyPixelShows(const unsigned char* rgba, int w, int h) {
    for (long long i = 3; i < 4LL * w * h; i += 4)
        if (rgba[i] != 0) return true;
    return false;
}

}  // namespace engine::web
