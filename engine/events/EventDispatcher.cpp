/*
 * Hands each touch, key or acceleration event to the listeners of its kind, in a sorted order that
 * is rebuilt only when a version counter or the scene has changed. Each dispatch raises a depth
 * counter, walks its own copy of that order and asks isLive just before each call. Removal during
 * a dispatch only marks a listener; the outermost dispatch purges the list when it ends.
 * beginScene supplies the tree whose draw ranks order the scene-graph listeners, and cuts off
 * touches held over from the scene before.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Context.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
// Numbers every node under n in drawing order: later is drawn on top.
void rankInDrawingOrder(Node* n, std::uint32_t& next);
}  // namespace

void EventDispatcher::setForStage(EventDispatcher* dispatcher) {
    context().sceneGraph.stageDispatcher = dispatcher;
}

EventDispatcher* EventDispatcher::forStage() {
    return context().sceneGraph.stageDispatcher;
}

// A listener removed during a dispatch stays in the list until the dispatch ends: added again
// before then, it must not be listed twice (and asked twice for every event).
bool EventDispatcher::stillListed(const EventListener& l) const {
    // removed_ stays set after a purge, so the flag alone cannot tell and the list is searched
    // too.
    return l.removed_ && std::any_of(listeners_.begin(), listeners_.end(),
                                     [&l](const auto& p) { return p.get() == &l; });
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(
    const std::shared_ptr<EventListener>& l, Node* node) {
    if (!l || !node || l->registered_) return;
    // Read before removed_ is cleared below, since stillListed depends on that flag.
    const bool listed = stillListed(*l);
    l->registered_ = true;
    l->removed_ = false;
    l->fixedPriority_ = 0;
    // Held weakly: the listener does not keep its node alive, and purge drops the listener once
    // the node is gone.
    l->node_ = node->weak_from_this();
    l->addOrder_ = nextOrder_++;
    if (!listed) listeners_.push_back(l);
    ++listenersVersion_;
}

void EventDispatcher::addEventListenerWithFixedPriority(const std::shared_ptr<EventListener>& l,
                                                        int priority) {
    // Priority 0 is refused because purge and sortKind read it as a scene-graph listener, which
    // would have no node here.
    if (!l || l->registered_ || priority == 0) return;
    const bool listed = stillListed(*l);
    l->registered_ = true;
    l->removed_ = false;
    l->fixedPriority_ = priority;
    l->node_.reset();
    l->addOrder_ = nextOrder_++;
    if (!listed) listeners_.push_back(l);
    ++listenersVersion_;
}

void EventDispatcher::removeEventListener(const std::shared_ptr<EventListener>& l) {
    if (!l || !l->registered_) return;
    l->removed_ = true;
    l->registered_ = false;
    // Without this, a listener added again later would still get the end of a touch it claimed
    // before.
    if (auto* t = dynamic_cast<TouchOneByOneListener*>(l.get())) t->claimed_.clear();
    if (!dispatching_) purge();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : listeners_) {
        l->removed_ = true;
        l->registered_ = false;
        if (auto* t = dynamic_cast<TouchOneByOneListener*>(l.get())) t->claimed_.clear();
    }
    if (!dispatching_) purge();
}

std::size_t EventDispatcher::listenerCount() const {
    return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                                  [](const auto& l) { return !l->removed_; }));
}

void EventDispatcher::purge() {
    const auto gone = std::erase_if(listeners_, [](const auto& l) {
        return l->removed_ || (l->fixedPriority_ == 0 && l->node_.expired());
    });
    // The version moves only when something went, so an ordinary dispatch leaves the sorted orders
    // valid.
    if (gone) ++listenersVersion_;
}

void EventDispatcher::setDrawRank(Node& n, std::uint32_t rank) {
    n.drawRank_ = rank;
}

void EventDispatcher::beginScene(Node* scene) {
    scene_ = scene;
    staleTouches_.insert(touchesDown_.begin(), touchesDown_.end());
    touchesDown_.clear();
}

bool EventDispatcher::isLive(const EventListener& l) const {
    if (l.removed_ || !l.enabled_) return false;
    if (l.fixedPriority_ != 0) return true;
    auto node = l.node_.lock();
    return node && node->isRunning();
}

const std::vector<std::shared_ptr<EventListener>>& EventDispatcher::ordered(
    EventListener::Kind kind) {
    SortedKind& sorted = sorted_[static_cast<std::size_t>(kind)];
    if (sorted.listenersVersion != listenersVersion_ ||
        sorted.drawingVersion != context().sceneGraph.drawingOrderVersion || sorted.scene != scene_)
        sortKind(kind, sorted);
    // Needs dispatching_ to be at least 1, the index below being depth minus one. The deque
    // matters: growing it for a nested dispatch leaves the outer dispatch's reference to its own
    // buffer valid, which a vector would not.
    if (orderBuffers_.size() < static_cast<std::size_t>(dispatching_))
        orderBuffers_.resize(dispatching_);
    // A copy: handlers may add, remove or reorder listeners while this dispatch walks it.
    auto& out = orderBuffers_[dispatching_ - 1];
    out.assign(sorted.listeners.begin(), sorted.listeners.end());
    return out;
}

void EventDispatcher::rankScene() {
    // One numbering serves every listener kind, so sorting touches and then keys in an unchanged
    // tree walks it once.
    if (rankedVersion_ == context().sceneGraph.drawingOrderVersion && rankedScene_ == scene_)
        return;
    std::uint32_t next = 1;
    if (scene_) rankInDrawingOrder(scene_, next);
    rankedVersion_ = context().sceneGraph.drawingOrderVersion;
    rankedScene_ = scene_;
}

void EventDispatcher::sortKind(EventListener::Kind kind, SortedKind& into) {
    sortBuffer_.clear();
    bool ranked = false;
    // (band, primary, secondary): band 0 negative fixed, 1 scene graph, 2 positive fixed.
    // Scene-graph listeners go topmost first: higher global z, then later in drawing order.
    // The order of adding breaks ties, so the sort needs no stable (allocating) variant. Each
    // key is read once, before sorting, so the comparisons touch no node.
    for (const auto& l : listeners_) {
        if (l->kind() != kind || l->removed_) continue;
        if (l->fixedPriority_ != 0) {
            // Priorities -5, -1 and 3 become (0, -5), (0, -1) and (2, 3), so with the scene graph
            // in band 1 the order is -5, -1, scene graph, 3.
            sortBuffer_.push_back({l->fixedPriority_ < 0 ? 0 : 2,
                                   static_cast<double>(l->fixedPriority_), 0.0, l->addOrder_, l});
            continue;
        }
        if (!ranked) {
            rankScene();
            ranked = true;
        }
        // The keys are negated so that greater comes first: global z 2 with rank 5 gives (-2, -5),
        // ahead of z 0 with rank 9 at (0, -9). Nodes off the stage get zeros, as isLive skips them
        // while they are off it.
        auto node = l->node_.lock();
        if (!node || !node->isRunning())
            sortBuffer_.push_back({1, 0.0, 0.0, l->addOrder_, l});
        else
            sortBuffer_.push_back({1, -static_cast<double>(node->getGlobalZOrder()),
                                   -static_cast<double>(node->drawRank_), l->addOrder_, l});
    }
    std::sort(sortBuffer_.begin(), sortBuffer_.end(), [](const SortEntry& a, const SortEntry& b) {
        return std::tie(a.band, a.primary, a.secondary, a.addOrder) <
               std::tie(b.band, b.primary, b.secondary, b.addOrder);
    });
    into.listeners.clear();
    for (auto& e : sortBuffer_) into.listeners.push_back(std::move(e.listener));
    sortBuffer_.clear();
    into.listenersVersion = listenersVersion_;
    into.drawingVersion = context().sceneGraph.drawingOrderVersion;
    into.scene = scene_;
}

namespace {
// Relies on the children being sorted by local z, since the first loop stops at the first one not
// below 0. A root with childless children at z -1, 0 and 2 numbers them 1, 3 and 4, and itself 2.
void rankInDrawingOrder(Node* n, std::uint32_t& next) {
    const auto& kids = n->getChildren();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        rankInDrawingOrder(kids[i].get(), next);
    EventDispatcher::setDrawRank(*n, next++);
    for (; i < kids.size(); ++i) rankInDrawingOrder(kids[i].get(), next);
}
}  // namespace

void EventDispatcher::dispatchTouch(TouchPhase phase, const Touch& touch) {
    if (phase == TouchPhase::Began) {
        staleTouches_.erase(touch.id);
        touchesDown_.insert(touch.id);
    } else if (staleTouches_.count(touch.id)) {
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
            staleTouches_.erase(touch.id);
        return;  // a finger from an earlier scene acts nowhere
    }
    // Done before any handler runs, so one that starts a new scene does not turn this lifted touch
    // stale.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) touchesDown_.erase(touch.id);

    ++dispatching_;
    Touch t = touch;
    bool swallowed = false;
    for (const auto& base : ordered(EventListener::Kind::TouchOneByOne)) {
        auto& l = static_cast<TouchOneByOneListener&>(*base);
        if (!isLive(l)) continue;
        if (phase == TouchPhase::Began) {
            if (l.onTouchBegan && l.onTouchBegan(t)) {
                // The handler may have removed its own listener; a claim stored then would outlast
                // the clearing done by the removal.
                if (!l.removed_) l.claimed_.insert(t.id);
                if (l.swallow_) {
                    swallowed = true;
                    break;
                }
            }
        } else if (l.claimed_.count(t.id)) {
            if (phase != TouchPhase::Moved) l.claimed_.erase(t.id);
            auto& fn = phase == TouchPhase::Moved   ? l.onTouchMoved
                       : phase == TouchPhase::Ended ? l.onTouchEnded
                                                    : l.onTouchCancelled;
            if (fn) fn(t);
            if (l.swallow_) {
                swallowed = true;
                break;
            }
        }
    }
    // A touch swallowed above never reaches the all-at-once listeners; the others arrive as a list
    // of exactly one touch.
    if (!swallowed) {
        touchSet_.assign(1, t);
        const std::vector<Touch>& set = touchSet_;
        for (const auto& base : ordered(EventListener::Kind::TouchAllAtOnce)) {
            auto& l = static_cast<TouchAllAtOnceListener&>(*base);
            if (!isLive(l)) continue;
            auto& fn = phase == TouchPhase::Began   ? l.onTouchesBegan
                       : phase == TouchPhase::Moved ? l.onTouchesMoved
                       : phase == TouchPhase::Ended ? l.onTouchesEnded
                                                    : l.onTouchesCancelled;
            if (fn) fn(set);
        }
    }
    if (--dispatching_ == 0) purge();
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    ++dispatching_;
    // Keys are neither claimed nor swallowed: each live listener with a handler for this direction
    // is called.
    for (const auto& base : ordered(EventListener::Kind::Keyboard)) {
        auto& l = static_cast<KeyboardListener&>(*base);
        if (!isLive(l)) continue;
        auto& fn = pressed ? l.onKeyPressed : l.onKeyReleased;
        if (fn) fn(key);
    }
    if (--dispatching_ == 0) purge();
}

void EventDispatcher::dispatchAcceleration(const Acceleration& a) {
    ++dispatching_;
    for (const auto& base : ordered(EventListener::Kind::Acceleration)) {
        auto& l = static_cast<AccelerationListener&>(*base);
        // A live listener may have no handler set, and calling an empty std::function would throw.
        if (isLive(l) && l.onAcceleration) l.onAcceleration(a);
    }
    if (--dispatching_ == 0) purge();
}

}  // namespace engine
