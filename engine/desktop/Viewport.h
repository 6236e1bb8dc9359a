// Where the design area sits in the window: fitted whole with its shape kept, centred, the
// rest a border; or stretched to the whole window. Plain arithmetic, free of SDL.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Geometry.h"

namespace engine::desktop {

struct Viewport {
    // The shown design area in output pixels (origin top left).
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    Size design;

    // The design area in an output of `outputWidth` x `outputHeight` pixels; `stretch` fills
    // the whole output whatever its shape. The kept shape lands on whole pixels, so its
    // edges are sharp and the borders on both sides differ by a pixel at most.
    static Viewport fit(Size design, float outputWidth, float outputHeight, bool stretch) {
        Viewport v;
        v.design = design;
        if (stretch || design.width <= 0.f || design.height <= 0.f) {
            v.width = outputWidth;
            v.height = outputHeight;
            return v;
        }
        const float scale = std::min(outputWidth / design.width, outputHeight / design.height);
        v.width = std::round(design.width * scale);
        v.height = std::round(design.height * scale);
        v.x = std::floor((outputWidth - v.width) / 2.f);
        v.y = std::floor((outputHeight - v.height) / 2.f);
        return v;
    }

    bool contains(Vec2 pixel) const {
        return pixel.x >= x && pixel.x < x + width && pixel.y >= y && pixel.y < y + height;
    }

    // Output pixels to design coordinates (origin bottom left). Points in the border map
    // beyond the design area's edges.
    Vec2 toDesign(Vec2 pixel) const {
        const float sx = width > 0.f ? design.width / width : 1.f;
        const float sy = height > 0.f ? design.height / height : 1.f;
        return {(pixel.x - x) * sx, design.height - (pixel.y - y) * sy};
    }
};

// The window's first size: the largest of the design's shape that fits `usable` (the
// screen's usable area) and is no larger than `largest`, never below `smallest`.
inline Size firstWindowSize(Size design, Size usable, Size largest, Size smallest) {
    if (design.width <= 0.f || design.height <= 0.f) return largest;
    const float ratio = design.width / design.height;
    float w = largest.width, h = largest.height;
    if (usable.width > 0.f && usable.height > 0.f) {
        w = std::min(w, usable.width);
        h = std::min(h, usable.height);
    }
    if (w / h > ratio)
        w = h * ratio;
    else
        h = w / ratio;
    w = std::max(std::floor(w), smallest.width);
    h = std::max(std::floor(h), smallest.height);
    return {w, h};
}

}  // namespace engine::desktop
