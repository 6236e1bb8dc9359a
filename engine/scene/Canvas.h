// What a backend draws into. Nodes describe themselves in their own space; `world` maps that
// space to design coordinates. Headless runs draw nothing and have no canvas.
#pragma once

#include <string>

#include "engine/core/Geometry.h"

namespace engine {

struct Texture;

class Canvas {
  public:
    virtual ~Canvas() = default;
    // `local` is the quad in node space, `uv` the part of the image in 0..1 (v down).
    // A null or missing texture is drawn as a labelled box so missing art stays visible.
    virtual void drawImage(const Texture* texture, const std::string& name,
                           const AffineTransform& world, const Rect& local, const Rect& uv,
                           Color3B color, float opacity) = 0;
    virtual void drawRect(const AffineTransform& world, const Rect& local, Color3B color,
                          float opacity) = 0;
};

}  // namespace engine
