// Runs the stage: the running scene, fade transitions between scenes, the fixed frame
// interval, queued input, and the virtual clock. One frame (stepFrame) does, in order: the
// transition, posted main-thread tasks, queued input, then actions and updates.
// The layers below are handed what they need from here rather than reaching up: nodes get
// the action manager and the stage size, the dispatcher the running scene, and menus the
// dispatcher.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/actions/ActionManager.h"
#include "engine/core/Geometry.h"
#include "engine/events/EventDispatcher.h"

namespace engine {

class Scene;

enum class ResolutionPolicy { ExactFit };

class Director {
  public:
    // The context's director (engine/core/Context.h).
    static Director& instance();

    // --- scenes
    void runWithScene(std::shared_ptr<Scene> scene);
    // The new scene enters at once; at the end the old one exits and is released, then the
    // new one hears that its transition has finished. Black fades in, then out.
    void replaceScene(std::shared_ptr<Scene> scene, double fadeSeconds);
    Scene* getRunningScene() const { return running_.get(); }
    // During a fade: the scene being left (drawn in the first half), else null.
    Scene* getOutgoingScene() const { return outgoing_.get(); }
    bool isInTransition() const { return outgoing_ != nullptr; }
    // 0..1 darkness of the fade's black, for drawing.
    float transitionDarkness() const;

    // --- frame loop
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }  // no statistics are drawn
    void stopAnimation() { animating_ = false; }           // background: frames stop
    void startAnimation() { animating_ = true; }           // foreground
    bool isAnimating() const { return animating_; }
    // Asks the run loop to end after this frame; the process then exits with `status`.
    void end(int status = 0) {
        ended_ = true;
        exitStatus_ = status;
    }
    bool hasEnded() const { return ended_; }
    int exitStatus() const { return exitStatus_; }

    // One frame of the fixed interval. Does nothing while the animation is stopped.
    void stepFrame();
    // Virtual clock: seconds since start, including time spent in the background.
    double getTime() const { return time_; }
    void advanceClock(double seconds) { time_ += seconds; }
    std::uint64_t getFrameCount() const { return frames_; }

    // --- the view the stage is shown in (a desktop backend opens its window with this name)
    bool hasView() const { return !viewName_.empty(); }
    void createView(std::string name) { viewName_ = std::move(name); }
    const std::string& getViewName() const { return viewName_; }

    // --- design area
    void setDesignResolution(Size design, ResolutionPolicy policy);
    Size getDesignResolution() const { return design_; }
    void setFrameSize(Size window) { frame_ = window; }
    Size getFrameSize() const { return frame_; }
    // Exact fit shows the whole design area, stretched.
    Size getVisibleSize() const { return design_; }
    Vec2 getVisibleOrigin() const { return {0.f, 0.f}; }
    // Window pixels (origin top left) to design coordinates (origin bottom left).
    Vec2 convertToGL(Vec2 view) const;

    // --- input, delivered at the start of the next frame in the order queued
    void queueTouch(TouchPhase phase, int id, Vec2 designPoint);
    void queueKey(KeyCode key, bool pressed);
    EventDispatcher& getEventDispatcher() { return dispatcher_; }

    // Drops every scene, listener, queued input and registered action; time back to 0.
    void reset();

    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

  private:
    friend class Context;  // makes the stage and installs its action manager for every node
    Director();
    void finishTransition();
    void deliverInput();
    ActionManager& getActionManager() { return actions_; }

    struct QueuedInput {
        enum class Kind { Touch, Key } kind = Kind::Touch;
        TouchPhase phase{};
        int id = 0;
        Vec2 point;
        KeyCode key{};
        bool pressed = false;
    };

    // Declared before the scenes, so it outlives the nodes it steps.
    ActionManager actions_;
    std::shared_ptr<Scene> running_;
    std::shared_ptr<Scene> outgoing_;
    double fadeDuration_ = 0.0;
    double fadeElapsed_ = 0.0;
    double interval_ = 1.0 / 60.0;
    double time_ = 0.0;
    std::uint64_t frames_ = 0;
    bool animating_ = true;
    bool ended_ = false;
    int exitStatus_ = 0;
    bool displayStats_ = false;
    Size design_{960.f, 640.f};
    Size frame_{960.f, 640.f};
    EventDispatcher dispatcher_;
    std::string viewName_;
    std::deque<QueuedInput> input_;
    std::map<int, Vec2> lastTouch_;
};

}  // namespace engine
