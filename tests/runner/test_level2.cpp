// Level 2, the kitchen, played through the runner from the level selection to the
// level-complete dialog and on to room 3, and its rules seen through the trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/GameRun.h"

using nlohmann::json;

namespace {

constexpr const char* kScene = "level2.csb";
constexpr double kFrame = 1.0 / 30.0;

// One play-through, shared by the tests that read it.
class Level2PlayThrough : public test::SharedRun<Level2PlayThrough> {
  public:
    static std::string script(const std::string&) { return test::scriptFile("level2.txt"); }

  protected:
    static double animAt(const std::string& name, double after = 0.0) {
        return run().timeOf("anim", {{"file", kScene}, {"name", name}}, after);
    }
    static int count(const std::string& ev, const json& match, double from, double to) {
        int n = 0;
        for (double t = run().timeOf(ev, match, from); t >= 0.0 && t < to;
             t = run().timeOf(ev, match, t + kFrame / 2))
            ++n;
        return n;
    }
};

TEST_F(Level2PlayThrough, EveryStageInTurnThenTheDialogWhoseNextIsRoomThree) {
    test::expectClean(run());
    double at = run().timeOf("scene", {{"name", "GamePlaySceneCleaning2"}});
    ASSERT_GT(at, 0.0);
    for (const char* anim :
         {"basketGo",   "brushDustGo", "wiperGo",          "brushSpiderGo", "basketCome2",
          "basketGo2",  "spongeGo",    "fridgeDone",       "brsuhPaintGo",  "cabnetScreenCome1",
          "sawDone1",   "sawDone2",    "sawDone3",         "sawDone4",      "cabnetScreenCome5",
          "hammerCome", "cabnetDone",  "sinkZoomInCome",   "platGo",        "platesDone",
          "glueCome",   "glueDone",    "dressUpScreenCome"}) {
        const double t = animAt(anim, at);
        ASSERT_GT(t, at) << anim << " never played after " << at;
        at = t;
    }
    const double tick = run().timeOf("frame", {{"file", kScene}, {"frame", 5130}}, at);
    ASSERT_GT(tick, at);
    EXPECT_NEAR(run().timeOf("layer", {{"name", "LevelUp"}}, tick) - tick, 2.0, kFrame);
    ASSERT_EQ(dumps("next").size(), 1u);
    EXPECT_EQ(dumps("next")[0]["visible"], true);
    EXPECT_GT(run().timeOf("scene", {{"name", "GamePlaySceneCleaning3"}}, tick), tick);
}

TEST_F(Level2PlayThrough, TheTowelLeavesBelowTheScreenAndTheBarMovesByTheWall) {
    const auto towel = dumps("towel");
    ASSERT_EQ(towel.size(), 1u);
    EXPECT_EQ(towel[0]["x"], 525.0);
    EXPECT_EQ(towel[0]["y"], -210.0);
    // Dumped during the first plate's soap, long after the fridge.
    const auto bar = dumps("bar");
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0]["x"], 652.0);
    EXPECT_EQ(bar[0]["y"], 495.0);
    EXPECT_EQ(bar[0]["visible"], true);
}

TEST_F(Level2PlayThrough, TheCrackIsPaintedInMoveByMove) {
    const auto wall = dumps("wall");
    ASSERT_EQ(wall.size(), 3u);
    EXPECT_EQ(wall[0]["opacity"], 0);    // before
    EXPECT_EQ(wall[1]["opacity"], 250);  // the bar full after 250 counted moves
    EXPECT_GE(dumps("bar1")[0]["scale_x"].get<double>(), 1.0);
    EXPECT_EQ(wall[2]["opacity"], 255);  // the 251st completes it
}

TEST_F(Level2PlayThrough, ASecondSawPressDuringItsCutDoesNothing) {
    const double first = animAt("sawMove1");
    const double next = animAt("sawAni2", first);
    ASSERT_GT(first, 0.0);
    ASSERT_GT(next, first);
    EXPECT_EQ(count("anim", {{"file", kScene}, {"name", "sawMove1"}}, 0.0, 1e9), 1);
    EXPECT_EQ(count("effect", {{"file", "sounds/level1/press-button.mp3"}}, first, next), 1);
    // The cut: the saw's sound for 3.333 s, then 1 s, then its done animation on the layer.
    EXPECT_NEAR(animAt("sawDone1", first) - first, 4.333, 0.001);
    EXPECT_GT(animAt("sawMove2"), next);
}

