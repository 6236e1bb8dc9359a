// The level-complete dialog: a short celebration, then home, replay, next (none after the
// last level) and more games. It never claims a touch, so the level below sees them too.
#pragma once

#include <memory>

#include "base/Music.h"
#include "engine/events/Events.h"
#include "engine/scene/Scene.h"

namespace engine {
class Menu;
class Timeline;
}  // namespace engine

class LevelUp final : public engine::Layer {
  public:
    static std::shared_ptr<LevelUp> createLevelUp(engine::Menu* menu, engine::Node* parent,
                                                  int level);
    static std::shared_ptr<LevelUp> create(engine::Menu* menu, engine::Node* parent, int level);
    using engine::Layer::init;  // the plain init() stays visible beside this one
    bool init(engine::Menu* menu, engine::Node* parent, int level);
    void onEnter() override;

    void showLevel();
    engine::Node* returnAppppromotion();
    void returncapture();
    // After the last room: the end of the whole game gets more than a room's celebration
    // (a star for each finished room, confetti, its own line), run by showLevel after the
    // room's own and outlasting it; the buttons answer at the same moment.
    void celebrateWholeHouse();
    void runSceneNumber(int level);
    void moreappCheck();

    bool touchEnabled() const { return touchEnabled_; }
    // The more-games page opened from the dialog is up; the level below must leave its
    // touches to it.
    bool moreGamesOpen() const { return moreGamesOpen_; }
    int level() const { return level_; }

  private:
    bool onTouchBegan(engine::Touch& touch);
    void openMoreGames();

    Music music_;
    std::shared_ptr<engine::TouchOneByOneListener> listener_;
    engine::Node* parentLayer_ = nullptr;
    int level_ = 1;
    engine::Node* root_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
    engine::Node* home_ = nullptr;
    engine::Node* replay_ = nullptr;
    engine::Node* next_ = nullptr;
    engine::Node* moreGames_ = nullptr;
    engine::Node* popup_ = nullptr;
    engine::Node* text_ = nullptr;
    engine::Node* heart0_ = nullptr;
    engine::Node* heart1_ = nullptr;
    engine::Node* star_ = nullptr;
    bool touchEnabled_ = false;
    bool moreGamesOpen_ = false;
    bool wholeHouse_ = false;
};
