// Steps the actions and per-frame updates of every node that is on the running stage.
// Nodes off the stage keep their actions, frozen, until they enter again. The director owns
// one and installs it as the nodes' action host.
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class ActionManager final : public ActionHost {
  public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // One frame: each registered node in registration order, its actions in the order run.
    void tick(double dt);
    // Forget every node (tests, engine reset). Actions stay on their nodes.
    void reset();

    // While a frame is being run, a newly run action starts counting with the next frame: its
    // time begins when the frame that ran it ends.
    void setInFrame(bool inFrame) { inFrame_ = inFrame; }
    bool inFrame() const { return inFrame_; }

    void runAction(Node& node, std::shared_ptr<Action> action) override;
    void stopAllActions(Node& node) override;
    void scheduleUpdate(Node& node) override;

  private:
    std::vector<std::weak_ptr<Node>> actionNodes_;
    std::vector<std::weak_ptr<Node>> updateNodes_;
    // Reused from frame to frame, so a frame allocates only when something new is run.
    std::vector<std::shared_ptr<Node::RunningAction>> batch_;
    bool inFrame_ = false;
};

}  // namespace engine
