// The back key while a family's question is up (the leave check over a room): the question is
// answered first. Opened under it, the quit dialog only darkened the screen, with nothing a
// child could see to answer.
#include <gtest/gtest.h>

#include <string>

#include "runner/GameRun.h"

using test::DataFolder;
using test::runGame;

namespace {

// Level 1 from launch with its first basket item in, then home: the leave check is asked.
constexpr const char* kAsked =
    "wait 7\ntap @playBtn\nwait 3.5\ntap @select1\nwait 11\ndrag @item1 @basket\nwait 1.5\n"
    "tap @home\nwait 0.5\n";

// When "exitVisible" was written true after `after`, or -1.
double openedAfter(const test::GameRun& run, double after) {
    for (const auto& w : run.writes("exitVisible"))
        if (w["t"].get<double>() > after && w["value"] == true) return w["t"].get<double>();
    return -1.0;
}

TEST(BackKeyUnderQuestion, WaitsForTheAnswerThenOpensTheQuitDialog) {
    DataFolder data;
    auto run = runGame(
        std::string(kAsked) + "key back\nwait 1\ntap @leaveCross\nwait 0.5\nkey back\nwait 1\n",
        data.path(), "--ask-before-leaving");
    test::expectClean(run);
    const double asked = run.timeOf("layer", {{"name", "LeaveCheck"}});
    ASSERT_GT(asked, 0.0) << "nothing was asked";
    const double stayed = run.timeOf("log", {{"text", "LeaveCheck: stay"}});
    ASSERT_GT(stayed, asked);
    const double opened = openedAfter(run, asked);
    EXPECT_GT(opened, stayed) << "the quit dialog opened under the question at " << opened;
}

}  // namespace
