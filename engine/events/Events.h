// Input events and the listeners that receive them.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;  // design coordinates
    Vec2 previousLocation;
    Vec2 startLocation;
    Vec2 getLocation() const { return location; }
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Escape is reported as Back; the desktop maps its keys onto these.
enum class KeyCode { Back, Backspace, Other };

struct Acceleration {
    double x = 0, y = 0, z = 0, timestamp = 0;
};

class EventListener {
  public:
    enum class Kind { TouchOneByOne, TouchAllAtOnce, Keyboard, Acceleration, PhysicsContact };
    explicit EventListener(Kind k) : kind_(k) {}
    virtual ~EventListener() = default;
    Kind kind() const { return kind_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

  private:
    friend class EventDispatcher;
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    bool removed_ = false;
    int fixedPriority_ = 0;  // 0: scene-graph priority through node_
    std::weak_ptr<Node> node_;
    std::uint64_t addOrder_ = 0;
};

// One touch at a time: move, end and cancel come only for a touch whose began handler
// returned true; a swallowing listener keeps claimed touches from listeners below it.
class TouchOneByOneListener final : public EventListener {
  public:
    static std::shared_ptr<TouchOneByOneListener> create() {
        return std::make_shared<TouchOneByOneListener>();
    }
    TouchOneByOneListener() : EventListener(Kind::TouchOneByOne) {}
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch&)> onTouchBegan;
    std::function<void(Touch&)> onTouchMoved;
    std::function<void(Touch&)> onTouchEnded;
    std::function<void(Touch&)> onTouchCancelled;

  private:
    friend class EventDispatcher;
    bool swallow_ = false;
    std::set<int> claimed_;
};

// Every touch, never swallowed.
class TouchAllAtOnceListener final : public EventListener {
  public:
    static std::shared_ptr<TouchAllAtOnceListener> create() {
        return std::make_shared<TouchAllAtOnceListener>();
    }
    TouchAllAtOnceListener() : EventListener(Kind::TouchAllAtOnce) {}
    std::function<void(const std::vector<Touch>&)> onTouchesBegan;
    std::function<void(const std::vector<Touch>&)> onTouchesMoved;
    std::function<void(const std::vector<Touch>&)> onTouchesEnded;
    std::function<void(const std::vector<Touch>&)> onTouchesCancelled;
};

class KeyboardListener final : public EventListener {
  public:
    static std::shared_ptr<KeyboardListener> create() {
        return std::make_shared<KeyboardListener>();
    }
    KeyboardListener() : EventListener(Kind::Keyboard) {}
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
};

class AccelerationListener final : public EventListener {
  public:
    static std::shared_ptr<AccelerationListener> create(
        std::function<void(const Acceleration&)> fn) {
        auto l = std::make_shared<AccelerationListener>();
        l->onAcceleration = std::move(fn);
        return l;
    }
    AccelerationListener() : EventListener(Kind::Acceleration) {}
    std::function<void(const Acceleration&)> onAcceleration;
};

// The physics world is inert, so these are never called; scenes still register them.
class PhysicsContactListener final : public EventListener {
  public:
    static std::shared_ptr<PhysicsContactListener> create() {
        return std::make_shared<PhysicsContactListener>();
    }
    PhysicsContactListener() : EventListener(Kind::PhysicsContact) {}
    std::function<bool()> onContactBegin;
    std::function<bool()> onContactPreSolve;
    std::function<void()> onContactPostSolve;
};

}  // namespace engine
