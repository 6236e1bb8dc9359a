#include "levels/Levels.h"

#include <iterator>

#include "engine/scene/Scene.h"
#include "levels/GamePlaySceneCleaning.h"
#include "levels/GamePlaySceneCleaning2.h"
#include "levels/GamePlaySceneCleaning3.h"
#include "levels/GamePlaySceneCleaning4.h"

namespace {
struct LevelEntry {
    const char* className;
    std::shared_ptr<engine::Scene> (*createScene)();  // null: the room is not built yet
};

const LevelEntry kLevels[] = {
    {GamePlaySceneCleaning::kClassName, &GamePlaySceneCleaning::createScene},
    {GamePlaySceneCleaning2::kClassName, &GamePlaySceneCleaning2::createScene},
    {GamePlaySceneCleaning3::kClassName, &GamePlaySceneCleaning3::createScene},
    {GamePlaySceneCleaning4::kClassName, &GamePlaySceneCleaning4::createScene},
};
constexpr int kLevelCount = static_cast<int>(std::size(kLevels));
}  // namespace

std::shared_ptr<engine::Scene> createLevelScene(int level) {
    if (level < 1 || level > kLevelCount) return nullptr;
    const LevelEntry& entry = kLevels[level - 1];
    if (entry.createScene) return entry.createScene();
    // A room still to come: an empty scene under its class name, so the flow can be followed.
    auto scene = engine::Scene::createWithPhysics();
    scene->setName(entry.className);
    return scene;
}
