// Delivers input to listeners. Scene-graph listeners are asked topmost-drawn first; fixed
// listeners by priority (negative before the scene graph, positive after, lower first).
// Listeners of nodes that are not on the running stage are skipped. Removing listeners from
// inside a handler is safe: removed ones get nothing more, added ones wait for the next event.
// Whoever runs the stage (the director) tells its dispatcher which scene is running, and
// installs it as the stage's dispatcher for nodes that listen on their own (menus).
#pragma once

#include <array>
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
    static constexpr std::size_t kListenerKinds =
        static_cast<std::size_t>(EventListener::Kind::PhysicsContact) + 1;
    // The order of one kind as last sorted, good while neither the listeners, the running
    // scene nor any drawing order has changed since.
    struct SortedKind {
        std::vector<std::shared_ptr<EventListener>> listeners;
        std::uint64_t listenersVersion = 0;
        std::uint64_t drawingVersion = 0;
        const Node* scene = nullptr;
    };
    void sortKind(EventListener::Kind kind, SortedKind& into);
    void rankScene();
    bool isLive(const EventListener& l) const;
    bool stillListed(const EventListener& l) const;
    void purge();

    Node* scene_ = nullptr;
    std::vector<std::shared_ptr<EventListener>> listeners_;
    std::uint64_t listenersVersion_ = 1;  // changes whenever listeners_ does
    std::array<SortedKind, kListenerKinds> sorted_;
    // The drawing order the nodes' draw ranks were last numbered in.
    std::uint64_t rankedVersion_ = 0;
    const Node* rankedScene_ = nullptr;
    // (band, primary, secondary, order of adding) of each listener being sorted, reused.
    struct SortEntry {
        int band;
        double primary;
        double secondary;
        std::uint64_t addOrder;
        std::shared_ptr<EventListener> listener;
    };
    std::vector<SortEntry> sortBuffer_;
    std::deque<std::vector<std::shared_ptr<EventListener>>> orderBuffers_;
    std::vector<Touch> touchSet_;
    int dispatching_ = 0;
    std::uint64_t nextOrder_ = 1;
    std::set<int> touchesDown_;   // down in the current scene
    std::set<int> staleTouches_;  // down since an earlier scene
};

}  // namespace engine
