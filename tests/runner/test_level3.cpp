// Level 3, the bedroom, played through the runner: from the level selection to the
// level-complete dialog and on to the last room, and its rules seen through the trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/GameRun.h"

using nlohmann::json;

namespace {

constexpr const char* kScene = "level3.csb";
constexpr double kFrame = 1.0 / 30.0;

// The level played up to where `stage` begins (its "# == stage" line in level3.txt).
std::string upTo(const std::string& stage) {
    const std::string whole = test::scriptFile("level3.txt");
    const auto at = whole.find("# == " + stage + "\n");
    EXPECT_NE(at, std::string::npos) << stage;
    return whole.substr(0, at);
}

std::vector<json> eventsOfFile(const test::GameRun& run, const std::string& file) {
    std::vector<json> out;
    for (const auto& e : run.events)
        if (e.contains("file") && e["file"] == file && (e["ev"] == "anim" || e["ev"] == "frame"))
            out.push_back(e);
    return out;
}

double entered(const test::GameRun& run) {
    return run.timeOf("scene", {{"name", "GamePlaySceneCleaning3"}});
}

// One play-through to the dialog, shared by the tests that read it.
class Level3PlayThrough : public test::SharedRun<Level3PlayThrough> {
  public:
    static std::string script(const std::string&) { return test::scriptFile("level3.txt"); }
};

TEST_F(Level3PlayThrough, EveryStageInTurnThenTheDialogWhoseNextIsTheLastRoom) {
    test::expectClean(run());
    double at = entered(run());
    ASSERT_GT(at, 0.0);
    // Each stage's closing animation comes after the one before.
    for (const char* anim :
         {"basketGo", "brushDustGo", "wiperGo", "brushSpiderGo", "towelGo", "showerCome", "sowerGo",
          "showerDone", "bedZoomInCome", "needleDone", "zoomInMirrorCome", "mirrorDone",
          "vaseZoomInCome", "vaseDone", "dressUpScreenCome"}) {
        const double t = run().timeOf("anim", {{"file", kScene}, {"name", anim}}, at);
        ASSERT_GT(t, at) << anim << " never played after " << at;
        at = t;
    }
    const double tick = run().timeOf("frame", {{"file", kScene}, {"frame", 3910}}, at);
    ASSERT_GT(tick, at);
    EXPECT_NEAR(run().timeOf("layer", {{"name", "LevelUp"}}, tick) - tick, 2.0, kFrame);
    const auto next = dumps("next");
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0]["visible"], true);
    // The dialog was told this is room 3: its next leads to room 4.
    EXPECT_GT(run().timeOf("scene", {{"name", "GamePlaySceneCleaning4"}}, tick), tick);
}

TEST_F(Level3PlayThrough, TheTickComesOnlyOnceAllThreeSpotsAreDecoratedAndStays) {
    const auto tick = dumps("tickBtn");
    ASSERT_EQ(tick.size(), 3u);
    EXPECT_EQ(tick[0]["visible"], false);  // after two of the three
    for (std::size_t i : {1u, 2u}) {       // after the third, and after the first again
        EXPECT_EQ(tick[i]["visible"], true) << i;
        EXPECT_GT(tick[i]["scale_x"].get<double>(), 0.0) << i;
    }
    // The rug placed again: its spot shows the latest picture.
    const auto rug = dumps("deco1");
    ASSERT_EQ(rug.size(), 2u);
    EXPECT_EQ(rug[0]["image"], "level3/item_0/1.png");
    EXPECT_EQ(rug[1]["image"], "level3/item_0/2.png");
    EXPECT_EQ(rug[1]["visible"], true);
}

TEST_F(Level3PlayThrough, TheCurtainsSwayFromTheStartToTheEnd) {
    // Held at frame 0 at creation, then looped, and never touched again.
    const auto curtains = eventsOfFile(run(), "level3_curtains.csb");
    ASSERT_EQ(curtains.size(), 2u);
    EXPECT_EQ(curtains[0]["ev"], "frame");
    EXPECT_EQ(curtains[0]["frame"], 0);
    EXPECT_EQ(curtains[1]["ev"], "anim");
    EXPECT_EQ(curtains[1]["name"], "curtainsAni");
    EXPECT_EQ(curtains[1]["loop"], true);
    EXPECT_LE(curtains[1]["t"].get<double>(), entered(run()));
    // Still moving at the dress-up screen, just before the tick.
    const auto left = dumps("curtains/left");
    ASSERT_EQ(left.size(), 2u);
    EXPECT_NE(left[0]["rotation"], left[1]["rotation"]);
}

TEST_F(Level3PlayThrough, TheGirlIdlesOnHerFile) {
    const double ani1 = run().timeOf("anim", {{"file", "level3_girl.csb"}, {"name", "ani1"}});
    ASSERT_GT(ani1, entered(run()));
    EXPECT_NEAR(run().timeOf("anim", {{"file", "level3_girl.csb"}, {"name", "ani2"}}, ani1) - ani1,
                3.333, kFrame);
}

