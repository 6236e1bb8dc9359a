// Level 3, the bedroom: the basket, the floor, the spider and the desk as in every room; then
// the things go back onto the shelf and the desk, the shower glass is washed, the torn bed
// cover sewn up, the mirror and the vase mended, and the room decorated. The curtains sway
// from the start to the end.
#pragma once

#include <memory>

#include "levels/LevelScene.h"

class GamePlaySceneCleaning3 : public LevelScene<GamePlaySceneCleaning3> {
  public:
    static constexpr const char* kClassName = "GamePlaySceneCleaning3";

    // The level's own rows, after those every room begins with.
    enum Tool { Shower = kRoomTools };
    enum Family { Things = kRoomFamilies, MirrorPieces, VasePieces };
    enum Press { Needle };

    static LevelSpec buildSpec();

  protected:
    void lookUpLevelNodes() override;

  private:
    // The parts of buildSpec after the shared start.
    static void addThings(LevelSpec& L);
    static void addStory(LevelSpec& L);

    std::shared_ptr<engine::Timeline> curtainsTimeline_;
    // The girl's file runs twice on her; the idle loop plays on the first.
    std::shared_ptr<engine::Timeline> secondGirlTimeline_;
};
