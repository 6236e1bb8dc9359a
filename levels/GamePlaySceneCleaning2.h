// Level 2, the kitchen: into the basket, sweep, mop, the spider, the counter, the bottles, the
// fridge and the crack in the wall; then the cabinet is sawn open, its nuts fitted and
// hammered in, four plates are washed at the sink, the tap is glued and the room decorated.
#pragma once

#include "levels/LevelScene.h"

class GamePlaySceneCleaning2 : public LevelScene<GamePlaySceneCleaning2> {
  public:
    static constexpr const char* kClassName = "GamePlaySceneCleaning2";

    // Indices into the level's tables, after the rows every room begins with.
    enum Tool { FridgeSponge = kRoomTools, PaintBrush, SoapBottle, PlateSponge, Glue };
    enum Family { Bottles = kRoomFamilies, Nuts, Hammer };
    enum Press { Saw, Tap };

    static LevelSpec buildSpec();

  protected:
    void lookUpLevelNodes() override;

  private:
    // The parts of buildSpec after the shared start.
    static void addThings(LevelSpec& L);
    static void addStory(LevelSpec& L);
};
