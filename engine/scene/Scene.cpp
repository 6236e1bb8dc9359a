#include "engine/scene/Scene.h"

#include "engine/core/Context.h"
#include "engine/core/Trace.h"

namespace engine {

void Scene::setStageSize(Size size) {
    context().sceneGraph.stageSize = size;
}

Size Scene::stageSize() {
    return context().sceneGraph.stageSize;
}

std::shared_ptr<Scene> Scene::create() {
    return std::make_shared<Scene>();
}

std::shared_ptr<Scene> Scene::createWithPhysics() {
    auto s = std::make_shared<Scene>();
    s->physics_ = std::make_unique<PhysicsWorld>();
    return s;
}

Scene::Scene() {
    setContentSize(Scene::stageSize());
    setAnchorPoint({0.f, 0.f});
}

// A scene counts as on stage once its entry fade is over and the old scene is gone.
void Scene::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (!getName().empty()) trace::emit("scene", {{"name", getName()}});
}

std::shared_ptr<Layer> Layer::create() {
    return std::make_shared<Layer>();
}

Layer::Layer() {
    setContentSize(Scene::stageSize());
    setAnchorPoint({0.f, 0.f});
}

}  // namespace engine
