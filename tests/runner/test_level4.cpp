// Level 4 played through the runner, from the level selection to the end-of-game dialog, with
// the wrong moves a child makes on the way; what each must and must not do is read from the
// trace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "runner/GameRun.h"
#include "support/RgbPicture.h"

using nlohmann::json;

namespace {

std::vector<double> times(const test::GameRun& run, const std::string& ev, const json& match) {
    std::vector<double> out;
    for (double t = run.timeOf(ev, match); t >= 0.0; t = run.timeOf(ev, match, t + 0.001))
        out.push_back(t);
    return out;
}

// The hand pointer bobs up and down by 5 around where it is put.
constexpr double kBob = 5.01;
// Waits end on the first frame at which their time has passed.
constexpr double kHalfFrame = 0.5 / 30.0;

json anim(const char* name) {
    return {{"file", "level4.csb"}, {"name", name}};
}

class Level4Run : public test::SharedRun<Level4Run> {
  public:
    // Its screenshots go into the run's data folder.
    static std::string script(const std::string& folder) {
        return std::regex_replace(test::scriptFile("level4.txt"), std::regex("SHOTS"), folder);
    }
};

TEST_F(Level4Run, PlaysEveryStageInTurnToTheEndOfGameDialog) {
    test::expectClean(run());
    double at = run().timeOf("scene", {{"name", "GamePlaySceneCleaning4"}});
    ASSERT_GT(at, 0.0);
    for (const char* stage : {"basketGo",           "brushDustGo",      "wiperGo",
                              "brushSpiderGo",      "towelGo",          "cutterMove1",
                              "cutterMove2",        "diggerMove1",      "diggerMove2",
                              "diggerMove3",        "seedMove1",        "seedMove2",
                              "seedMove3",          "chairDone",        "showerMove1",
                              "showerMove2",        "showerMove3",      "bulBDOne",
                              "aquraiumScreenCome", "netMove1",         "netMove2",
                              "spongeGo",           "fillWater",        "potMove",
                              "aquraiumScreenDone", "dressUpScreenCome"}) {
        const double t = run().timeOf("anim", anim(stage), at);
        ASSERT_GT(t, at) << stage << " never played after " << at;
        at = t;
    }
    // The longer end: the finished garden, 1.3 s, the last burst's sound, 2.3 s, the dialog.
    const double end = run().timeOf("frame", {{"file", "level4.csb"}, {"frame", 4780}}, at);
    ASSERT_GT(end, at);
    const double finale = run().timeOf("effect", {{"file", "sounds/when-finalized.mp3"}}, end);
    EXPECT_NEAR(finale - end, 1.3, kHalfFrame);
    EXPECT_NEAR(run().timeOf("layer", {{"name", "LevelUp"}}, end) - finale, 2.3, kHalfFrame);
    // The dialog's end-of-game form.
    const auto text1 = dumps("Text1"), text = dumps("Text");
    ASSERT_EQ(text1.size(), 1u);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text1[0]["visible"], true);
    EXPECT_EQ(text[0]["visible"], false);
    EXPECT_EQ(dumps("next").back()["visible"], false);
}

