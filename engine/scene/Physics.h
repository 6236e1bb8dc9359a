// An inert physics world: bodies can be made and attached, nothing moves or collides, and
// contact listeners are never called. Enough for scenes that only ask for an edge box.
#pragma once

#include <memory>

#include "engine/core/Geometry.h"

namespace engine {

struct PhysicsMaterial {
    float density = 0.1f;
    float restitution = 0.5f;
    float friction = 0.5f;
};

class PhysicsBody {
  public:
    static std::shared_ptr<PhysicsBody> createEdgeBox(Size size, PhysicsMaterial material = {},
                                                      float border = 1.f);
    Size getSize() const { return size_; }
    float getBorder() const { return border_; }
    PhysicsMaterial getMaterial() const { return material_; }

  private:
    Size size_;
    PhysicsMaterial material_;
    float border_ = 1.f;
};

class PhysicsWorld {
  public:
    Vec2 getGravity() const { return gravity_; }

  private:
    Vec2 gravity_{0.f, -98.f};
};

}  // namespace engine
