// The quit dialog every main screen adds: the back key slides it in over a dark overlay, a
// second press or "no" slides it out, "yes" ends the app. It never claims a touch.
#pragma once

#include <memory>

#include "engine/events/Events.h"
#include "engine/scene/Scene.h"

namespace engine {
class Menu;
class Timeline;
}  // namespace engine

class exitMenu : public engine::Layer {
  public:
    // Above every other dialog of the game (they reach 11): opened over the level-complete
    // dialog or the more-games layer it must be seen, or a tap there lands on a hidden "yes".
    // Below a family's question (20), which keeps the back key while it is up.
    static constexpr float kGlobalZ = 15.f;

    static std::shared_ptr<exitMenu> createExitMenu(engine::Menu* menu, engine::Node* layer);
    static std::shared_ptr<exitMenu> create(engine::Menu* menu, engine::Node* layer);
    using engine::Layer::init;  // the plain init() stays visible beside this one
    bool init(engine::Menu* menu, engine::Node* layer);
    void loadDefault();

    void onEnter() override;
    bool isShown() const { return shown_; }

  private:
    void onKeyReleased(engine::KeyCode key);
    bool onTouchBegan(engine::Touch& touch);

    engine::Menu* menu_ = nullptr;
    engine::Node* parentLayer_ = nullptr;
    std::shared_ptr<engine::KeyboardListener> keyListener_;
    std::shared_ptr<engine::TouchOneByOneListener> touchListener_;
    engine::Node* overlay_ = nullptr;
    engine::Node* dialog_ = nullptr;
    std::shared_ptr<engine::Timeline> dialogTimeline_;
    engine::Node* text_ = nullptr;
    engine::Node* yes_ = nullptr;
    engine::Node* no_ = nullptr;
    bool shown_ = false;
    bool justCreated_ = false;
};
