// Every screen that opens the more-games page answers again once the page is closed: the
// page's lock on the screen under it is given back.
#include <gtest/gtest.h>

#include <string>

#include "runner/GameRun.h"

namespace {

struct AfterPage {
    const char* name;
    const char* toScreen;  // script lines that bring the screen up, its buttons answering
    const char* opener;    // the screen's more-games button
    const char* then;      // tapped once the page is closed: "@name" or "x y"
    const char* leadsTo;   // the scene that tap leads to
};

void PrintTo(const AfterPage& c, std::ostream* os) {
    *os << c.name;
}

constexpr const char* kMenu = "wait 7\n";
constexpr const char* kSelection = "wait 7\ntap @playBtn\nwait 6\n";

class AfterMoreGames : public ::testing::TestWithParam<AfterPage> {};

TEST_P(AfterMoreGames, TheScreenAnswersOnceThePageIsClosed) {
    const AfterPage& c = GetParam();
    test::DataFolder data;
    const std::string script = std::string(c.toScreen) + "tap @" + c.opener +
                               "\nwait 2\ntap @crossbtn\nwait 2.5\ntap " + c.then + "\nwait 4\n";
    auto run = test::runGame(script, data.path());
    test::expectClean(run);
    const double opened = run.timeOf("layer", {{"name", "GamePlay"}});
    ASSERT_GT(opened, 0.0) << c.opener << " opened no page";
    const double closed = run.timeOf(
        "anim", {{"file", "promotion/moreappPromotionland.csb"}, {"name", "Empty"}}, opened);
    ASSERT_GT(closed, opened) << "the page's close button did nothing";
    EXPECT_GT(run.timeOf("scene", {{"name", c.leadsTo}}, closed), closed)
        << c.then << " did not answer after the page closed";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, AfterMoreGames,
    ::testing::Values(
        AfterPage{"main_menu_play", kMenu, "moreGames", "@playBtn", "GamePlaySceneSelection"},
        AfterPage{"selection_room", kSelection, "apppromotionbtn", "@select1",
                  "GamePlaySceneCleaning"},
        // The home button, drawn by the screen itself, has no name.
        AfterPage{"selection_home", kSelection, "apppromotionbtn", "460 35", "MainMenu"}),
    [](const ::testing::TestParamInfo<AfterPage>& info) { return std::string(info.param.name); });

}  // namespace
