// What every level class has, written once. A level derives from LevelScene<itself> and gives
// only its name (`kClassName`), the indices of its own rows and its tables and story as
// `static LevelSpec buildSpec()`; `createScene()` gives a physics scene named after the class
// holding one layer made by `create(world)`.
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
    LevelScene() : CleaningLevel(Level::buildSpec()) {}

    // The level a script is built for, as its own class: for a step on the level's own nodes
    // or timelines. Scripts are built once the level stands, so the object is whole by then.
    static Level& of(LevelScript& s) { return static_cast<Level&>(s.level()); }
};
