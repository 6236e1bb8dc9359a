// Every screen's home button is reached by the name "home" (scripts and tests tap it so), and
// leads where that screen's home leads.
#include <gtest/gtest.h>

#include <string>

#include "runner/GameRun.h"

using test::DataFolder;
using test::runGame;

namespace {

struct Home {
    const char* screen;
    const char* script;  // from launch to the screen, then home
    const char* shownBefore;
    const char* leadsTo;
};

class HomeByName : public ::testing::TestWithParam<Home> {};

TEST_P(HomeByName, LeadsWhereThatScreensHomeLeads) {
    const Home& row = GetParam();
    DataFolder data;
    auto run = runGame(std::string(row.script) + "tap @home\nwait 1.5\n", data.path());
    test::expectClean(run);
    const double shown = run.timeOf("scene", {{"name", row.shownBefore}});
    ASSERT_GT(shown, 0.0) << row.shownBefore << " was never shown";
    EXPECT_GT(run.timeOf("scene", {{"name", row.leadsTo}}, shown), shown)
        << "home on " << row.screen << " did not lead to " << row.leadsTo;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, HomeByName,
    ::testing::Values(Home{"LevelSelection", "wait 7\ntap @playBtn\nwait 3.5\n",
                           "GamePlaySceneSelection", "MainMenu"},
                      Home{"Level1", "wait 7\ntap @playBtn\nwait 3.5\ntap @select1\nwait 3\n",
                           "GamePlaySceneCleaning", "GamePlaySceneSelection"}),
    [](const ::testing::TestParamInfo<Home>& info) { return std::string(info.param.screen); });

}  // namespace
