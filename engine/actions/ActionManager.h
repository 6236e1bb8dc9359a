// Steps the actions and per-frame updates of every node that is on the running stage.
// Nodes off the stage keep their actions, frozen, until they enter again.
#pragma once

#include <memory>
#include <vector>

namespace engine {

class Node;

class ActionManager {
  public:
    // One frame: each registered node in registration order, its actions in the order run.
    static void tick(double dt);
    // Forget every node (tests, engine reset). Actions stay on their nodes.
    static void reset();

    // While a frame is being run, a newly run action starts counting with the next frame: its
    // time begins when the frame that ran it ends.
    static void setInFrame(bool inFrame);
    static bool inFrame();

  private:
    friend class Node;
    static void registerForActions(Node* node);
    static void registerForUpdate(Node* node);
};

}  // namespace engine
