// Scenes (the root of what is on stage, optionally with a physics world) and layers (a
// full-screen node at the origin that game screens derive from). Both take the stage size,
// which whoever runs the stage (the director) keeps current.
#pragma once

#include <memory>

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Physics.h"

namespace engine {

class Scene : public Node {
  public:
    static std::shared_ptr<Scene> create();
    static std::shared_ptr<Scene> createWithPhysics();
    Scene();

    // The visible area a new full-screen node (scene, layer, menu) covers.
    static void setStageSize(Size size);
    static Size stageSize();

    PhysicsWorld* getPhysicsWorld() const { return physics_.get(); }
    void onEnterTransitionDidFinish() override;

  private:
    std::unique_ptr<PhysicsWorld> physics_;
};

class Layer : public Node {
  public:
    static std::shared_ptr<Layer> create();
    Layer();
    // Returns false when the layer cannot be set up; subclasses chain to it first.
    virtual bool init() { return true; }
};

}  // namespace engine
