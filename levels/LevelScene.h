// The static factories every level class has, written once: `createScene()` gives a physics
// scene named after the class (its `kClassName`) holding one layer made by `create(world)`.
#pragma once

#include <memory>

#include "base/Factory.h"
#include "levels/CleaningLevel.h"

template <class Level>
class LevelScene : public CleaningLevel {
  public:
    static std::shared_ptr<engine::Scene> createScene() {
        return game::sceneWithLayer<Level>(Level::kClassName, true);
    }
    static std::shared_ptr<Level> create(engine::PhysicsWorld* world) {
        return game::createInitialised<Level>(world);
    }

  protected:
    using CleaningLevel::CleaningLevel;
};
