// The table of levels: the rooms in play order. How many there are and which one is last are
// read from here, by the level selection, the autoplay bot, the rooms and the pack's tests.
#pragma once

#include <memory>

#include "levels/LevelData.h"

namespace engine {
class Scene;
}

int levelCount();
// The last room: its button column on the right with the camera, no next button, and the
// end-of-game dialog.
bool isLastLevel(int level);
// Level n's scene (1 to levelCount()); any other number gives nothing.
std::shared_ptr<engine::Scene> createLevelScene(int level);
// Level n's tables as its scene is built from them; empty tables for any other number.
LevelSpec levelTables(int level);
