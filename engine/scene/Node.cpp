#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::uint64_t g_nextArrival = 1;
std::uint64_t g_drawingOrderVersion = 1;
ActionHost* g_actionHost = nullptr;
}  // namespace

std::shared_ptr<Node> Node::create() {
    return std::make_shared<Node>();
}

Node::Node() = default;

Node::~Node() {
    for (auto& c : children_) c->parent_ = nullptr;
}

void Node::setPosition(Vec2 p) {
    position_ = p;
}
void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
}
void Node::setContentSize(Size s) {
    size_ = s;
}
void Node::setScale(float s) {
    scaleX_ = scaleY_ = s;
}
void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
}
void Node::setScaleX(float s) {
    scaleX_ = s;
}
void Node::setScaleY(float s) {
    scaleY_ = s;
}
void Node::setRotation(float d) {
    rotation_ = d;
}

std::uint64_t Node::drawingOrderVersion() {
    return g_drawingOrderVersion;
}

void Node::setGlobalZOrder(float z) {
    if (z == globalZ_) return;
    globalZ_ = z;
    ++g_drawingOrderVersion;
}

void Node::setLocalZOrder(int z) {
    ++g_drawingOrderVersion;  // even the same z moves the node behind its equal siblings
    localZ_ = z;
    arrival_ = g_nextArrival++;
    if (!parent_) return;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const Ptr& p) { return p.get() == this; });
    if (it == siblings.end()) return;
    Ptr self = *it;
    siblings.erase(it);
    parent_->insertSorted(self);
}

void Node::insertSorted(const Ptr& child) {
    auto pos =
        std::upper_bound(children_.begin(), children_.end(), child, [](const Ptr& a, const Ptr& b) {
            if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
            return a->arrival_ < b->arrival_;
        });
    children_.insert(pos, child);
    ++g_drawingOrderVersion;
}

void Node::addChild(const Ptr& child) {
    addChild(child, child ? child->localZ_ : 0);
}

void Node::addChild(const Ptr& child, int z) {
    if (!child || child.get() == this) return;
    if (child->parent_) child->removeFromParent();
    child->localZ_ = z;
    child->arrival_ = g_nextArrival++;
    child->parent_ = this;
    insertSorted(child);
    if (running_) {
        child->onEnter();
        if (enteredFinished_) child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(const Ptr& child, int z, int tag) {
    if (child) child->setTag(tag);
    addChild(child, z);
}

void Node::addChild(const Ptr& child, int z, std::string name) {
    if (child) child->setName(std::move(name));
    addChild(child, z);
}

void Node::detachChild(std::size_t index) {
    Ptr child = children_[index];  // keeps it alive until it has left the stage
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    ++g_drawingOrderVersion;
    if (child->running_) child->onExit();
    child->stopAllActions();
    child->parent_ = nullptr;
}

void Node::removeChild(Node* child) {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i);
            return;
        }
    }
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeAllChildren() {
    while (!children_.empty()) detachChild(children_.size() - 1);
}

Node* Node::getChildByName(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& c : children_)
        if (c->tag_ == tag) return c.get();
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
    ++g_drawingOrderVersion;
    auto copy = children_;
    for (auto& c : copy)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    enteredFinished_ = true;
    auto copy = children_;
    for (auto& c : copy)
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExit() {
    auto copy = children_;
    for (auto& c : copy)
        if (c->parent_ == this && c->running_) c->onExit();
    running_ = false;
    enteredFinished_ = false;
    ++g_drawingOrderVersion;
}

AffineTransform Node::nodeToParentTransform() const {
    const double r = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
    const float cs = static_cast<float>(std::cos(r));
    const float sn = static_cast<float>(std::sin(r));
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

void Node::setActionHost(ActionHost* host) {
    g_actionHost = host;
}

void Node::runAction(std::shared_ptr<Action> action) {
    if (!action) return;
    if (!g_actionHost) {
        log("Node::runAction: no action host is installed; the action on '%s' is dropped",
            name_.c_str());
        return;
    }
    g_actionHost->runAction(*this, std::move(action));
}

void Node::stopAllActions() {
    if (g_actionHost && !actions_.empty()) g_actionHost->stopAllActions(*this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return actions_.size() - finishedActions_;
}

void Node::scheduleUpdate() {
    if (registeredForUpdate_) return;
    if (!g_actionHost) {
        log("Node::scheduleUpdate: no action host is installed; '%s' gets no updates",
            name_.c_str());
        return;
    }
    g_actionHost->scheduleUpdate(*this);
}

}  // namespace engine
