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
            tex->size = {static_cast<float>(w), static_cast<float>(h)};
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
