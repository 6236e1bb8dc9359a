#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"

namespace engine {
namespace {
std::uint64_t g_nextArrival = 1;

struct Registry {
    std::vector<std::weak_ptr<Node>> actionNodes;
    std::vector<std::weak_ptr<Node>> updateNodes;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

bool g_inFrame = false;

struct Node::RunningAction {
    ActionPtr action;
    bool removed = false;
    bool fresh = false;  // run during the current frame: first step in the next one
};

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

void Node::setLocalZOrder(int z) {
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

void Node::runAction(std::shared_ptr<Action> action) {
    if (!action) return;
    action->startWithTarget(this);
    actions_.push_back(
        std::make_shared<RunningAction>(RunningAction{std::move(action), false, g_inFrame}));
    if (!registeredForActions_) ActionManager::registerForActions(this);
}

void Node::stopAllActions() {
    for (auto& ra : actions_) {
        ra->removed = true;
        ra->action->stop();
    }
    actions_.clear();
}

std::size_t Node::getNumberOfRunningActions() const {
    return actions_.size();
}

void Node::scheduleUpdate() {
    if (!registeredForUpdate_) ActionManager::registerForUpdate(this);
}

void ActionManager::registerForActions(Node* node) {
    node->registeredForActions_ = true;
    registry().actionNodes.push_back(node->weak_from_this());
}

void ActionManager::registerForUpdate(Node* node) {
    node->registeredForUpdate_ = true;
    registry().updateNodes.push_back(node->weak_from_this());
}

void ActionManager::tick(double dt) {
    Registry& reg = registry();
    // Nodes registered during this tick wait for the next one.
    const std::size_t count = reg.actionNodes.size();
    // Reused from frame to frame, so a frame allocates only when something new is run.
    static std::vector<std::shared_ptr<Node::RunningAction>> batch;
    for (std::size_t i = 0; i < count && i < reg.actionNodes.size(); ++i) {
        std::shared_ptr<Node> node = reg.actionNodes[i].lock();
        if (!node || !node->running_ || node->actions_.empty()) continue;
        batch.assign(node->actions_.begin(), node->actions_.end());
        for (auto& ra : batch) {
            if (ra->removed) continue;
            if (ra->fresh) {
                ra->fresh = false;
                continue;
            }
            ra->action->step(dt);
            if (!ra->removed && ra->action->isDone()) {
                ra->removed = true;
                auto& list = node->actions_;
                list.erase(std::remove(list.begin(), list.end(), ra), list.end());
            }
        }
    }
    batch.clear();
    // Drop nodes that are gone or have nothing left to run.
    std::erase_if(reg.actionNodes, [](const std::weak_ptr<Node>& w) {
        auto n = w.lock();
        if (n && n->actions_.empty()) n->registeredForActions_ = false;
        return !n || n->actions_.empty();
    });

    const std::size_t updates = reg.updateNodes.size();
    for (std::size_t i = 0; i < updates && i < reg.updateNodes.size(); ++i) {
        std::shared_ptr<Node> node = reg.updateNodes[i].lock();
        if (node && node->running_) node->update(dt);
    }
    std::erase_if(reg.updateNodes, [](const std::weak_ptr<Node>& w) { return w.expired(); });
}

void ActionManager::reset() {
    Registry& reg = registry();
    for (auto& w : reg.actionNodes)
        if (auto n = w.lock()) n->registeredForActions_ = false;
    for (auto& w : reg.updateNodes)
        if (auto n = w.lock()) n->registeredForUpdate_ = false;
    reg.actionNodes.clear();
    reg.updateNodes.clear();
}

void ActionManager::setInFrame(bool inFrame) {
    g_inFrame = inFrame;
}

bool ActionManager::inFrame() {
    return g_inFrame;
}

}  // namespace engine
