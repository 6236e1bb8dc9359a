#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"

namespace engine {

void ActionManager::runAction(Node& node, std::shared_ptr<Action> action) {
    if (!action) return;
    action->startWithTarget(&node);
    node.actions_.push_back(Node::RunningAction{std::move(action), false, false});
    if (ticking_) runDuringTick_ = true;
    if (!node.registeredForActions_) {
        node.registeredForActions_ = true;
        actionNodes_.push_back(node.weak_from_this());
    }
}

void ActionManager::stopAllActions(Node& node) {
    // Stopping may run code that runs or stops actions on this node: the list is taken first.
    std::vector<Node::RunningAction> stopped;
    stopped.swap(node.actions_);
    node.finishedActions_ = 0;
    ++node.actionsStopped_;
    for (auto& ra : stopped) {
        if (ra.removed) continue;  // finished earlier in this node's turn: nothing to stop
        ra.removed = true;
        ra.action->stop();
    }
}

void ActionManager::scheduleUpdate(Node& node) {
    if (node.registeredForUpdate_) return;
    node.registeredForUpdate_ = true;
    updateNodes_.push_back(node.weak_from_this());
}

void ActionManager::step(double dt, bool onlyNew) {
    // Sizes are read afresh at every turn: a node that starts running actions during the pass,
    // and an action a callback runs on the node being stepped, are reached in it.
    for (std::size_t i = 0; i < actionNodes_.size(); ++i) {
        std::shared_ptr<Node> node = actionNodes_[i].lock();
        if (!node || !node->running_ || node->actions_.empty()) continue;
        auto& list = node->actions_;
        for (std::size_t j = 0; j < list.size(); ++j) {
            Node::RunningAction& ra = list[j];
            if (ra.removed || (onlyNew && ra.started)) continue;
            const bool counts = ra.started || ra.action->firstStepCountsTime();
            ra.started = true;
            // A callback may run actions on this node (the list grows, and may move) or stop
            // them all (the list is emptied): the action is held while it steps, found again
            // by its place after.
            const std::shared_ptr<Action> action = ra.action;
            const std::uint32_t stops = node->actionsStopped_;
            action->step(counts ? dt : 0.0);
            if (node->actionsStopped_ != stops) continue;
            // Finished ones leave the list together after this node's turn, in one pass, so K
            // actions ending in one frame cost K, not K squared; until then they are not counted.
            if (action->isDone()) {
                list[j].removed = true;
                ++node->finishedActions_;
            }
        }
        std::erase_if(list, [](const Node::RunningAction& ra) { return ra.removed; });
        node->finishedActions_ = 0;
    }
}

void ActionManager::tick(double dt) {
    ticking_ = true;
    runDuringTick_ = false;
    step(dt, false);
    // Actions run by callbacks on nodes this frame has already stepped take their first step
    // now, so that they too start in the frame they were run in. A chain of runs with no
    // time in between settles within a few passes; a longer one goes on in the next frame.
    for (int pass = 0; pass < kFirstStepPasses && runDuringTick_; ++pass) {
        runDuringTick_ = false;
        step(0.0, true);
    }
    ticking_ = false;
    // Drop nodes that are gone or have nothing left to run.
    std::erase_if(actionNodes_, [](const std::weak_ptr<Node>& w) {
        auto n = w.lock();
        if (n && n->actions_.empty()) n->registeredForActions_ = false;
        return !n || n->actions_.empty();
    });

    const std::size_t updates = updateNodes_.size();
    for (std::size_t i = 0; i < updates && i < updateNodes_.size(); ++i) {
        std::shared_ptr<Node> node = updateNodes_[i].lock();
        if (node && node->running_) node->update(dt);
    }
    std::erase_if(updateNodes_, [](const std::weak_ptr<Node>& w) { return w.expired(); });
}

void ActionManager::reset() {
    for (auto& w : actionNodes_)
        if (auto n = w.lock()) n->registeredForActions_ = false;
    for (auto& w : updateNodes_)
        if (auto n = w.lock()) n->registeredForUpdate_ = false;
    actionNodes_.clear();
    updateNodes_.clear();
}

}  // namespace engine
