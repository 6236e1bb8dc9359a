#include "engine/scene/TextureCache.h"

#include <stb_image.h>

#include <unordered_set>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

std::shared_ptr<Texture> TextureCache::get(std::string_view name) {
    std::string key(name);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;

    auto tex = std::make_shared<Texture>();
    tex->name = key;
    tex->path = FileUtils::instance().fullPath(name);
    static std::unordered_set<std::string> reported;
    if (tex->path.empty()) {
        if (reported.insert(key).second)
            log("IMAGE: [%s] not found in the asset folders", key.c_str());
    } else {
        int w = 0, h = 0, comp = 0;
        if (stbi_info(tex->path.c_str(), &w, &h, &comp)) {
            if (w <= kMaxSide && h <= kMaxSide && static_cast<long long>(w) * h <= kMaxPixels) {
                tex->size = {static_cast<float>(w), static_cast<float>(h)};
            } else {
                // Left without a path, it is drawn as missing and never decoded.
                if (reported.insert(key).second)
                    log("IMAGE: [%s] is %d x %d pixels, over the limit of %d a side and %lld in "
                        "all: drawn as missing",
                        tex->path.c_str(), w, h, kMaxSide, kMaxPixels);
                tex->path.clear();
            }
        } else if (reported.insert(key).second) {
            log("IMAGE: [%s] is not a readable image: %s", tex->path.c_str(),
                stbi_failure_reason());
        }
    }
    textures_.emplace(std::move(key), tex);
    return tex;
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

}  // namespace engine
