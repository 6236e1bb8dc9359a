// What tests read of a level beyond what the rooms and the autoplay bot ask of it: the held
// flag, an item's stored start, the picker's buttons and drop spots, the carried picture and
// the tick. The level keeps these to itself and lets this probe through.
#pragma once

#include "levels/CleaningLevel.h"

struct LevelProbe {
    const CleaningLevel& level;

    bool isToolHeld(int tool) const { return level.isToolHeld(tool); }
    engine::Vec2 itemStart(int family, int item) const { return level.itemStart(family, item); }
    engine::Node* categoryButton(int category) const { return level.categoryButton(category); }
    engine::Node* dropTarget(int category) const { return level.dropTarget(category); }
    engine::Node* carriedSprite() const { return level.carriedSprite(); }
    engine::Node* tickButton() const { return level.tickButton(); }
};
