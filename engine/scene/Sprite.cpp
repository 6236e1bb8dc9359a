/*
 * Shows one cached image: setTexture fetches the shared texture and sizes the node from it, and
 * draw spreads the image over the current content size.
 */
#include "engine/scene/Sprite.h"

#include "engine/scene/Canvas.h"
#include "engine/scene/TextureCache.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::create(std::string_view file) {
    auto s = std::make_shared<Sprite>();
    s->setTexture(file);
    return s;
}

std::shared_ptr<Sprite> Sprite::create() {
    return std::make_shared<Sprite>();
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

void Sprite::setTexture(std::string_view file) {
    imageName_ = std::string(file);
    texture_ = TextureCache::instance().get(file);
    // A missing image measures 0 wide, so a sprite already 40 x 30 keeps that size.
    if (texture_->size.width > 0.f) setContentSize(texture_->size);
    lookChanged();
}

void Sprite::draw(Canvas& canvas, const AffineTransform& world, float opacity) const {
    // Without a name, texture_ may still be null.
    if (imageName_.empty()) return;
    const Size s = getContentSize();
    canvas.drawImage(texture_.get(), imageName_, world, {0.f, 0.f, s.width, s.height},
                     {0.f, 0.f, 1.f, 1.f}, getColor(), opacity);
}

}  // namespace engine
