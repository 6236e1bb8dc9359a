#include "levels/Levels.h"

#include "engine/scene/Scene.h"

namespace {
const char* const kLevelClasses[] = {"GamePlaySceneCleaning", "GamePlaySceneCleaning2",
                                     "GamePlaySceneCleaning3", "GamePlaySceneCleaning4"};
}

// Levels not built yet are an empty scene under their class name.
std::shared_ptr<engine::Scene> createLevelScene(int level) {
    if (level < 1 || level > 4) return nullptr;
    auto scene = engine::Scene::createWithPhysics();
    scene->setName(kLevelClasses[level - 1]);
    return scene;
}