TEST_F(Level4Run, TheCutterHasAHeldFrameHintAndHomeForEachUse) {
    const auto cutter = dumps("cutter");
    const auto hand = dumps("hand");
    ASSERT_EQ(cutter.size(), 2u);
    ASSERT_GE(hand.size(), 2u);
    struct Use {
        int frame;
        double hintX, hintY, homeX, homeY;
    };
    const Use uses[] = {{1330, 288, 235, 723.52, 179.77}, {1520, 78, 354, 83.3, 182.42}};
    for (std::size_t use = 0; use < 2; ++use) {
        SCOPED_TRACE("use " + std::to_string(use + 1));
        const double picked = hand[use]["t"].get<double>();
        const json frame = {{"file", "level4.csb"}, {"frame", uses[use].frame}};
        EXPECT_NEAR(run().timeOf("frame", frame, picked - 0.1), picked, kHalfFrame);
        EXPECT_EQ(hand[use]["visible"], true);
        EXPECT_NEAR(hand[use]["x"].get<double>(), uses[use].hintX, 0.01);
        EXPECT_NEAR(hand[use]["y"].get<double>(), uses[use].hintY, kBob);
        EXPECT_NEAR(cutter[use]["x"].get<double>(), uses[use].homeX, 0.01);
        EXPECT_NEAR(cutter[use]["y"].get<double>(), uses[use].homeY, 0.01);
    }
    // Each let-go came before that use's cut, and no cut happened on it.
    EXPECT_LT(cutter[0]["t"].get<double>(), run().timeOf("anim", anim("cutterMove1")));
    EXPECT_LT(cutter[1]["t"].get<double>(), run().timeOf("anim", anim("cutterMove2")));
    EXPECT_EQ(times(run(), "anim", anim("cutterMove1")).size(), 1u);
    EXPECT_EQ(times(run(), "anim", anim("cutterMove2")).size(), 1u);
}

TEST_F(Level4Run, TheDiggerDigsEachHoleOnceAndATapWithNoHoleArmedDoesNothing) {
    // Four taps: hole 1, one while hole 1 is being dug, hole 2, hole 3.
    const auto presses = times(run(), "effect", {{"file", "sounds/level1/press-button.mp3"}});
    ASSERT_EQ(presses.size(), 3u);
    for (int h = 1; h <= 3; ++h) {
        const std::string move = "diggerMove" + std::to_string(h);
        const auto moves = times(run(), "anim", anim(move.c_str()));
        ASSERT_EQ(moves.size(), 1u) << move;
        EXPECT_NEAR(moves[0] - presses[static_cast<std::size_t>(h - 1)], 0.0, kHalfFrame) << move;
    }
    // The digging sound loops 4 s, then every effect stops.
    const double dig = run().timeOf("effect", {{"file", "sounds/tool/digging-mud.mp3"}});
    EXPECT_NEAR(run().timeOf("stop_effects", {}, dig) - dig, 4.0, kHalfFrame);
}

TEST_F(Level4Run, SeedsAndWaterDropOnlyOnTheirOwnHole) {
    // The second sowing was held over the first hole and let go: back to where sowing began.
    const auto seed = dumps("seed");
    ASSERT_EQ(seed.size(), 1u);
    // Held for the second hole, the hand points at that hole + (30, 30).
    const auto hand = dumps("hand");
    ASSERT_EQ(hand.size(), 3u);
    EXPECT_NEAR(hand[2]["x"].get<double>(), 580.0 + 30.0, 0.01);
    EXPECT_NEAR(hand[2]["y"].get<double>(), 250.0 + 30.0, kBob);
    EXPECT_NEAR(seed[0]["x"].get<double>(), 790.0, 0.01);
    EXPECT_NEAR(seed[0]["y"].get<double>(), 110.0, 0.01);
    EXPECT_GT(run().timeOf("anim", anim("seedMove2")), seed[0]["t"].get<double>());
    const struct {
        const char* move;
        const char* sound;
        double seconds;
    } pours[] = {{"seedMove", "sounds/tool/seed-pouring.mp3", 3.333},
                 {"showerMove", "sounds/tool/shower.mp3", 5.0}};
    for (const auto& p : pours) {
        const auto sounds = times(run(), "effect", {{"file", p.sound}, {"loop", true}});
        ASSERT_EQ(sounds.size(), 3u) << p.sound;
        for (int k = 1; k <= 3; ++k) {
            const std::string move = p.move + std::to_string(k);
            EXPECT_EQ(times(run(), "anim", anim(move.c_str())).size(), 1u) << move;
            const double t = sounds[static_cast<std::size_t>(k - 1)];
            EXPECT_NEAR(run().timeOf("stop_effects", {}, t) - t, p.seconds, kHalfFrame) << move;
        }
    }
}