TEST_F(Level2PlayThrough, TheHammerLetGoOffItsNutInItsThirdTimeFliesToWhereItAlwaysWaits) {
    const auto hammer = dumps("hammer");
    ASSERT_EQ(hammer.size(), 2u);
    EXPECT_EQ(hammer[1]["x"], hammer[0]["x"]);  // before its first time, and after the release
    EXPECT_EQ(hammer[1]["y"], hammer[0]["y"]);
    EXPECT_GT(animAt("hammeMove3", hammer[1]["t"].get<double>()), 0.0);
}

TEST_F(Level2PlayThrough, ThePlateIsSoapedScrubbedAndRinsedThenTheNextOneComes) {
    const auto soap = dumps("plate/soap");
    const auto foam = dumps("plate/foam");
    const auto dirt = dumps("plate/dirt");
    const auto plate = dumps("plate");
    ASSERT_EQ(soap.size(), 2u);
    ASSERT_EQ(foam.size(), 3u);
    ASSERT_EQ(dirt.size(), 2u);
    ASSERT_EQ(plate.size(), 2u);
    EXPECT_EQ(foam[0]["opacity"], 0);    // the saw's cuts faded the foam before the sink
    EXPECT_EQ(soap[0]["opacity"], 255);  // soaped
    // Scrubbed: no soap, all foam, no dirt.
    EXPECT_EQ(soap[1]["opacity"], 0);
    EXPECT_EQ(foam[1]["opacity"], 255);
    EXPECT_EQ(dirt[0]["opacity"], 0);
    // Rinsed: the foam is gone, and the second plate comes dirty.
    EXPECT_EQ(foam[2]["opacity"], 0);
    EXPECT_EQ(dirt[1]["opacity"], 255);
    EXPECT_EQ(dirt[1]["image"], "dirt/2.png");
    EXPECT_EQ(plate[0]["image"], "plates/2.png");
    EXPECT_EQ(plate[1]["image"], "plates/4.png");  // the last one keeps its pictures
}

TEST_F(Level2PlayThrough, TheSoapBottlePoursUpsideDownAndTheHandTurnsToThePlateAndTheTap) {
    const auto bottle = dumps("cleaner");
    ASSERT_EQ(bottle.size(), 2u);
    EXPECT_EQ(bottle[0]["rotation"], 180.0);                      // over the plate
    EXPECT_NEAR(bottle[1]["rotation"].get<double>(), 0.1, 1e-6);  // back at home
    EXPECT_NEAR(bottle[1]["x"].get<double>(), 343.99, 0.01);
    EXPECT_NEAR(bottle[1]["y"].get<double>(), 440.47, 0.01);
    const auto hand = dumps("hand");
    ASSERT_EQ(hand.size(), 2u);
    EXPECT_NEAR(hand[0]["rotation"].get<double>(), 0.1, 1e-6);
    EXPECT_EQ(hand[1]["visible"], true);
    EXPECT_NEAR(hand[1]["rotation"].get<double>(), 57.07, 1e-4);
    EXPECT_NEAR(hand[1]["x"].get<double>(), 756.0, 5.0);  // it bobs around its place
    EXPECT_NEAR(hand[1]["y"].get<double>(), 479.0, 5.0);
}

TEST_F(Level2PlayThrough, TheGluesSoundLastsItsWaitToTheFrame) {
    const double glue = run().timeOf("effect", {{"file", "sounds/tool/drop.mp3"}});
    ASSERT_GT(glue, 0.0);
    const double stopped = run().timeOf("stop_effects", json::object(), glue);
    EXPECT_NEAR(stopped - glue, 100 * kFrame, 0.001);  // 3.333 s: 100 frames
}

TEST_F(Level2PlayThrough, NoTickUntilAllThreeSpotsAreDecorated) {
    const auto tick = dumps("tickBtn");
    ASSERT_EQ(tick.size(), 2u);
    EXPECT_EQ(tick[0]["visible"], false);  // after two of the three
    EXPECT_EQ(tick[1]["visible"], true);
}

}  // namespace
