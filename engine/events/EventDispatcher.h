// Delivers input to listeners. Scene-graph listeners are asked topmost-drawn first; fixed
// listeners by priority (negative before the scene graph, positive after, lower first).
// Listeners of nodes that are not on the running stage are skipped. Removing listeners from
// inside a handler is safe: removed ones get nothing more, added ones wait for the next event.
// Whoever runs the stage (the director) tells its dispatcher which scene is running, and
// installs it as the stage's dispatcher for nodes that listen on their own (menus).
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/events/Events.h"

namespace engine {

class EventDispatcher {
  public:
    // The dispatcher of the running stage; null until one is installed.
    static void setForStage(EventDispatcher* dispatcher);
    static EventDispatcher* forStage();

    void addEventListenerWithSceneGraphPriority(const std::shared_ptr<EventListener>& l,
                                                Node* node);
    // `priority` must not be 0 (0 means scene graph).
    void addEventListenerWithFixedPriority(const std::shared_ptr<EventListener>& l, int priority);
    void removeEventListener(const std::shared_ptr<EventListener>& l);
    void removeAllEventListeners();
    std::size_t listenerCount() const;

    // A new running scene (null: none), whose drawing order ranks scene-graph listeners.
    // Touches still down from before act nowhere until lifted.
    void beginScene(Node* scene);
    // This touch acts nowhere until it is lifted and put down again.
    void ignoreTouch(int id) {
        staleTouches_.insert(id);
        touchesDown_.erase(id);
    }

    void dispatchTouch(TouchPhase phase, const Touch& touch);
    void dispatchKey(KeyCode key, bool pressed);
    void dispatchAcceleration(const Acceleration& a);

    static void setDrawRank(Node& n, std::uint32_t rank);

  private:
    // The live listeners of one kind in the order they are asked, in a buffer reused by every
    // dispatch at this depth (handlers may dispatch again), so a dispatch allocates nothing.
    const std::vector<std::shared_ptr<EventListener>>& ordered(EventListener::Kind kind);
    bool isLive(const EventListener& l) const;
    void purge();

    Node* scene_ = nullptr;
    std::vector<std::shared_ptr<EventListener>> listeners_;
    std::deque<std::vector<std::shared_ptr<EventListener>>> orderBuffers_;
    std::vector<Touch> touchSet_;
    int dispatching_ = 0;
    std::uint64_t nextOrder_ = 1;
    std::set<int> touchesDown_;   // down in the current scene
    std::set<int> staleTouches_;  // down since an earlier scene
};

}  // namespace engine
