// Images known to the run: resolved path, pixel size, and the backend's GPU copy (if any).
// Sizes are read from the file header, so headless runs lay out like the desktop; every
// backend decodes with the same reader (PictureFile.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Geometry.h"
#include "engine/scene/PictureFile.h"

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
    // The context's (engine/core/Context.h).
    static TextureCache& instance();

    // The texture for an asset name; a missing file, or one `measurePicture` refuses (not a PNG
    // or JPEG, unreadable, over the bounds), gives a texture with empty path and zero size,
    // logged once per name.
    std::shared_ptr<Texture> get(std::string_view name);

    static constexpr int kMaxSide = kMaxPictureSide;
    static constexpr long long kMaxPixels = kMaxPicturePixels;
    void removeAllTextures();
    std::size_t size() const { return textures_.size(); }

  private:
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    // Names whose problem was logged: each is said once, however often the cache is emptied.
    std::unordered_set<std::string> reported_;
};

}  // namespace engine
