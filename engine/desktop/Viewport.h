// The window's size for the design area (engine/director/Viewport.h fits the area in it).
// Plain arithmetic, free of SDL.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Geometry.h"
#include "engine/director/Viewport.h"

namespace engine::desktop {

// The shared fit, under the name the window's code has always used.
using engine::Viewport;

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
