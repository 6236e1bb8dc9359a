/*
 * Turns asset names into shared texture records, resolving the path and measuring the file once,
 * then answering from the map until it is emptied.
 */
#include "engine/scene/TextureCache.h"

#include "engine/assets/FileUtils.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/scene/PictureFile.h"

namespace engine {

TextureCache& TextureCache::instance() {
    return context().textures();
}

std::shared_ptr<Texture> TextureCache::get(std::string_view name) {
    std::string key(name);
    // Keyed by the name as asked, so two spellings of one file get two textures.
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;

    auto tex = std::make_shared<Texture>();
    tex->name = key;
    tex->path = FileUtils::instance().fullPath(name);
    if (tex->path.empty()) {
        if (reported_.insert(key).second)
            log("IMAGE: [%s] not found in the asset folders", key.c_str());
    } else {
        const PictureCheck check = measurePicture(tex->path);
        if (check.ok()) {
            tex->size = {static_cast<float>(check.width), static_cast<float>(check.height)};
        } else {
            // Left without a path, it is drawn as missing and never decoded.
            if (reported_.insert(key).second)
                log("IMAGE: [%s] %s: drawn as missing", tex->path.c_str(),
                    check.describe().c_str());
            tex->path.clear();
        }
    }
    // Failures are stored too: a file that appears later stays missing until the cache is emptied.
    textures_.emplace(std::move(key), tex);
    return tex;
}

void TextureCache::removeAllTextures() {
    // Sprites holding a texture keep theirs alive; the next get of that name builds a separate
    // one.
    textures_.clear();
}

}  // namespace engine
