// Help for a child who is stuck, while the family's guidance setting is on: each stage says
// its task as it begins; after a while with no touch the hand glides from the thing on offer
// to where it goes and the task is said again; a touch on a thing that is not on offer yet
// gets a soft "not yet" and a small wiggle of the one that is. None of it changes what a
// touch does: the level's own road of a touch runs first and as before.
#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "levels/LevelData.h"

namespace engine {
class Node;
}
class CleaningLevel;

class Guidance {
  public:
    static constexpr double kIdleSeconds = 6.0;       // no touch for this long: a hint
    static constexpr double kRepeatSeconds = 15.0;    // hints at most this often
    static constexpr double kGlideSeconds = 1.2;      // the hand's way from the thing to its place
    static constexpr double kGlideRestSeconds = 0.5;  // it stays there before it goes back
    static constexpr double kWiggleSeconds = 0.4;
    static constexpr float kWiggleDegrees = 10.f;
    static constexpr const char* kNotYetSound = "sounds/not-yet.mp3";

    explicit Guidance(CleaningLevel& level) : level_(level) {}

    static bool on();
    // A stage's thing is offered: its task line is said and the idle time starts again.
    void stageBegins(Thing thing);
    // Every touch that begins, before the level looks at it: a glide or a wiggle under way
    // ends and gives the nodes back as they were.
    void touchBegins();
    // After the level has looked at the touch: `claimed` is what it answered.
    void touchBegan(engine::Vec2 world, bool claimed);
    void touchEnded();
    void update(double dt);

  private:
    void hint();
    void endGlide();
    void endWiggle();
    bool waitingThingAt(engine::Vec2 world) const;

    CleaningLevel& level_;
    double idle_ = 0.0;       // since the last touch or the stage's start
    double sinceHint_ = 1e9;  // since the last hint
    bool touching_ = false;
    bool decorating_ = false;  // the picker's task has been said

    struct Glide {
        engine::Vec2 from, to;
        double t = -1.0;  // negative: no glide
        // The hand as it was, given back at the end.
        engine::Vec2 position;
        float rotation = 0.f;
        bool visible = false;
    } glide_;
    struct Wiggle {
        engine::Node* node = nullptr;
        float rotation = 0.f;
        double t = 0.0;
    } wiggle_;
};
