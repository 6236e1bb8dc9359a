#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// Drawing order of every node under root: later is drawn on top (global z first).
void collectOrder(const Node* n, std::vector<std::pair<const Node*, std::size_t>>& out) {
    const auto& kids = n->getChildren();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collectOrder(kids[i].get(), out);
    out.emplace_back(n, out.size());
    for (; i < kids.size(); ++i) collectOrder(kids[i].get(), out);
}
}  // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(const std::shared_ptr<EventListener>& l,
                                                            Node* node) {
    if (!l || !node || l->registered_) return;
    l->registered_ = true;
    l->removed_ = false;
    l->fixedPriority_ = 0;
    l->node_ = node->weak_from_this();
    l->addOrder_ = nextOrder_++;
    listeners_.push_back(l);
}

void EventDispatcher::addEventListenerWithFixedPriority(const std::shared_ptr<EventListener>& l,
                                                       int priority) {
    if (!l || l->registered_ || priority == 0) return;
    l->registered_ = true;
    l->removed_ = false;
    l->fixedPriority_ = priority;
    l->node_.reset();
    l->addOrder_ = nextOrder_++;
    listeners_.push_back(l);
}

void EventDispatcher::removeEventListener(const std::shared_ptr<EventListener>& l) {
    if (!l || !l->registered_) return;
    l->removed_ = true;
    l->registered_ = false;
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
    std::erase_if(listeners_, [](const auto& l) {
        return l->removed_ || (l->fixedPriority_ == 0 && l->node_.expired());
    });
}

void EventDispatcher::beginScene() {
    staleTouches_.insert(touchesDown_.begin(), touchesDown_.end());
    touchesDown_.clear();
}

bool EventDispatcher::isLive(const EventListener& l) const {
    if (l.removed_ || !l.enabled_) return false;
    if (l.fixedPriority_ != 0) return true;
    auto node = l.node_.lock();
    return node && node->isRunning();
}

std::vector<std::shared_ptr<EventListener>> EventDispatcher::ordered(EventListener::Kind kind) const {
    std::vector<std::shared_ptr<EventListener>> out;
    for (const auto& l : listeners_)
        if (l->kind() == kind && !l->removed_) out.push_back(l);
    if (out.size() < 2) return out;

    // Scene-graph listeners: rank by where their node is drawn (global z, then tree order).
    std::unordered_map<const Node*, std::pair<float, std::size_t>> rank;
    bool anySceneGraph = false;
    for (const auto& l : out) anySceneGraph |= l->fixedPriority_ == 0;
    if (anySceneGraph) {
        std::vector<std::pair<const Node*, std::size_t>> order;
        if (Node* scene = Director::instance().getRunningScene()) collectOrder(scene, order);
        for (const auto& [n, i] : order) rank[n] = {n->getGlobalZOrder(), i};
    }
    auto key = [&](const std::shared_ptr<EventListener>& l) {
        // (band, primary, secondary): band 0 negative fixed, 1 scene graph, 2 positive fixed.
        if (l->fixedPriority_ < 0) return std::tuple<int, double, double>(0, l->fixedPriority_, double(l->addOrder_));
        if (l->fixedPriority_ > 0) return std::tuple<int, double, double>(2, l->fixedPriority_, double(l->addOrder_));
        auto node = l->node_.lock();
        auto it = node ? rank.find(node.get()) : rank.end();
        if (it == rank.end()) return std::tuple<int, double, double>(1, 0.0, 0.0);
        // Topmost first: higher global z, then later in drawing order.
        return std::tuple<int, double, double>(1, -it->second.first, -double(it->second.second));
    };
    std::stable_sort(out.begin(), out.end(),
                     [&](const auto& a, const auto& b) { return key(a) < key(b); });
    return out;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, const Touch& touch) {
    if (phase == TouchPhase::Began) {
        staleTouches_.erase(touch.id);
        touchesDown_.insert(touch.id);
    } else if (staleTouches_.count(touch.id)) {
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) staleTouches_.erase(touch.id);
        return;  // a finger from an earlier scene acts nowhere
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) touchesDown_.erase(touch.id);

    ++dispatching_;
    Touch t = touch;
    bool swallowed = false;
    for (const auto& base : ordered(EventListener::Kind::TouchOneByOne)) {
        auto& l = static_cast<TouchOneByOneListener&>(*base);
        if (!isLive(l)) continue;
        if (phase == TouchPhase::Began) {
            if (l.onTouchBegan && l.onTouchBegan(t)) {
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
    if (!swallowed) {
        const std::vector<Touch> set{t};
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
        if (isLive(l) && l.onAcceleration) l.onAcceleration(a);
    }
    if (--dispatching_ == 0) purge();
}

}  // namespace engine
