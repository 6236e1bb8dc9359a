// Where the design area sits in a backend's output (a window, a page's canvas): fitted whole
// with its shape kept, centred, the rest a border; or stretched to the whole output. Plain
// arithmetic, shared by every backend that draws.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Geometry.h"

namespace engine {

struct Viewport {
    // The shown design area in output pixels (origin top left).
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    Size design;

    // The design area in an output of `outputWidth` x `outputHeight` pixels; `stretch` fills
    // the whole output whatever its shape. The kept shape lands on whole pixels, so its
    // edges are sharp and the borders on both sides differ by a pixel at most.
    static Viewport fit(Size design, float outputWidth, float outputHeight, bool stretch = false) {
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

    // Design coordinates to output pixels: the other way round, y flipped.
    AffineTransform toOutput() const {
        const float sx = design.width > 0.f ? width / design.width : 1.f;
        const float sy = design.height > 0.f ? height / design.height : 1.f;
        return {sx, 0.f, 0.f, -sy, x, y + height};
    }
};

}  // namespace engine
