// Images known to the run: resolved path, pixel size, and the backend's GPU copy (if any).
// Sizes are read from the file header, so headless runs lay out like the desktop.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Geometry.h"

namespace engine {

struct Texture {
    std::string name;           // as asked for
    std::string path;           // resolved; empty when the file is missing
    Size size;                  // pixels; zero when missing or unreadable
    std::shared_ptr<void> gpu;  // filled lazily by a drawing backend
    // Every pixel has alpha 0 (a see-through cover): found when a backend decodes the
    // pixels, and from then on never drawn.
    bool fullyTransparent = false;
};

class TextureCache {
  public:
    static TextureCache& instance();

    // The texture for an asset name; a missing or unreadable file gives a texture with empty
    // path and zero size, logged once per name. So does a picture whose decoded size would pass
    // the bounds below: a downloaded file of a few kilobytes can claim gigabytes of pixels.
    std::shared_ptr<Texture> get(std::string_view name);

    static constexpr int kMaxSide = 8192;                     // pixels, either side
    static constexpr long long kMaxPixels = 4096LL * 4096LL;  // 64 MiB as RGBA
    void removeAllTextures();
    std::size_t size() const { return textures_.size(); }

  private:
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace engine
