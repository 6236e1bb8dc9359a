// How the game's screens are made: allocate, initialise, and hand back a shared object, or
// nothing when initialisation failed (the half-built object is released). A scene is named
// after the layer class it holds, which is how traces and scripts tell the screens apart.
#pragma once

#include <memory>
#include <utility>

#include "engine/scene/Scene.h"

namespace game {

template <class T, class... Args>
std::shared_ptr<T> createInitialised(Args&&... args) {
    auto object = std::make_shared<T>();
    if (!object->init(std::forward<Args>(args)...)) return nullptr;
    return object;
}

// A new scene holding one layer of type T (no scene when the layer fails to initialise).
template <class T>
std::shared_ptr<engine::Scene> sceneWithLayer(const char* className, bool physics = false) {
    auto scene = physics ? engine::Scene::createWithPhysics() : engine::Scene::create();
    scene->setName(className);
    std::shared_ptr<T> layer;
    if constexpr (requires { T::create(scene->getPhysicsWorld()); }) {
        layer = T::create(scene->getPhysicsWorld());
    } else {
        layer = T::create();
    }
    if (!layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

}  // namespace game
