/*
 * Draws a cropped part of a sprite's image: percentage, midpoint and change rate give a rectangle
 * in node space, which is then turned into texture coordinates. The sprite lends its texture,
 * image name and initial size; colour, transform and opacity are the bar's own.
 */
#include "engine/scene/ProgressBar.h"

#include <algorithm>

#include "engine/scene/Canvas.h"

namespace engine {

std::shared_ptr<ProgressBar> ProgressBar::create(std::shared_ptr<Sprite> sprite) {
    auto bar = std::make_shared<ProgressBar>();
    bar->sprite_ = std::move(sprite);
    if (bar->sprite_) bar->setContentSize(bar->sprite_->getContentSize());
    return bar;
}

ProgressBar::ProgressBar() {
    setAnchorPoint({0.5f, 0.5f});
}

void ProgressBar::setPercentage(float p) {
    percentage_ = std::clamp(p, 0.f, 100.f);
    lookChanged();
}

Rect ProgressBar::shownRect() const {
    const Size s = getContentSize();
    const float f = percentage_ / 100.f;
    // Along each axis the shown fraction grows from the midpoint; a zero change rate keeps
    // that axis whole.
    const float fx = changeRate_.x > 0.f ? f : 1.f;
    const float fy = changeRate_.y > 0.f ? f : 1.f;
    const float w = s.width * fx;
    const float h = s.height * fy;
    // The midpoint splits the hidden part: at 25% of width 200, 150 is hidden, so midpoint 0.5
    // gives x = 75.
    const float x = (s.width - w) * midpoint_.x;
    const float y = (s.height - h) * midpoint_.y;
    return {x, y, w, h};
}

void ProgressBar::draw(Canvas& canvas, const AffineTransform& world, float opacity) const {
    if (!sprite_ || percentage_ <= 0.f) return;
    const Size s = getContentSize();
    if (s.width <= 0.f || s.height <= 0.f) return;
    const Rect r = shownRect();
    // Node y grows upward but v downward, so the top edge gives v: maxY 25 of height 100 starts at
    // 0.75.
    const Rect uv{r.minX() / s.width, 1.f - r.maxY() / s.height, r.size.width / s.width,
                  r.size.height / s.height};
    canvas.drawImage(sprite_->getTexture(), sprite_->getImageName(), world, r, uv, getColor(),
                     opacity);
}

}  // namespace engine
