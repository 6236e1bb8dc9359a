/*
 * Finds a node's picture by its dynamic type and walks the tree depth first, parents before
 * children.
 */
#include "engine/scene/Pictures.h"

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"

namespace engine {

const Texture* pictureOf(const Node& node) {
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) return sprite->getTexture();
    if (const auto* particles = dynamic_cast<const ParticleSystem*>(&node))
        return particles->getTexture();
    // The bar's sprite is not among its children, so the walk would miss it without this case.
    if (const auto* bar = dynamic_cast<const ProgressBar*>(&node))
        return bar->getSprite() ? bar->getSprite()->getTexture() : nullptr;
    return nullptr;
}

void forEachPicture(const Node& node, const std::function<void(const Texture&)>& visit) {
    // A texture shared by several nodes is visited once for each.
    if (const Texture* texture = pictureOf(node)) visit(*texture);
    for (const auto& child : node.getChildren()) forEachPicture(*child, visit);
}

}  // namespace engine
