// A question laid over the whole running scene (the parents' gate, the leave check): while it
// is up it takes every touch, so nothing under it answers; it gives the screen back once it is
// answered, closed, or left alone for kTimeoutSeconds.
#pragma once

#include <memory>
#include <string>

#include "base/Music.h"
#include "engine/actions/Action.h"
#include "engine/events/Events.h"
#include "engine/scene/Scene.h"

namespace engine {
class Sprite;
}

class AskLayer : public engine::Layer {
  public:
    static constexpr double kTimeoutSeconds = 20.0;
    // Above every other drawing of the game (its dialogs reach 10).
    static constexpr float kGlobalZ = 20.f;

    void onEnter() override;
    bool isFinished() const { return finished_; }

  protected:
    // `name` is the layer's name in the trace and in its log lines.
    bool initAsk(std::string name);
    // A picture of the question at `at`, named for scripts and tests.
    engine::Sprite* addPicture(const std::string& file, engine::Vec2 at, const std::string& name,
                               int z = 1);
    // The answer's part of a touch, in design coordinates; the touch is taken either way.
    virtual void began(engine::Vec2 p) = 0;
    virtual void moved(engine::Vec2) {}
    virtual void ended() {}
    // Hides the question, stops taking touches and leaves the scene; `how` goes to the log.
    void finish(const char* how);
    void restartTimeout();

    Music music_;

  private:
    std::string name_;
    std::shared_ptr<engine::TouchOneByOneListener> listener_;
    engine::ActionPtr timeout_;
    bool finished_ = false;
};

namespace game {
// Lays the question over the running scene, above everything there.
void showOverScene(const std::shared_ptr<AskLayer>& layer);
// Whether a question is up over the running scene, not yet answered, closed or timed out.
bool questionUp();
}  // namespace game