TEST_F(Level4Run, TheSpongeLeavesTheAquariumsDirtAtFiveWhenTheBarIsFullThenClears) {
    const auto dust = dumps("aquariu/dust");
    ASSERT_EQ(dust.size(), 3u);
    EXPECT_EQ(dust[0]["opacity"], 255);  // at the start
    EXPECT_EQ(dust[1]["opacity"], 5);    // the bar full
    EXPECT_NEAR(dumps("bar1")[0]["scale_x"].get<double>(), 1.0, 1e-5);
    EXPECT_EQ(dust[2]["opacity"], 0);  // the completing move
    // The four fish swim from the start; once the pot has poured its fish back, the
    // aquarium's two are given their loops again.
    const double pot = run().timeOf("anim", anim("potMove"));
    for (const char* file : {"fish1.csb", "fish2.csb"}) {
        std::size_t before = 0, after = 0;
        for (const auto& e : run().all("anim")) {
            if (e["file"] != file || e["name"] != "fishMove1" || e["loop"] != true) continue;
            ++(e["t"].get<double>() < pot ? before : after);
        }
        EXPECT_EQ(before, 2u) << file;  // the aquarium's and the pot's
        EXPECT_EQ(after, 1u) << file;   // the aquarium's again
    }
}

TEST_F(Level4Run, TheCameraHidesTheButtonsWritesThePictureAndShowsThemAgain) {
    const auto home = dumps("home");
    ASSERT_EQ(home.size(), 2u);
    EXPECT_EQ(home[0]["visible"], false);  // while the picture is taken
    EXPECT_EQ(home[1]["visible"], true);   // the capture's callback
    EXPECT_FALSE(run().first("capture", {{"file", "GalleryImageName.png"}}).is_null());
    // next is set visible again but stays at scale 0: never seen in this room.
    for (const auto& next : dumps("next")) {
        if (next["t"] > home[1]["t"]) break;
        EXPECT_EQ(next["visible"], false);
        EXPECT_EQ(next["scale_x"], 0.0);
    }
    // The picture is the frame without the column: where the camera stood it differs from the
    // screenshot taken just before, and it is a full 960 x 640 picture.
    const test::RgbPicture shot = test::readRgbPicture(folder() + "/files/GalleryImageName.png");
    const test::RgbPicture before = test::readRgbPicture(folder() + "/before-camera.png");
    ASSERT_TRUE(shot.loaded() && before.loaded());
    ASSERT_EQ(shot.width, 960);
    ASSERT_EQ(shot.height, 640);
    ASSERT_EQ(before.width, shot.width);
    int differing = 0, same = 0;
    for (int y = 0; y < shot.height; y += 2) {
        for (int x = 0; x < shot.width; x += 2) {
            const bool equal = shot.at(x, y) == before.at(x, y);
            const bool onCamera = std::abs(x - 928) < 20 && std::abs((640 - y) - 200) < 20;
            if (onCamera && !equal) ++differing;
            if (!onCamera && x < 880 && equal) ++same;
        }
    }
    EXPECT_GT(differing, 100);       // the camera button is gone from the picture
    EXPECT_GT(same, 480 * 320 / 2);  // the room itself is the same picture
}

TEST_F(Level4Run, APictureLetGoAwayFromItsSpotGoesBackAndTheTickWaitsForAllFour) {
    const auto carried = dumps("selecItem");
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_NEAR(carried[0]["x"].get<double>(), 96.0, 0.01);
    EXPECT_NEAR(carried[0]["y"].get<double>(), 287.0, 0.01);
    EXPECT_EQ(carried[0]["visible"], false);
    const auto tick = dumps("tickBtn");
    ASSERT_EQ(tick.size(), 2u);
    EXPECT_EQ(tick[0]["visible"], false);  // three spots of four
    EXPECT_EQ(tick[1]["visible"], true);
    EXPECT_EQ(tick[1]["scale_x"], 1.0);
}

}  // namespace
