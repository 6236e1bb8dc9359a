// The scripted runner: plays a text script of touches, keys and waits against the headless
// backend and writes what it observes to the trace. The script and trace formats are a
// contract with QA scripts and CI (docs/script-and-trace.md): add to them, never change them.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <string_view>

namespace engine {

class Node;

struct ScriptHooks {
    // Network work under way or whose callback has not run yet ("settle").
    std::function<std::size_t()> pendingWork;
};

class ScriptRunner {
  public:
    explicit ScriptRunner(ScriptHooks hooks = {});

    // Runs every line until the script ends or the game quits. False when any line was bad.
    bool run(std::istream& script);
    // One line (1-based number for error events). False when it was bad.
    bool runLine(int number, std::string_view line);

    int errorCount() const { return errors_; }
    bool quitRequested() const { return quit_; }

  private:
    bool fail(int number, std::string_view line);

    ScriptHooks hooks_;
    int errors_ = 0;
    bool quit_ = false;
};

// The topmost node called `name` (or "parent/child") on the running stage, searched from the
// node drawn last backwards. With `shownOnly`, the node and its parents must be visible and
// of non-zero scale.
Node* findTopmostNode(std::string_view name, bool shownOnly);

// Is the node and every parent visible with non-zero scale?
bool isShown(const Node& node);

}  // namespace engine
