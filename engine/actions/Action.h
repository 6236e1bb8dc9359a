// Timed actions run on a node. Time is accumulated in double precision; a step of a sequence
// starts on the first frame at which the accumulated time reaches its start time (within
// kTimeEpsilon, so thirty frames of 1/30 s reach 1 s exactly). Interpolations are pure
// functions of progress, so an easing may move progress back and forth.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Node;

inline constexpr double kTimeEpsilon = 1e-9;

class Action {
  public:
    virtual ~Action() = default;

    // Seconds; 0 for instant actions. Forever actions report a negative duration.
    double getDuration() const { return duration_; }
    bool isForever() const { return duration_ < 0.0; }

    // Called when the action starts on its target (again, each time a repeat restarts it).
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds of the target's running time.
    virtual void step(double dt);
    // Applies the state at this progress (0 = start, 1 = end).
    virtual void update(double progress) = 0;
    virtual bool isDone() const;
    // Whether the first step after the action is run counts the frame's time. Timed actions
    // count none (their steps at time 0 run on it); a player whose clock starts elsewhere (a
    // timeline, at each play) counts it.
    virtual bool firstStepCountsTime() const { return false; }
    // Stops for good: no further step or callback of this action or its children.
    virtual void stop() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    Node* getTarget() const { return target_; }

  protected:
    explicit Action(double duration) : duration_(duration) {}

    Node* target_ = nullptr;
    double duration_;
    double elapsed_ = 0.0;
    bool stopped_ = false;
};

using ActionPtr = std::shared_ptr<Action>;

// --- instant and timing
ActionPtr delayTime(double seconds);
ActionPtr callFunc(std::function<void()> fn);
ActionPtr sequence(std::vector<ActionPtr> steps);
ActionPtr repeatForever(ActionPtr inner);

// --- interpolations
ActionPtr moveTo(double seconds, Vec2 to);
// Each step moves the node by the part of delta covered since the step before, so a position
// set by other code meanwhile is kept and the move goes on from there.
ActionPtr moveBy(double seconds, Vec2 delta);
ActionPtr scaleTo(double seconds, float scale);
ActionPtr scaleTo(double seconds, float sx, float sy);
ActionPtr fadeIn(double seconds);
ActionPtr fadeOut(double seconds);
ActionPtr fadeTo(double seconds, std::uint8_t opacity);
ActionPtr tintTo(double seconds, Color3B color);
ActionPtr rotateTo(double seconds, float degrees);
// The target must be a ProgressTarget (a ProgressBar); percentage 0..100.
ActionPtr progressTo(double seconds, float percentage);

// --- easings wrapped around another action
ActionPtr easeCubicInOut(ActionPtr inner);
ActionPtr easeExponentialInOut(ActionPtr inner);
ActionPtr easeBounceInOut(ActionPtr inner);

namespace easing {
double cubicInOut(double t);
double exponentialInOut(double t);
double bounceInOut(double t);
}  // namespace easing

}  // namespace engine
