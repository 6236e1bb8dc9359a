#include "engine/scene/Scene.h"

#include "engine/core/Trace.h"

namespace engine {
namespace {
Size g_stageSize;
}  // namespace

void Scene::setStageSize(Size size) {
    g_stageSize = size;
}

Size Scene::stageSize() {
    return g_stageSize;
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
    setContentSize(g_stageSize);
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
    setContentSize(g_stageSize);
    setAnchorPoint({0.f, 0.f});
}

}  // namespace engine
