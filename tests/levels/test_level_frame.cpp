// The frame every level shares, on level 1's tables: where the next button leads and what
// the last room does differently (no next button, the dialog's end-of-game form).
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "levels/CleaningLevel.h"
#include "levels/LevelFixture.h"
#include "progress/LevelUp.h"

using namespace engine;
using test::Level1Test;

namespace {

struct FrameCase {
    const char* name;
    int number;
    bool lastLevel;
    const char* sceneAfterNext;  // the running scene 1 s after a tap on the next button
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelFrame : public Level1Test, public ::testing::WithParamInterface<FrameCase> {
  protected:
    // Level 1's tables under another number and last-level flag, on a stage of its own.
    CleaningLevel* startVariant() {
        LevelSpec tables = level_->definition();
        tables.intro = nullptr;  // the story of level 1's own layer
        tables.number = GetParam().number;
        tables.lastLevel = GetParam().lastLevel;
        variantScene_ = Scene::createWithPhysics();
        variantScene_->setName("variant");
        auto layer = std::make_shared<CleaningLevel>(tables);
        if (!layer->init(variantScene_->getPhysicsWorld())) return nullptr;
        variantScene_->addChild(layer);
        Director::instance().replaceScene(variantScene_, 0.5);
        wait(1.0);
        return layer.get();
    }
    std::shared_ptr<Scene> variantScene_;
};

TEST_P(LevelFrame, TheNextButtonLeadsToTheFollowingRoomExceptInTheLast) {
    CleaningLevel* level = startVariant();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(Director::instance().getRunningScene(), variantScene_.get());
    const LevelSpec& def = level->definition();
    tap({def.buttonColumnX, def.nextY});
    wait(1.0);
    EXPECT_EQ(Director::instance().getRunningScene()->getName(), GetParam().sceneAfterNext);
}

TEST_P(LevelFrame, OnlyTheLastRoomsDialogShowsTheEndOfTheGame) {
    CleaningLevel* level = startVariant();
    ASSERT_NE(level, nullptr);
    level->endOfLevel();
    LevelUp* dialog = nullptr;
    for (const auto& c : level->getChildren())
        if (auto* d = dynamic_cast<LevelUp*>(c.get())) dialog = d;
    ASSERT_NE(dialog, nullptr);
    wait(3.0);
    Node* endOfGame = dialog->findDescendant("Text1");
    ASSERT_NE(endOfGame, nullptr);
    EXPECT_EQ(endOfGame->isVisible(), GetParam().lastLevel);
}

INSTANTIATE_TEST_SUITE_P(Rooms, LevelFrame,
                         ::testing::Values(FrameCase{"first", 1, false, "GamePlaySceneCleaning2"},
                                           FrameCase{"third", 3, false, "GamePlaySceneCleaning4"},
                                           FrameCase{"last", 4, true, "variant"}),
                         [](const ::testing::TestParamInfo<FrameCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
