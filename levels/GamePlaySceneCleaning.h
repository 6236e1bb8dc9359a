// Level 1, the first room: into the basket, sweep, wipe, the spider, the table, the dust
// piles; then the stairs, a chair, a bulb and a vase are repaired, and the room decorated.
#pragma once

#include <memory>

#include "levels/LevelScene.h"

class GamePlaySceneCleaning : public LevelScene<GamePlaySceneCleaning> {
  public:
    static constexpr const char* kClassName = "GamePlaySceneCleaning";

    // Indices into the level's tables, after the rows every room begins with.
    enum Tool { Cement = kRoomTools, Jug, Mixer, Shower };
    enum Family { DustPiles = kRoomFamilies, ChairPieces, BulbPieces };
    enum Press { MixerInBowl, MixerOnCrack };

    static LevelSpec buildSpec();

  protected:
    void lookUpLevelNodes() override;

  private:
    // The parts of buildSpec after the shared start.
    static void addThings(LevelSpec& L);
    static void addStory(LevelSpec& L);
    void speechBubble(LevelScript& s);

    engine::Node* popUp_ = nullptr;
    std::shared_ptr<engine::Timeline> popUpTimeline_;
};
