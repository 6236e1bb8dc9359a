// Guidance while a family's question is up over a room ("Leave the room?"): the child is being
// asked something, so the room's task is not said again over it, nor does the hand glide under
// it; once the question is answered and the room is back, a child still idle hears the task.
#include <gtest/gtest.h>

#include <string>

#include "runner/GameRun.h"

using test::DataFolder;
using test::runGame;

namespace {

struct Asked {
    const char* name;
    const char* button;  // what asks the question
};

const Asked kAsked[] = {{"home", "home"}, {"next", "next"}};

class GuidanceUnderQuestion : public ::testing::TestWithParam<Asked> {};

TEST_P(GuidanceUnderQuestion, NoHintWhileAskedAndTheHintAgainOnceAnswered) {
    DataFolder data;
    // The basket stage is on offer from about 21 s; the question waits 20 s for an answer.
    const std::string script =
        std::string("wait 7\ntap @playBtn\nwait 3.5\ntap @select1\nwait 12\n") + "tap @" +
        GetParam().button + "\nwait 14\ntap @leaveCross\nwait 8\n";
    auto run = runGame(script, data.path(), "--guidance --ask-before-leaving");
    test::expectClean(run);
    const double asked = run.timeOf("layer", {{"name", "LeaveCheck"}});
    ASSERT_GT(asked, 0.0) << "nothing was asked";
    const double stayed = run.timeOf("log", {{"text", "LeaveCheck: stay"}});
    ASSERT_GT(stayed, asked);
    for (const auto& e : run.all("guidance"))
        EXPECT_FALSE(e["t"].get<double>() > asked && e["t"].get<double>() < stayed)
            << "a hint under the question at " << e["t"] << ": " << e.dump();
    const double hinted = run.timeOf("guidance", {{"what", "hint"}}, stayed);
    EXPECT_GT(hinted, stayed) << "no hint after the room came back";
    EXPECT_LT(hinted, stayed + 7.0);
}

INSTANTIATE_TEST_SUITE_P(Rooms, GuidanceUnderQuestion, ::testing::ValuesIn(kAsked),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
