// The level-complete dialog's buttons: where each one leads, from the level it lies over.
#include "progress/LevelUp.h"

#include <gtest/gtest.h>

#include <string>

#include "levels/LevelFixture.h"

using namespace engine;

namespace {

struct Way {
    const char* name;
    int level;            // the number the dialog was opened with
    const char* button;   // tapped once the celebration is over
    const char* leadsTo;  // the running scene when the fade is over
};

void PrintTo(const Way& w, std::ostream* os) {
    *os << w.name;
}

class LevelUpButtons : public test::Level1Test, public ::testing::WithParamInterface<Way> {};

TEST_P(LevelUpButtons, EachButtonLeadsToItsScene) {
    const Way& way = GetParam();
    auto dialog = LevelUp::createLevelUp(nullptr, level_, way.level);
    ASSERT_TRUE(dialog);
    level_->addChild(dialog, 31);
    dialog->showLevel();
    wait(1.6);
    ASSERT_TRUE(dialog->touchEnabled());
    Node* button = dialog->findDescendant(way.button);
    ASSERT_NE(button, nullptr);
    tap(centre(button));
    wait(1.0);
    Scene* now = Director::instance().getRunningScene();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, scene_.get()) << "nothing was left";
    EXPECT_EQ(now->getName(), way.leadsTo);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LevelUpButtons,
    ::testing::Values(Way{"home_from_level_1", 1, "home", "MainMenu"},
                      Way{"home_from_level_3", 3, "home", "MainMenu"},
                      Way{"replay_level_2", 2, "replay", "GamePlaySceneCleaning2"},
                      Way{"next_after_level_1", 1, "next", "GamePlaySceneCleaning2"},
                      Way{"next_after_level_3", 3, "next", "GamePlaySceneCleaning4"}),
    [](const ::testing::TestParamInfo<Way>& info) { return std::string(info.param.name); });

}  // namespace
