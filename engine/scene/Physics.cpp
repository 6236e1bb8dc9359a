/*
 * Fills a body with the size, material and border exactly as given, for its getters to hand back.
 */
#include "engine/scene/Physics.h"

namespace engine {

std::shared_ptr<PhysicsBody> PhysicsBody::createEdgeBox(Size size, PhysicsMaterial material,
                                                        float border) {
    auto body = std::make_shared<PhysicsBody>();
    body->size_ = size;
    body->material_ = material;
    body->border_ = border;
    return body;
}

}  // namespace engine
