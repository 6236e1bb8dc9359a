// Guidance when a child is stuck, in every room, through the real binary: with --guidance the
// first stage's task is said as it begins, and after 6 s without a touch the hand glides from
// the thing on offer to its place while the task is said again, at most every 15 s; a tap on a
// thing that waits for a later stage gives "not yet" and a wiggle of the one on offer, and
// takes nothing. With --no-guidance none of it happens.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runner/GameRun.h"

namespace {

constexpr double kFrame = 1.0 / 30.0;

struct Room {
    int number;
    const char* scene;
};

struct Case {
    Room room;
    bool guidance;
};

std::string nameOf(const ::testing::TestParamInfo<Case>& info) {
    return "Room" + std::to_string(info.param.room.number) +
           (info.param.guidance ? "Guided" : "Unguided");
}

// From the level selection into the room; then 40 s with no touch, the hand dumped every
// 0.1 s; then a tap on the second basket thing (not on offer yet) and the first one dumped.
std::string script(int room) {
    std::string s = "wait 7\ntap @playBtn\nwait 3.5\ntap @select" + std::to_string(room) + "\n";
    for (int i = 0; i < 400; ++i) s += "wait 0.1\ndump hand\n";
    s += "tap @item2\nframes 3\ndump item1\nframes 30\ndump item1\n";
    return s;
}

double distance(const nlohmann::json& node, const nlohmann::json& point) {
    return std::hypot(node["x"].get<double>() - point[0].get<double>(),
                      node["y"].get<double>() - point[1].get<double>());
}

class GuidanceInEveryRoom : public ::testing::TestWithParam<Case> {};

TEST_P(GuidanceInEveryRoom, AfterSixIdleSecondsTheHandShowsTheWayAndTheTaskIsSaidAgain) {
    const Case& c = GetParam();
    test::DataFolder data;
    const auto run = test::runGame(script(c.room.number), data.path(),
                                   c.guidance ? "--guidance" : "--no-guidance");
    test::expectClean(run);
    const double entered = run.timeOf("scene", {{"name", c.room.scene}});
    ASSERT_GT(entered, 0.0);
    const std::string line =
        "sounds/level" + std::to_string(c.room.number) + "/speaking/basket.mp3";
    const auto hints = run.all("guidance");
    const auto hands = test::nodeDumps(run, "hand");
    ASSERT_EQ(hands.size(), 400u);

    if (!c.guidance) {
        EXPECT_TRUE(hints.empty()) << hints.front().dump();
        EXPECT_LT(run.timeOf("effect", {{"file", line}}), 0.0);
        EXPECT_LT(run.timeOf("effect", {{"file", "sounds/not-yet.mp3"}}), 0.0);
        for (const auto& h : hands) EXPECT_FALSE(h["visible"].get<bool>()) << h.dump();
        return;
    }

    // The basket stage says its task as it begins.
    const double begun = run.timeOf("effect", {{"file", line}}, entered);
    ASSERT_GT(begun, entered);
    // Six seconds later, untouched: the first hint, its line and the glide.
    const auto first = run.first("guidance", {{"what", "hint"}});
    ASSERT_FALSE(first.is_null());
    const double at = first["t"].get<double>();
    EXPECT_NEAR(at - begun, 6.0, kFrame);
    EXPECT_EQ(first["line"], line);
    EXPECT_NEAR(run.timeOf("effect", {{"file", line}}, begun + kFrame / 2), at, 1e-6);
    // The hand is shown on its way, nearer the place at each dump, then rests there.
    double last = 1e9;
    int onTheWay = 0;
    for (const auto& h : hands) {
        const double t = h["t"].get<double>();
        if (t <= at || t > at + 1.2) continue;
        EXPECT_TRUE(h["visible"].get<bool>()) << h.dump();
        const double left = distance(h, first["to"]);
        EXPECT_LT(left, last) << h.dump();
        last = left;
        ++onTheWay;
    }
    EXPECT_GE(onTheWay, 10);
    int there = 0;
    for (const auto& h : hands) {
        const double t = h["t"].get<double>();
        if (t < at + 1.25 || t > at + 1.65) continue;
        EXPECT_LT(distance(h, first["to"]), 1.0) << h.dump();
        ++there;
    }
    EXPECT_GE(there, 3);
    EXPECT_GT(distance(hands.front(), first["to"]), 100.0) << "the glide has a way to go";
    // Then it goes back as it was, and the next hint waits 15 s.
    for (const auto& h : hands) {
        if (h["t"].get<double>() > at + 2.0 && h["t"].get<double>() < at + 15.0 - kFrame) {
            EXPECT_FALSE(h["visible"].get<bool>()) << h.dump();
        }
    }
    const auto second = run.first("guidance", {{"what", "hint"}}, at + kFrame / 2);
    ASSERT_FALSE(second.is_null());
    EXPECT_NEAR(second["t"].get<double>() - at, 15.0, kFrame);

    // A tap on a thing whose turn has not come: "not yet", the thing on offer wiggles, and
    // nothing is taken (no pick sound).
    const double tapped = run.timeOf("effect", {{"file", "sounds/not-yet.mp3"}});
    ASSERT_GT(tapped, second["t"].get<double>());
    EXPECT_FALSE(run.first("guidance", {{"what", "not_yet"}, {"node", "item1"}}).is_null());
    EXPECT_LT(run.timeOf("effect", {{"file", "sounds/selection.mp3"}}, tapped - kFrame / 2), 0.0);
    const auto item = test::nodeDumps(run, "item1");
    ASSERT_EQ(item.size(), 2u);
    EXPECT_GT(std::abs(item[0]["rotation"].get<double>()), 1.0) << "wiggling";
    EXPECT_NEAR(item[1]["rotation"].get<double>(), 0.0, 1e-3) << "and still again";
}

INSTANTIATE_TEST_SUITE_P(Rooms, GuidanceInEveryRoom,
                         ::testing::Values(Case{{1, "GamePlaySceneCleaning"}, true},
                                           Case{{2, "GamePlaySceneCleaning2"}, true},
                                           Case{{3, "GamePlaySceneCleaning3"}, true},
                                           Case{{4, "GamePlaySceneCleaning4"}, true},
                                           Case{{1, "GamePlaySceneCleaning"}, false},
                                           Case{{2, "GamePlaySceneCleaning2"}, false},
                                           Case{{3, "GamePlaySceneCleaning3"}, false},
                                           Case{{4, "GamePlaySceneCleaning4"}, false}),
                         nameOf);

}  // namespace
