// Level 4, the last room: the garden and its aquarium. The start every room shares, then the
// hedge cut twice, three holes dug, sown and watered, leaves netted out of the aquarium, its
// glass scrubbed, water piped in and the fish poured back; then the garden is decorated and
// the game ends. The button column stands on the right, with the camera.
#pragma once

#include <array>
#include <memory>

#include "levels/LevelScene.h"

class GamePlaySceneCleaning4 : public LevelScene<GamePlaySceneCleaning4> {
  public:
    static constexpr const char* kClassName = "GamePlaySceneCleaning4";

    // Indices into the level's tables, after the rows every room begins with.
    enum Tool { CutterFirst = kRoomTools, CutterSecond, Sponge, Pot };
    enum Family { Seeds = kRoomFamilies, Watering };
    enum Press { Digger, Net, Pipe };

    static LevelSpec buildSpec();

  protected:
    void lookUpLevelNodes() override;

  private:
    // The parts of buildSpec after the shared start.
    static void addThings(LevelSpec& L);
    static void addStory(LevelSpec& L);
    // Gives fish their swimming loop afresh: the aquarium's two, and the pot's at creation.
    void startFish(bool inPotToo);

    // The aquarium's fish 1 and 2, then the pot's.
    std::array<std::shared_ptr<engine::Timeline>, 4> fishTimelines_;
};
