// The scene-graph node: a transform (position, anchor, size, scale, rotation), appearance
// (opacity, tint, visibility), ordering (local z among siblings, global z for drawing) and
// children kept in drawing order. Nodes are shared_ptr-owned by their parent; game code keeps
// plain pointers to nodes it looked up, valid while the node is in its tree.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/scene/ChildList.h"

namespace engine {

class Action;
class Canvas;
class Node;
class PhysicsBody;

// Runs the actions and per-frame updates of nodes. The context installs one (the director's
// action manager, engine/core/Context.h), so the scene graph needs nothing above it. A node keeps
// its own actions, which end with it; the host starts, steps and stops them.
class ActionHost {
  public:
    virtual void runAction(Node& node, std::shared_ptr<Action> action) = 0;
    virtual void stopAllActions(Node& node) = 0;
    virtual void scheduleUpdate(Node& node) = 0;

  protected:
    ~ActionHost() = default;
};

class Node : public std::enable_shared_from_this<Node> {
  public:
    using Ptr = std::shared_ptr<Node>;

    static std::shared_ptr<Node> create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- identity
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // --- transform (parent space, design units, degrees clockwise)
    Vec2 getPosition() const { return position_; }
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition({x, y}); }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a);
    Size getContentSize() const { return size_; }
    virtual void setContentSize(Size s);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float s);
    float getRotation() const { return rotation_; }
    void setRotation(float degrees);

    // --- appearance
    std::uint8_t getOpacity() const { return opacity_; }
    void setOpacity(std::uint8_t o);
    Color3B getColor() const { return color_; }
    void setColor(Color3B c);
    bool isVisible() const { return visible_; }
    void setVisible(bool v);

    // --- ordering
    int getLocalZOrder() const { return localZ_; }
    void setLocalZOrder(int z);
    float getGlobalZOrder() const { return globalZ_; }
    // Either z changing moves the scene graph's drawing order version (engine/core/Context.h).
    void setGlobalZOrder(float z);

    // --- tree
    void addChild(const Ptr& child);
    void addChild(const Ptr& child, int localZOrder);
    void addChild(const Ptr& child, int localZOrder, int tag);
    void addChild(const Ptr& child, int localZOrder, std::string name);
    // Removing stops the child's actions and takes it off the stage.
    void removeChild(Node* child);
    void removeFromParent();
    void removeAllChildren();
    Node* getParent() const { return parent_; }
    // In drawing order; good until the children change.
    std::span<const Ptr> getChildren() const { return children_.view(); }
    Node* getChildByName(std::string_view name) const;
    // First node of that name below this one, depth first in drawing order.
    Node* findDescendant(std::string_view name) const;

    // --- stage life. Overrides must call the base.
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();

    // --- geometry
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // The content rectangle in the parent's space (anchor, scale and rotation applied).
    Rect getBoundingBox() const;
    // The content rectangle in world (design) space.
    Rect getWorldBoundingBox() const;

    // --- actions, run by the context's action host (they advance only while the node is on
    // the running stage)
    void runAction(std::shared_ptr<Action> action);
    void stopAllActions();
    std::size_t getNumberOfRunningActions() const;

    // --- physics (the world is inert; the body is only kept)
    void setPhysicsBody(std::shared_ptr<PhysicsBody> body) { body_ = std::move(body); }

    // --- per-frame update, for nodes that simulate something (particles)
    virtual void update(double dt) {}

    // --- drawing: nodes that show something draw themselves into the canvas.
    virtual void draw(Canvas& canvas, const AffineTransform& world, float opacity) const {}

  protected:
    void scheduleUpdate();
    // What draw() shows changed beyond the node's own fields (a picture, particles): a draw
    // cache draws it again.
    void lookChanged();

  private:
    friend class ActionManager;
    friend class EventDispatcher;
    friend class DrawCache;
    AffineTransform worldToNodeTransform() const;
    void insertSorted(const Ptr& child);
    void detachChild(std::size_t index);
    // Where a child of this node sits among its siblings (size() if it is not one).
    std::size_t indexOf(const Node* child) const;

    std::string name_;
    int tag_ = -1;
    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool visible_ = true;
    int localZ_ = 0;
    float globalZ_ = 0.f;
    std::uint64_t arrival_ = 0;
    bool running_ = false;
    bool enteredFinished_ = false;
    Node* parent_ = nullptr;
    ChildList<Node> children_;  // sorted by local z, then by arrival
    std::shared_ptr<PhysicsBody> body_;

    // Kept here, in place, for the action host: a frame reads them without a hop per action.
    struct RunningAction {
        std::shared_ptr<Action> action;
        bool removed = false;
        bool started = false;  // has taken its first step, which counts no time
    };
    std::vector<RunningAction> actions_;
    std::size_t finishedActions_ = 0;   // ended in the turn being stepped, not yet taken out
    std::uint32_t actionsStopped_ = 0;  // counts stopAllActions: a step can tell it happened
    bool registeredForActions_ = false;
    bool registeredForUpdate_ = false;
    std::uint32_t drawRank_ = 0;   // position in drawing order, numbered by the dispatcher
    std::uint64_t lookEpoch_ = 0;  // the scene graph's look epoch when last listed as changed
};

}  // namespace engine
