// Level 1 played through the runner, from the level selection to the level-complete dialog.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "runner/GameRun.h"

using nlohmann::json;

namespace {

std::string script(const char* name) {
    std::ifstream in(std::string(BK_TEST_DIR "/runner/scripts/") + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(Level1Run, EveryStageInTurnThenTheDialog) {
    test::DataFolder data;
    auto run = test::runGame(script("level1.txt"), data.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.all("error").empty()) << run.all("error").front().dump();

    // The stages follow one another: each one's closing animation comes after the one before.
    double at = run.timeOf("scene", {{"name", "GamePlaySceneCleaning"}});
    ASSERT_GT(at, 0.0);
    for (const char* anim : {"basketGo", "brushDustGo", "wiperGo", "brushSpiderGo", "towelGo",
                             "stairZoomInCome", "jugCome", "jugGo", "bowlMove", "mixerAni2",
                             "stairsDone", "chairDone", "bulBDOne", "vaseDone", "dressUpScreenCome"}) {
        const double t = run.timeOf("anim", {{"file", "level1.csb"}, {"name", anim}}, at);
        ASSERT_GT(t, at) << anim << " never played after " << at;
        at = t;
    }
    const double tick = run.timeOf("frame", {{"file", "level1.csb"}, {"frame", 3910}}, at);
    ASSERT_GT(tick, at);
    EXPECT_NEAR(run.timeOf("layer", {{"name", "LevelUp"}}, tick) - tick, 2.0, 0.1);
    // The dialog's next button is on screen.
    const auto next = run.first("node", {{"name", "next"}});
    ASSERT_FALSE(next.is_null());
    EXPECT_EQ(next["visible"], true);
}

}  // namespace
