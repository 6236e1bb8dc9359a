// The main menu: animated title and girl, play, more games, rate us and privacy buttons,
// the sound switch, the exit dialog and a particle trail under the finger.
#pragma once

#include <memory>

#include "base/Music.h"
#include "engine/events/Events.h"
#include "engine/scene/Scene.h"

namespace engine {
class Timeline;
class ParticleSystem;
}  // namespace engine
class exitMenu;

class MainMenu : public engine::Layer {
  public:
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<MainMenu> create();
    bool init() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    void privacyload();
    void openPrivacy();
    // Starts the wait for the more games overlay to close; it does not open the overlay, so the
    // caller adds that first.
    void morefunload();
    void charAni();

  private:
    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);
    void reopen();

    Music music_;
    std::shared_ptr<engine::TouchOneByOneListener> touchListener_;
    // Stays null when createExitMenu returns no dialog.
    exitMenu* exitDialog_ = nullptr;

    // The raw node pointers here do not own anything: the nodes live in the scene graph, and a
    // pointer is null where the layout lacks that child.
    engine::Node* root_ = nullptr;
    // Timelines are shared because the menu plays them again long after init has attached them.
    std::shared_ptr<engine::Timeline> rootTimeline_;
    engine::Node* playBtn_ = nullptr;
    engine::Node* playexp_ = nullptr;
    std::shared_ptr<engine::Timeline> playTimeline_;
    engine::Node* moreGames_ = nullptr;
    std::shared_ptr<engine::Timeline> moreGamesTimeline_;
    engine::Node* char1_ = nullptr;
    std::shared_ptr<engine::Timeline> charTimeline_;
    engine::Node* title_ = nullptr;
    std::shared_ptr<engine::Timeline> titleTimeline_;
    engine::Node* rateUs_ = nullptr;
    std::shared_ptr<engine::Timeline> rateUsTimeline_;
    engine::Node* privacybtn_ = nullptr;
    engine::Node* ratePanel_ = nullptr;
    std::shared_ptr<engine::Timeline> ratePanelTimeline_;
    engine::Node* rateYes_ = nullptr;
    engine::Node* rateNo_ = nullptr;
    // Created in init but added as a child only in onEnter, so this pointer keeps it alive in
    // between.
    std::shared_ptr<engine::ParticleSystem> trail_;

    // While true, onTouchBegan returns before any hit test or trail.
    bool busy_ = false;
    bool titleTapEnabled_ = false;
    bool moreGamesEnabled_ = false;
    bool playEnabled_ = false;
    bool privacyEnabled_ = false;
    // Turned on 0.5 s after the rate panel is called up.
    bool rateYesEnabled_ = false;
    bool rateNoEnabled_ = false;
};
