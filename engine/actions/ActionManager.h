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
    // An action's first step counts no time: its steps at time 0 run then, and a wait of W s
    // ends on the first frame at which W s have passed since. An action run during a frame
    // (by input, or by a callback of another action, on any node) takes that first step in the
    // same frame's tick; one run between frames takes it in the next.
    void tick(double dt);
    // Forget every node (tests, engine reset). Actions stay on their nodes.
    void reset();

    void runAction(Node& node, std::shared_ptr<Action> action) override;
    void stopAllActions(Node& node) override;
    void scheduleUpdate(Node& node) override;

  private:
    static constexpr int kFirstStepPasses = 8;
    // One pass over the nodes on stage; `onlyNew`: only actions yet to take their first step.
    void step(double dt, bool onlyNew);

    std::vector<std::weak_ptr<Node>> actionNodes_;
    std::vector<std::weak_ptr<Node>> updateNodes_;
    bool ticking_ = false;
    bool runDuringTick_ = false;
};

}  // namespace engine
