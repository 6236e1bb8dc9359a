// A level's timed steps, written in the order the game runs them:
//   s.play("basketGo").wait(1).play("brushDustCome").wait(1).loop("brushDustBlink").offerTool(1);
// Each step becomes a wait, a timed action or a callback of one engine sequence. A script
// built for a thing offered several times knows which time it runs for (`time()`, from 1).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "levels/LevelData.h"

class CleaningLevel;
namespace engine {
class Node;
class Timeline;
}  // namespace engine

class LevelScript {
  public:
    explicit LevelScript(CleaningLevel& level, int time = 1) : level_(level), time_(time) {}

    int time() const { return time_; }
    CleaningLevel& level() const { return level_; }

    // Main timeline.
    LevelScript& play(std::string animation);
    LevelScript& play(std::string animation, double thenWait);  // play, then wait
    LevelScript& loop(std::string animation);
    LevelScript& frame(int frame);
    // Another timeline of the level (character, speech bubble).
    LevelScript& playOn(engine::Timeline* timeline, std::string animation, bool looping = false);

    LevelScript& sound(std::string file);
    // A spoken line: `guided` with the family's guidance on (empty: nothing), else `plain`.
    LevelScript& line(std::string plain, std::string guided);
    LevelScript& soundLoop(std::string file);
    LevelScript& stopSounds();
    LevelScript& wait(double seconds);
    LevelScript& done();           // the completion sound
    LevelScript& burst();          // the explosion particle
    LevelScript& voice();          // a random expression
    LevelScript& characterLoop();  // the girl's idle loop starts
    LevelScript& cheer();          // done, burst, voice: what follows most successes
    // A tool at work: its animation once, its sound looping for `seconds`, then every sound stops.
    LevelScript& work(std::string animation, std::string loopingSound, double seconds);

    // What the player is offered next.
    LevelScript& offerTool(int tool, int time = 1);
    LevelScript& offerItem(int family, int item = 0);
    LevelScript& storeStarts(int family);
    LevelScript& arm(int press, int time = 1);
    LevelScript& handAt(engine::Vec2 where, std::optional<float> turn = std::nullopt);

    // The node this script runs on, over time.
    LevelScript& moveTo(engine::Vec2 where, double seconds);
    LevelScript& fadeOut(double seconds);

    // Any node of the level, by name or path, at once.
    LevelScript& show(std::string node);
    LevelScript& hide(std::string node);
    LevelScript& picture(std::string node, std::string file);
    LevelScript& opacity(std::string node, std::uint8_t value);
    LevelScript& place(std::string node, engine::Vec2 where);
    LevelScript& restartParticle(std::string node);

    // Starts another script, on the layer or on a node, and goes on at once.
    LevelScript& onLayer(const ScriptBuilder& steps);
    LevelScript& on(std::string node, const ScriptBuilder& steps);

    LevelScript& endLevel();  // the level-complete dialog
    LevelScript& then(std::function<void()> step);

    engine::ActionPtr build() const { return engine::sequence(steps_); }
    void runOn(engine::Node* node) const;

  private:
    LevelScript& nodeStep(std::string node, std::function<void(engine::Node&)> change);
    LevelScript& start(std::function<engine::Node*()> runner, const ScriptBuilder& steps);

    CleaningLevel& level_;
    int time_;
    std::vector<engine::ActionPtr> steps_;
};
