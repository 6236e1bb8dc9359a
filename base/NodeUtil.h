// Small null-tolerant helpers for screens built from layout files: a node the pack lacks is
// a null handle, and every use of it quietly does nothing (the pack's loader logged it).
#pragma once

#include <string_view>

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"

namespace game {

inline engine::Node* child(engine::Node* parent, std::string_view name) {
    return parent ? parent->getChildByName(name) : nullptr;
}

inline engine::ParticleSystem* particles(engine::Node* n) {
    return dynamic_cast<engine::ParticleSystem*>(n);
}

inline void stopEmitting(engine::Node* n) {
    if (auto* p = particles(n)) p->stopSystem();
}

inline void restartEmitting(engine::Node* n) {
    if (auto* p = particles(n)) p->resetSystem();
}

// Does the node's bounding box (in its parent's space) contain the point? A box without area
// (a node scaled to 0) contains nothing.
inline bool hits(const engine::Node* n, engine::Vec2 p) {
    if (!n) return false;
    const engine::Rect box = n->getBoundingBox();
    return box.size.width > 0.f && box.size.height > 0.f && box.containsPoint(p);
}

// Do the two nodes' boxes, in world space, intersect?
inline bool overlaps(const engine::Node* a, const engine::Node* b) {
    return a && b && a->getWorldBoundingBox().intersectsRect(b->getWorldBoundingBox());
}

// A point in GL space brought into the space of the node's parent, where its box lies.
inline engine::Vec2 inParentSpace(const engine::Node* n, engine::Vec2 gl) {
    const engine::Node* parent = n ? n->getParent() : nullptr;
    return parent ? parent->convertToNodeSpace(gl) : gl;
}

inline bool hitsIfVisible(const engine::Node* n, engine::Vec2 p) {
    return n && n->isVisible() && hits(n, p);
}

}  // namespace game
