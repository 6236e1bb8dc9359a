// The more-games page opened from the level-complete dialog: it hears its own buttons, gives
// the dialog back when closed, and the dialog's button answers as soon as it is on screen.
#include <gtest/gtest.h>

#include <string>

#include "runner/GameRun.h"

using nlohmann::json;

namespace {

constexpr const char* kPage = "promotion/moreappPromotionland.csb";

// Level 1 played up to its tick, which opens the dialog 2 s later.
std::string upToTheTick() {
    std::string s = test::scriptFile("level1.txt");
    const std::string tick = "tap @tickBtn\n";
    return s.substr(0, s.find(tick) + tick.size());
}

int count(const test::GameRun& run, const std::string& ev, const json& match, double after,
          double before = 1e9) {
    int n = 0;
    for (const auto& e : run.all(ev)) {
        const double t = e["t"].get<double>();
        if (t < after || t > before) continue;
        bool ok = true;
        for (auto it = match.begin(); it != match.end(); ++it)
            ok &= e.contains(it.key()) && e[it.key()] == it.value();
        n += ok;
    }
    return n;
}

TEST(DialogMoreGames, ThePageTurnsClosesAndGivesTheDialogBack) {
    test::DataFolder data;
    auto run = test::runGame(upToTheTick() + R"(wait 4
tap @moreGames
wait 1
tap @nextbtn
wait 1
tap @backbtn
wait 1
tap @crossbtn
wait 3
tap @next
wait 2
)",
                             data.path());
    test::expectClean(run);
    const double dialog = run.timeOf("layer", {{"name", "LevelUp"}});
    ASSERT_GT(dialog, 0.0);
    const double opened = run.timeOf("layer", {{"name", "GamePlay"}}, dialog);
    ASSERT_GT(opened, dialog) << "the dialog's button opened no page";

    // Each of the page's buttons is heard, in the order tapped.
    const double turned = run.timeOf("anim", {{"file", kPage}, {"name", "nextScreen"}}, opened);
    ASSERT_GT(turned, opened) << "the page's next arrow did nothing";
    const double back = run.timeOf("anim", {{"file", kPage}, {"name", "showScreen"}}, turned);
    ASSERT_GT(back, turned) << "the page's back arrow did nothing";
    const double closed = run.timeOf("anim", {{"file", kPage}, {"name", "Empty"}}, back);
    ASSERT_GT(closed, back) << "the page's close button did nothing";
    EXPECT_FALSE(run.first("store", {{"key", "MoreAppClick"}, {"value", true}}, back).is_null());

    // While the page was up nothing under it answered: no scene was left, and the dialog
    // played no selection sound of its own for the page's taps.
    EXPECT_EQ(count(run, "scene", json::object(), opened, closed), 0);
    EXPECT_EQ(count(run, "effect", {{"file", "sounds/selection.mp3"}}, opened + 0.1, closed), 0);

    // Closed, the dialog answers again: its next button leads to level 2.
    EXPECT_GT(run.timeOf("scene", {{"name", "GamePlaySceneCleaning2"}}, closed), closed);
}

TEST(DialogMoreGames, TheButtonAnswersOnceItIsOnScreen) {
    test::DataFolder data;
    // 3.2 s after the tick is 1.2 s into the dialog: its button is up, its celebration not over.
    auto run = test::runGame(upToTheTick() + R"(wait 3.2
dump moreGames
tap @moreGames
wait 0.5
tap @moreGames
wait 1
)",
                             data.path());
    test::expectClean(run);
    const double dialog = run.timeOf("layer", {{"name", "LevelUp"}});
    ASSERT_GT(dialog, 0.0);
    const auto button = test::nodeDumps(run, "moreGames");
    ASSERT_EQ(button.size(), 1u);
    ASSERT_EQ(button[0]["visible"], true);
    ASSERT_LT(button[0]["t"].get<double>() - dialog, 1.48) << "tapped after the dialog answers";

    // The first tap opened the page; the second, on the page, opened no second one.
    EXPECT_EQ(count(run, "layer", {{"name", "GamePlay"}}, dialog), 1);
    const double opened = run.timeOf("layer", {{"name", "GamePlay"}}, dialog);
    EXPECT_LT(opened - dialog, 1.48);
}

}  // namespace
