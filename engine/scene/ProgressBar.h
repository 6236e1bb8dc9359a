// A bar that shows part of an image: with midpoint (0, 0.5) and change rate (1, 0) it fills
// from left to right as the percentage goes from 0 to 100.
#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/ProgressTarget.h"
#include "engine/scene/Sprite.h"

namespace engine {

class ProgressBar : public Node, public ProgressTarget {
  public:
    enum class Type { Radial, Bar };

    static std::shared_ptr<ProgressBar> create(std::shared_ptr<Sprite> sprite);
    ProgressBar();

    void setType(Type t) {
        type_ = t;
        lookChanged();
    }
    Type getType() const { return type_; }
    void setMidpoint(Vec2 m) {
        midpoint_ = m;
        lookChanged();
    }
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 r) {
        changeRate_ = r;
        lookChanged();
    }
    Vec2 getBarChangeRate() const { return changeRate_; }
    void setPercentage(float p) override;  // clamped to 0..100
    float getPercentage() const override { return percentage_; }
    Sprite* getSprite() const { return sprite_.get(); }

    // The shown part of the image in node space (what a bar of this percentage covers).
    Rect shownRect() const;
    void draw(Canvas& canvas, const AffineTransform& world, float opacity) const override;

  private:
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Radial;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 changeRate_{1.f, 1.f};
    float percentage_ = 0.f;
};

}  // namespace engine
