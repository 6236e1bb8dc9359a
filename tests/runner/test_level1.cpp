// Level 1 played through the runner, from the level selection to the level-complete dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "runner/GameRun.h"

using nlohmann::json;

namespace {

TEST(Level1Run, EveryStageInTurnThenTheDialog) {
    test::DataFolder data;
    auto run = test::runGame(test::scriptFile("level1.txt"), data.path());
    test::expectClean(run);

    // The stages follow one another: each one's closing animation comes after the one before.
    double at = run.timeOf("scene", {{"name", "GamePlaySceneCleaning"}});
    ASSERT_GT(at, 0.0);
    for (const char* anim :
         {"basketGo", "brushDustGo", "wiperGo", "brushSpiderGo", "towelGo", "stairZoomInCome",
          "jugCome", "jugGo", "bowlMove", "mixerAni2", "stairsDone", "chairDone", "bulBDOne",
          "vaseDone", "dressUpScreenCome"}) {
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

namespace {

json dumpAfter(const test::GameRun& run, const std::string& name, int index) {
    int seen = 0;
    for (const auto& e : run.all("node"))
        if (e["name"] == name && seen++ == index) return e;
    return nullptr;
}

TEST(Level1Run, TheBasketOrderTheReturnsAndTheRubCount) {
    test::DataFolder data;
    auto run = test::runGame(test::scriptFile("level1_rules.txt"), data.path());
    test::expectClean(run);

    // Item 2 cannot be taken before item 1.
    EXPECT_EQ(dumpAfter(run, "item2", 0)["x"], dumpAfter(run, "item2", 1)["x"]);
    EXPECT_EQ(dumpAfter(run, "item2", 0)["y"], dumpAfter(run, "item2", 1)["y"]);

    const auto home = dumpAfter(run, "brushDust", 0);
    EXPECT_NEAR(home["x"].get<double>(), 229.58, 0.01);
    EXPECT_NEAR(home["y"].get<double>(), 245.0, 0.01);
    const auto guard = dumpAfter(run, "brushDust", 1);
    EXPECT_NEAR(guard["x"].get<double>(), 241.0, 0.01);
    EXPECT_NEAR(guard["y"].get<double>(), 313.0, 0.01);

    EXPECT_EQ(dumpAfter(run, "dustFloor", 0)["visible"], true);          // 199 moves
    EXPECT_EQ(dumpAfter(run, "dustFloor", 1)["visible"], false);         // the 200th
    EXPECT_GE(dumpAfter(run, "bar1", 0)["scale_x"].get<double>(), 1.0);  // 250: full
    const double full = dumpAfter(run, "bar1", 0)["t"].get<double>();
    // The rub's completion stops its looping sound: not before the 251st move.
    const double rubbing =
        run.timeOf("effect", {{"file", "sounds/level1/dust-clean.mp3"}}, home["t"].get<double>());
    ASSERT_GT(rubbing, 0.0);
    const double stopped = run.timeOf("stop_effects", json::object(), rubbing);
    EXPECT_GT(stopped, full);
    EXPECT_EQ(dumpAfter(run, "bar1", 1)["scale_x"].get<double>(), 0.0);  // 251: done, bar reset
    EXPECT_GT(run.timeOf("effect", {{"file", "sounds/completion.mp3"}}, full), full);
}

}  // namespace

namespace {

// The hand shows where the held thing goes: it stays at that thing's hint while it bobs
// (a swing of five units that holds the hint, wherever in the bob it was placed), and hides
// when the thing is let go.
TEST(Level1Run, TheHandPointsAtTheHintOfTheHeldThing) {
    test::DataFolder data;
    auto run = test::runGame(test::scriptFile("level1_hand.txt"), data.path());
    test::expectClean(run);
    struct Seen {
        const char* held;
        double x, y;
        bool visible;
    };
    const Seen expected[] = {
        {"basket item 1", 233, 213, true},
        {"basket item 1, later in the bob", 233, 213, true},
        {"nothing (item 1 let go)", 233, 213, false},
        {"dust brush", 132, 118, true},
        {"dust brush, later in the bob", 132, 118, true},
    };
    const auto hands = run.all("node");
    ASSERT_EQ(hands.size(), std::size(expected));
    double lowest = 1e9, highest = -1e9;
    for (std::size_t i = 0; i < hands.size(); ++i) {
        const auto& h = hands[i];
        const Seen& e = expected[i];
        SCOPED_TRACE(e.held);
        ASSERT_EQ(h["name"], "hand");
        EXPECT_EQ(h["visible"], e.visible);
        if (!e.visible) continue;
        EXPECT_NEAR(h["x"].get<double>(), e.x, 0.01);
        const double dy = h["y"].get<double>() - e.y;
        EXPECT_LE(std::abs(dy), 5.01);
        lowest = std::min(lowest, dy);
        highest = std::max(highest, dy);
    }
    EXPECT_GT(highest - lowest, 1.0) << "the hand does not bob";
}

}  // namespace

namespace {

// The waits the level's story gives, read to the frame from a whole play: each step is the
// first event of its kind after the step before; a step with a gap comes that long after it
// (a wait of W s ends on the first frame at which W s have passed, so within half a frame),
// one without waits for the player.
TEST(Level1Run, TheStorysWaitsHoldToTheFrame) {
    test::DataFolder data;
    auto run = test::runGame(test::scriptFile("level1.txt"), data.path());
    ASSERT_EQ(run.status, 0);
    constexpr double kPlayer = -1.0;
    struct Step {
        const char* ev;
        const char* file;  // the layout file of an animation or frame; the sound of an effect
        const char* name;  // the animation, or the frame as text
        double gap;
    };
    std::vector<Step> story = {
        // The intro.
        {"effect", "sounds/level1/speaking/start.mp3", "", 0.0},
        {"anim", "level1.csb", "girlCome", 0.0},
        {"anim", "popUp.csb", "in", 2.0},
        {"effect", "sounds/level1/speaking/popup-come.mp3", "", 0.0},
        {"effect", "sounds/popUp/1.mp3", "", 1.0},
        {"anim", "level1_girl.csb", "ani3", 0.0},
        {"anim", "popUp.csb", "out", 3.0},
        {"anim", "level1.csb", "girlGo", 1.0},
        {"anim", "level1.csb", "basketCome", 2.0},
        {"anim", "level1.csb", "itemAni1", 1.0},
        {"effect", "sounds/level1/speaking/dustBin.mp3", "", 0.0},
        // The basket: each drop offers the next item a second after its move.
        {"anim", "level1.csb", "itemMove1", kPlayer},
        {"anim", "level1.csb", "itemAni2", 1.0},
        {"anim", "level1.csb", "itemMove4", kPlayer},
        {"anim", "level1.csb", "basketGo", 2.0},
        {"anim", "level1.csb", "brushDustCome", 1.0},
        {"anim", "level1.csb", "brushDustBlink", 1.0},
    };
    // The dust, the water, the spider and the table: each tool leaves on the player's last rub,
    // the next one comes (a second later but for the first) and calls a second after.
    struct Handover {
        const char* gone;
        const char* next;
        double comes;
        const char* attention;
    };
    for (const Handover& h : {Handover{"brushDustGo", "wiperCome", 1.0, "wiperBlink"},
                              Handover{"wiperGo", "brushSpiderCome", 2.0, "brushSpiderBlink"},
                              Handover{"brushSpiderGo", "towelCome", 2.0, "towelAni"}}) {
        story.push_back({"anim", "level1.csb", h.gone, kPlayer});
        story.push_back({"anim", "level1.csb", h.next, h.comes});
        story.push_back({"anim", "level1.csb", h.attention, 1.0});
    }
    story.insert(story.end(),
                 {
                     {"anim", "level1.csb", "towelGo", kPlayer},
                     {"anim", "level1.csb", "itemPAni1", 2.0},
                     // The dust piles; then the stairs' close-up.
                     {"anim", "level1.csb", "itemPMove4", kPlayer},
                     {"anim", "level1.csb", "stairZoomInCome", 1.7},
                     {"anim", "level1.csb", "cementAni", 1.0},
                     // The tick's frame, the dialog two seconds later, its buttons after the
                     // celebration (0.33 + 0.15 + 1 s: the first frame past 1.48 s).
                     {"frame", "level1.csb", "3910", kPlayer},
                     {"layer", "", "LevelUp", 2.0},
                     {"anim", "levelUpMenu.csb", "ToyRewardGiven", 0.0},
                     {"anim", "levelUpMenu.csb", "TextAni", 1.5},
                 });
    double at = run.timeOf("scene", {{"name", "GamePlaySceneCleaning"}});
    ASSERT_GT(at, 0.0);
    for (const Step& step : story) {
        const std::string ev = step.ev;
        json match;
        if (ev == "effect") match = {{"file", step.file}};
        if (ev == "anim") match = {{"file", step.file}, {"name", step.name}};
        if (ev == "frame") match = {{"file", step.file}, {"frame", std::stoi(step.name)}};
        if (ev == "layer") match = {{"name", step.name}};
        const double t = run.timeOf(ev, match, at);
        ASSERT_GE(t, at) << ev << " " << step.file << " " << step.name << " never came after "
                         << at;
        if (step.gap >= 0.0) {
            EXPECT_NEAR(t - at, step.gap, 0.5 / 30.0)
                << ev << " " << step.file << " " << step.name << " at " << t;
        }
        at = t;
    }
}

}  // namespace
