// Level 1, the first room: into the basket, sweep, wipe, the spider, the table, the dust
// piles; then the stairs, a chair, a bulb and a vase are repaired, and the room decorated.
#pragma once

#include <memory>

#include "levels/CleaningLevel.h"

class GamePlaySceneCleaning : public CleaningLevel {
  public:
    // Indices into the level's tables (order of the tables below).
    enum Tool { BrushDust, Wiper, BrushSpider, Towel, Cement, Jug, Mixer, Shower };
    enum Family { BasketItems, DustPiles, ChairPieces, BulbPieces };
    enum Press { MixerInBowl, MixerOnCrack };

    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<GamePlaySceneCleaning> create(engine::PhysicsWorld* world);
    GamePlaySceneCleaning();

  protected:
    void lookUpLevelNodes() override;
    std::shared_ptr<engine::Scene> nextLevelScene() override;

  private:
    static LevelSpec buildSpec(GamePlaySceneCleaning* self);
    void intro(LevelScript& s);

    engine::Node* popUp_ = nullptr;
    std::shared_ptr<engine::Timeline> popUpTimeline_;
};
