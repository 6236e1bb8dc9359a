#include "levels/Levels.h"

#include "engine/scene/Scene.h"
#include "levels/GamePlaySceneCleaning.h"

namespace {
const char* const kLevelClasses[] = {"GamePlaySceneCleaning", "GamePlaySceneCleaning2",
                                     "GamePlaySceneCleaning3", "GamePlaySceneCleaning4"};
}

std::shared_ptr<engine::Scene> createLevelScene(int level) {
    if (level == 1) return GamePlaySceneCleaning::createScene();
    if (level < 1 || level > 4) return nullptr;
    // Levels 2 to 4 are not built yet: an empty scene under their class name.
    auto scene = engine::Scene::createWithPhysics();
    scene->setName(kLevelClasses[level - 1]);
    return scene;
}
