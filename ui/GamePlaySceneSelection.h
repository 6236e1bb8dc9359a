// Level selection: a button for each room of the game with its girl, home, the sound switch, the
// exit dialog and the interstitial overlay on entry. The buttons come alive 1 s after the fade.
#pragma once

#include <memory>
#include <vector>

#include "engine/events/Events.h"
#include "engine/scene/Scene.h"
#include "promotion/loadAd.h"

namespace engine {
class ParticleSystem;
class Sprite;
class Timeline;
}  // namespace engine
class exitMenu;

class GamePlaySceneSelection : public engine::Layer {
  public:
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<GamePlaySceneSelection> create();
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void moreappCheck();

  private:
    void addRoomStar(int n, bool done);
    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);

    loadAd music_;
    std::shared_ptr<engine::TouchOneByOneListener> touchListener_;
    exitMenu* exitDialog_ = nullptr;
    engine::Node* root_ = nullptr;
    std::shared_ptr<engine::Timeline> rootTimeline_;
    engine::Node* apppromotionbtn_ = nullptr;
    // One of each per room (navigation::levelCount()), room n at n - 1.
    std::vector<engine::Node*> buttons_;
    std::vector<std::shared_ptr<engine::Timeline>> buttonTimelines_;
    std::vector<engine::Node*> girls_;
    std::vector<std::shared_ptr<engine::Timeline>> girlTimelines_;
    engine::Sprite* home_ = nullptr;
    std::shared_ptr<engine::ParticleSystem> trail_;
    bool busy_ = false;
    std::vector<bool> levelEnabled_;
};