// From the things on the shelf on: each thing tried on a wrong spot first, the shower's
// returns and rub count, and a double tap on the needle.
class Level3Rules : public test::SharedRun<Level3Rules> {
  public:
    static std::string script(const std::string&) {
        return upTo("things") + test::scriptFile("level3_rules.txt");
    }
};

TEST_F(Level3Rules, ThingsAndPiecesGoOnlyInTheirTurnAndOnlyOnTheirOwnSpot) {
    test::expectClean(run());
    struct Case {
        const char* item;
        std::size_t dump;  // the dumps before and after a drag that must change nothing
        const char* move;  // its move into place, only after that drag
    };
    const Case cases[] = {
        {"itemP2", 0, "itemPMove2"},       // out of its turn
        {"itemP1", 0, "itemPMove1"},       // onto the wrong spot
        {"itemP2", 2, "itemPMove2"},       //
        {"itemP3", 0, "itemPMove3"},       //
        {"itemP4", 0, "itemPMove4"},       //
        {"itemMirror2", 0, "itemCMove2"},  // out of its turn
        {"itemV3", 0, "itemBMove3"},       //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " at dump " + std::to_string(c.dump));
        const auto seen = dumps(c.item);
        ASSERT_GT(seen.size(), c.dump + 1);
        const json &before = seen[c.dump], &after = seen[c.dump + 1];
        EXPECT_EQ(after["x"], before["x"]);
        EXPECT_EQ(after["y"], before["y"]);
        const auto moved = run().first("anim", {{"file", kScene}, {"name", c.move}});
        ASSERT_FALSE(moved.is_null());
        EXPECT_GT(moved["t"].get<double>(), after["t"].get<double>());
    }
}

TEST_F(Level3Rules, TheShowerFliesHomeAndItsRubFadesTheGlassDirt) {
    const auto shower = dumps("shower");
    ASSERT_EQ(shower.size(), 2u);  // after a release, after the top band
    for (const auto& d : shower) {
        EXPECT_NEAR(d["x"].get<double>(), 337.56, 0.01);
        EXPECT_NEAR(d["y"].get<double>(), 174.33, 0.01);
    }
    const auto dirt = dumps("showerScreen/dustMirror");
    const auto bar = dumps("bar1");
    ASSERT_EQ(dirt.size(), 2u);
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_GE(bar[0]["scale_x"].get<double>(), 1.0);  // 250 counted moves: full
    EXPECT_EQ(dirt[0]["opacity"], 5);
    EXPECT_EQ(bar[1]["scale_x"].get<double>(), 0.0);  // the 251st: done, the bar reset
    EXPECT_EQ(dirt[1]["opacity"], 0);
    EXPECT_GT(run().timeOf("effect", {{"file", "sounds/tool/spray.mp3"}, {"loop", true}}), 0.0);
}

TEST_F(Level3Rules, ADoubleTapSewsOnceWithTheNeedleHeardForItsTime) {
    int starts = 0;
    double sewn = -1.0;
    for (const auto& e : run().all("anim")) {
        if (e["file"] == kScene && e["name"] == "needleMove1") {
            ++starts;
            sewn = e["t"].get<double>();
        }
    }
    ASSERT_EQ(starts, 1);
    const auto sound =
        run().first("effect", {{"file", "sounds/tool/needle-sound.mp3"}, {"loop", true}});
    ASSERT_FALSE(sound.is_null());
    const double heard = sound["t"].get<double>();
    EXPECT_NEAR(heard, sewn, 0.0005);
    // 4.36666 s is 131 frames at 30 a second: the sound stops on that frame.
    const double stopped = run().timeOf("stop_effects", json::object(), heard + 0.0005);
    EXPECT_NEAR(stopped - heard, 131 * kFrame, 0.0015);
    // The tap that armed it made the selection sound; the second made none.
    int selections = 0;
    for (const auto& e : run().all("effect")) {
        const double t = e["t"].get<double>();
        if (e["file"] == "sounds/selection.mp3" && t >= heard - 0.2 && t < stopped) ++selections;
    }
    EXPECT_EQ(selections, 1);
}

// The next button leads straight to room 4, whatever stage the room is at.
TEST(Level3Next, LeadsToTheLastRoomAtAnyStage) {
    struct Case {
        const char* from;
        std::string script;
        const char* lastAnimation;  // the room's last animation before it left
    };
    const std::string tapNext = "tap 32 200\nwait 2\n";
    const Case cases[] = {
        {"the intro", upTo("intro") + "wait 1\n" + tapNext, "girlCome"},
        {"the dress-up screen", upTo("dress-up") + tapNext, "dressUpScreenCome"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        test::DataFolder data;
        const auto run = test::runGame(c.script, data.path());
        test::expectClean(run);
        const double left = run.timeOf("scene", {{"name", "GamePlaySceneCleaning4"}});
        ASSERT_GT(left, 0.0);
        json last;
        for (const auto& e : run.all("anim"))
            if (e["file"] == kScene && e["t"].get<double>() < left) last = e;
        ASSERT_FALSE(last.is_null());
        EXPECT_EQ(last["name"], c.lastAnimation);
    }
}

}  // namespace
