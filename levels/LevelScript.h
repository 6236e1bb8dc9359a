// A level's timed steps, written in the order the game runs them:
//   s.play("basketGo").wait(1).play("brushDustCome").wait(1).loop("brushDustBlink").offerTool(1);
// Each step becomes a wait or a callback of one engine sequence.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Action.h"

class CleaningLevel;
namespace engine {
class Node;
class Timeline;
}  // namespace engine

class LevelScript {
  public:
    explicit LevelScript(CleaningLevel& level) : level_(level) {}

    // Main timeline.
    LevelScript& play(std::string animation);
    LevelScript& loop(std::string animation);
    LevelScript& frame(int frame);
    // Another timeline of the level (character, speech bubble).
    LevelScript& playOn(engine::Timeline* timeline, std::string animation, bool looping = false);

    LevelScript& sound(std::string file);
    LevelScript& soundLoop(std::string file);
    LevelScript& stopSounds();
    LevelScript& wait(double seconds);
    LevelScript& done();   // the completion sound
    LevelScript& burst();  // the explosion particle
    LevelScript& voice();  // a random expression

    LevelScript& offerTool(int tool);
    LevelScript& offerItem(int family, int item = 0);
    LevelScript& storeStarts(int family);
    LevelScript& arm(int press);
    LevelScript& show(std::string node);
    LevelScript& hide(std::string node);
    LevelScript& handAt(engine::Vec2 where);
    LevelScript& then(std::function<void()> step);

    engine::ActionPtr build() const { return engine::sequence(steps_); }
    void runOn(engine::Node* node) const;

  private:
    CleaningLevel& level_;
    std::vector<engine::ActionPtr> steps_;
};
