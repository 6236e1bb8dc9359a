// Builders for the rows of a level's tables, so a level file reads as its tables: one call
// per tool or family with the numbers that differ, the options set by name after it.
#pragma once

#include <string>
#include <vector>

#include "levels/LevelData.h"

// Sounds that several rooms play.
constexpr const char* kRubSound = "sounds/level1/colour-rubing.mp3";        // a cloth or a brush
constexpr const char* kPiecesSound = "sounds/level1/pieces-move.mp3";       // a piece fitted
constexpr const char* kPutAwaySound = "sounds/level1/dust-put-in-bin.mp3";  // a thing put away

// A tool dropped on its target. The guard position starts as the home position.
ToolSpec dropTool(std::string node, std::string target, int heldFrame, engine::Vec2 hint,
                  engine::Vec2 home, std::string attention);

// A tool rubbed over its dirt until the bar is full; a negative threshold never hides the dirt.
// The dirt fades move by move; a rub that changes other nodes sets `changes` after this.
ToolSpec rubTool(std::string node, std::string dirt, int heldFrame, engine::Vec2 hint,
                 engine::Vec2 home, std::string attention, std::string particle,
                 std::string rubSound, float hideThreshold = -1.f);

// Items moved one after the other onto one target (or one target each); their animations are
// the prefix + "Ani" / "Move" + the item number.
FamilySpec itemFamily(std::vector<std::string> items, std::vector<std::string> targets,
                      std::vector<int> heldFrames, std::vector<engine::Vec2> hints,
                      std::string animPrefix, std::string dropSound);

// The usual shapes of the later orders of tests, from an earlier one: the same things without
// the press buttons (which only a touch's start reaches), and all families before all tools,
// each kind in the order given.
std::vector<Thing> withoutPresses(const std::vector<Thing>& order);
std::vector<Thing> familiesFirst(const std::vector<Thing>& order);
