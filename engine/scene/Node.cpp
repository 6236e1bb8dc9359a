/*
 * Keeps each node's children sorted by local z and then by arrival, and works out where a node
 * stands in its parent and in the world. The scene graph state in the context is shared by all
 * nodes: setters list the node there as changed or move a version counter, and adding, removing or
 * reordering children moves the drawing order version. Entering and leaving the stage spread from
 * a node to its children. Transforms are computed afresh on each call, and actions go to the
 * installed host.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/core/Context.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
detail::SceneGraphState& graph() {
    return context().sceneGraph;
}
}  // namespace

std::shared_ptr<Node> Node::create() {
    return std::make_shared<Node>();
}

Node::Node() = default;

Node::~Node() {
    // A child that someone else still holds outlives this node, so its plain pointer to the parent
    // is cleared here.
    for (auto& c : children_) c->parent_ = nullptr;
}

namespace {
// Bit for bit: a value set again unchanged is no change, while -0 over +0 (which turns the
// transform's zeros) is one.
template <class T>
bool same(const T& a, const T& b) {
    // A NaN set again over the same NaN counts as unchanged, where == would report a change each
    // time. The comparison takes in every byte, so T must have no padding.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// Lists the node at most once per look epoch: lookEpoch_ remembers when it was listed, so further
// changes return at once until the scene graph's epoch moves. Once the list is full, only the
// overflow flag tells that it is incomplete.
void Node::lookChanged() {
    detail::SceneGraphState& g = graph();
    if (lookEpoch_ == g.lookEpoch) return;
    lookEpoch_ = g.lookEpoch;
    if (g.lookChanges.size() < detail::SceneGraphState::kMaxLookChanges)
        g.lookChanges.push_back(this);
    else
        g.lookChangesOverflow = true;
}

void Node::setPosition(Vec2 p) {
    const bool changed = !same(p, position_);
    position_ = p;
    if (changed) lookChanged();
}
void Node::setAnchorPoint(Vec2 a) {
    const bool changed = !same(a, anchor_);
    anchor_ = a;
    if (changed) lookChanged();
}
void Node::setContentSize(Size s) {
    const bool changed = !same(s, size_);
    size_ = s;
    if (changed) lookChanged();
}
void Node::setScale(float s) {
    setScale(s, s);
}
void Node::setScale(float sx, float sy) {
    const bool changed = !same(sx, scaleX_) || !same(sy, scaleY_);
    scaleX_ = sx;
    scaleY_ = sy;
    if (changed) lookChanged();
}
void Node::setScaleX(float s) {
    const bool changed = !same(s, scaleX_);
    scaleX_ = s;
    if (changed) lookChanged();
}
void Node::setRotation(float d) {
    const bool changed = !same(d, rotation_);
    rotation_ = d;
    if (changed) lookChanged();
}
void Node::setOpacity(std::uint8_t o) {
    if (o == opacity_) return;
    opacity_ = o;
    lookChanged();
}
void Node::setColor(Color3B c) {
    if (c.r == color_.r && c.g == color_.g && c.b == color_.b) return;
    color_ = c;
    lookChanged();
}
void Node::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    ++graph().shownVersion;
}

void Node::setGlobalZOrder(float z) {
    if (z == globalZ_) return;
    globalZ_ = z;
    ++graph().drawingOrderVersion;
}

namespace {
bool drawnBefore(int z, std::uint64_t arrival, int otherZ, std::uint64_t otherArrival) {
    return z != otherZ ? z < otherZ : arrival < otherArrival;
}
}  // namespace

void Node::setLocalZOrder(int z) {
    ++graph().drawingOrderVersion;  // even the same z moves the node behind its equal siblings
    Node* parent = parent_;
    // The place must be found before localZ_ and arrival_ change: the binary search in indexOf
    // compares by them, and the list is still sorted by the old values.
    const std::size_t index = parent ? parent->indexOf(this) : 0;
    localZ_ = z;
    arrival_ = graph().nextArrival++;
    if (!parent || index == parent->children_.size()) return;
    parent->insertSorted(parent->children_.erase(index));
}

// Siblings are sorted by (local z, arrival) and no two arrived together, so a binary search
// finds a child, whatever the number of its siblings.
std::size_t Node::indexOf(const Node* child) const {
    if (!child || child->parent_ != this || children_.empty()) return children_.size();
    const auto kids = children_.view();
    // The oldest and the newest are the usual ones, and are found without a search.
    if (kids.front().get() == child) return 0;
    if (kids.back().get() == child) return kids.size() - 1;
    const auto at =
        std::lower_bound(kids.begin(), kids.end(), child, [](const Ptr& a, const Node* c) {
            return drawnBefore(a->localZ_, a->arrival_, c->localZ_, c->arrival_);
        });
    if (at == kids.end() || at->get() != child) return children_.size();  // leaving: already out
    return static_cast<std::size_t>(at - kids.begin());
}

void Node::insertSorted(const Ptr& child) {
    const auto kids = children_.view();
    const auto before = [](const Ptr& c, const Ptr& a) {
        return drawnBefore(c->localZ_, c->arrival_, a->localZ_, a->arrival_);
    };
    // Behind all (a rising or equal z) or in front of all (a falling one) needs no search.
    std::size_t at = kids.size();
    // Among siblings with z 0, 0 and 5, a newcomer with z 0 goes before the last but not before
    // the first, so upper_bound looks for the first sibling it precedes and gives index 2.
    if (!kids.empty() && before(child, kids.back()))
        at = before(child, kids.front())
                 ? 0
                 : static_cast<std::size_t>(
                       std::upper_bound(kids.begin(), kids.end(), child, before) - kids.begin());
    children_.insert(at, child);
    ++graph().drawingOrderVersion;
}

void Node::addChild(const Ptr& child) {
    addChild(child, child ? child->localZ_ : 0);
}

void Node::addChild(const Ptr& child, int z) {
    if (!child || child.get() == this) return;
    // Leaving the old parent also runs onExit on a running child and stops its actions, even when
    // the old and new parent are the same.
    if (child->parent_) child->removeFromParent();
    child->localZ_ = z;
    child->arrival_ = graph().nextArrival++;
    child->parent_ = this;
    insertSorted(child);
    // The child is already in the list with its parent set, so its onEnter can reach both. If this
    // node's transition has not finished, the child hears of it later, together with its siblings.
    if (running_) {
        child->onEnter();
        if (enteredFinished_) child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(const Ptr& child, int z, int tag) {
    // Set first, so that an onEnter run by addChild already sees the tag.
    if (child) child->setTag(tag);
    addChild(child, z);
}

void Node::addChild(const Ptr& child, int z, std::string name) {
    if (child) child->setName(std::move(name));
    addChild(child, z);
}

// The child leaves the list first and loses its parent last. In between, onExit can still reach
// the parent, while indexOf no longer finds the child, so a removeFromParent called from there
// does nothing.
void Node::detachChild(std::size_t index) {
    Ptr child = children_.erase(index);  // keeps it alive until it has left the stage
    ++graph().drawingOrderVersion;
    if (child->running_) child->onExit();
    child->stopAllActions();
    child->parent_ = nullptr;
}

void Node::removeChild(Node* child) {
    const std::size_t index = indexOf(child);
    if (index < children_.size()) detachChild(index);
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

// Takes the last child each time, so the list has nothing to shift, and looks again for what is
// left because an onExit may change the children.
void Node::removeAllChildren() {
    while (!children_.empty()) detachChild(children_.size() - 1);
}

Node* Node::getChildByName(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::findDescendant(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Node* n = c->findDescendant(name)) return n;
    }
    return nullptr;
}

void Node::onEnter() {
    running_ = true;
    ++graph().drawingOrderVersion;
    // An onEnter may add or remove children, so the loop walks a copy, which also keeps them
    // alive. A child taken away meanwhile fails the parent test, and one that already entered
    // through addChild is not entered twice.
    const std::vector<Ptr> copy(children_.begin(), children_.end());
    for (auto& c : copy)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    enteredFinished_ = true;
    const std::vector<Ptr> copy(children_.begin(), children_.end());
    for (auto& c : copy)
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExit() {
    const std::vector<Ptr> copy(children_.begin(), children_.end());
    for (auto& c : copy)
        if (c->parent_ == this && c->running_) c->onExit();
    running_ = false;
    enteredFinished_ = false;
    ++graph().drawingOrderVersion;
}

AffineTransform Node::nodeToParentTransform() const {
    // Most nodes never turn: cos and sin of +0 are 1 and +0 exactly, so they are not asked.
    float cs = 1.f, sn = 0.f;
    if (rotation_ != 0.f || std::signbit(rotation_)) {
        const double r = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
        cs = static_cast<float>(std::cos(r));
        sn = static_cast<float>(std::sin(r));
    }
    // The anchor in node units is the point that lands on position_. With size 100 by 50, anchor
    // 0.5, 0.5, scale 2, no rotation and position 200, 100, ap is 50, 25 and tx, ty are 100, 50,
    // so the content spans 100 to 300 by 50 to 150.
    const Vec2 ap{anchor_.x * size_.width, anchor_.y * size_.height};
    AffineTransform t;
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor's transform goes on the left, so the node's own applies first and the root's
    // last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return worldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorldTransform().apply(local);
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect({0.f, 0.f, size_.width, size_.height});
}

Rect Node::getWorldBoundingBox() const {
    return nodeToWorldTransform().applyToRect({0.f, 0.f, size_.width, size_.height});
}

// --- actions

void Node::runAction(std::shared_ptr<Action> action) {
    if (!action) return;
    ActionHost* host = graph().actionHost;
    if (!host) {
        log("Node::runAction: no action host is installed; the action on '%s' is dropped",
            name_.c_str());
        return;
    }
    host->runAction(*this, std::move(action));
}

void Node::stopAllActions() {
    if (actions_.empty()) return;
    if (ActionHost* host = graph().actionHost) host->stopAllActions(*this);
}

std::size_t Node::getNumberOfRunningActions() const {
    // Actions that ended in the turn being stepped still sit in the array; of three with one
    // ended, two are counted.
    return actions_.size() - finishedActions_;
}

void Node::scheduleUpdate() {
    if (registeredForUpdate_) return;
    ActionHost* host = graph().actionHost;
    if (!host) {
        log("Node::scheduleUpdate: no action host is installed; '%s' gets no updates",
            name_.c_str());
        return;
    }
    host->scheduleUpdate(*this);
}

}  // namespace engine
