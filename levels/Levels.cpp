/*
 * Maps level numbers, counted from 1, to the room classes through one table; a room added there
 * changes the count and the last level with it.
 */
#include "levels/Levels.h"

#include <iterator>

#include "engine/scene/Scene.h"
#include "levels/GamePlaySceneCleaning.h"
#include "levels/GamePlaySceneCleaning2.h"
#include "levels/GamePlaySceneCleaning3.h"
#include "levels/GamePlaySceneCleaning4.h"

namespace {
// Holds functions, so a scene or its tables are built on request.
struct LevelEntry {
    const char* className;
    std::shared_ptr<engine::Scene> (*createScene)();
    LevelSpec (*tables)();
};

template <class Level>
constexpr LevelEntry entry() {
    return {Level::kClassName, &Level::createScene, &Level::buildSpec};
}

const LevelEntry kLevels[] = {
    entry<GamePlaySceneCleaning>(),
    entry<GamePlaySceneCleaning2>(),
    entry<GamePlaySceneCleaning3>(),
    entry<GamePlaySceneCleaning4>(),
};
constexpr int kLevelCount = static_cast<int>(std::size(kLevels));
}  // namespace

int levelCount() {
    return kLevelCount;
}

bool isLastLevel(int level) {
    return level == kLevelCount;
}

std::shared_ptr<engine::Scene> createLevelScene(int level) {
    if (level < 1 || level > kLevelCount) return nullptr;
    // Level 1 is row 0, hence the range check before subtracting.
    return kLevels[level - 1].createScene();
}

LevelSpec levelTables(int level) {
    // The empty spec still has its default number 1, so tell it by its empty tables.
    if (level < 1 || level > kLevelCount) return {};
    return kLevels[level - 1].tables();
}
