// The launch, the main menu, level selection and the exit dialog, played through the runner.
#include <gtest/gtest.h>

#include "runner/GameRun.h"

using nlohmann::json;
using test::DataFolder;
using test::runGame;

namespace {

// The main menu has finished its entry sequence at about 3.5 + 0.5 + 2.9 s.
constexpr const char* kToMenu = "wait 7\n";
constexpr const char* kToSelection = "wait 7\ntap @playBtn\nwait 3.5\n";

TEST(Launch, LoadingScreenHandsOverToTheMenuAndTheLaunchKeysAreWrittenInOrder) {
    DataFolder data;
    auto run = runGame("wait 5\n", data.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.timeOf("scene", {{"name", "Splash"}}), 0.0);
    EXPECT_NEAR(run.timeOf("scene", {{"name", "MainMenu"}}), 4.0, 0.05);

    std::vector<std::string> keys;
    for (const auto& e : run.all("store"))
        if (e["t"].get<double>() == 0.0) keys.push_back(e["key"]);
    const std::vector<std::string> expected{"rulesMetaResponce",
                                            "rulesExitMetaResponce",
                                            "exitImagePath",
                                            "adImagePath",
                                            "newImagePath",
                                            "laodingImages",
                                            "downloadAdImageComplete",
                                            "downloadExitImageComplete",
                                            "downloadThumbImageComplete",
                                            "status",
                                            "touchState",
                                            "downloadBigBanner",
                                            "downloadmoreapps",
                                            "dDone",
                                            "exitVisible"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(run.writes("touchState").front()["value"], false);
    EXPECT_NEAR(run.writes("touchState").at(1)["t"].get<double>(), 3.5, 0.05);

    EXPECT_FALSE(run.first("host", {{"call", "showAd"}, {"slot", 1}}).is_null());
    EXPECT_FALSE(run.first("music", {{"file", "bg.mp3"}, {"loop", true}}).is_null());
}

TEST(Launch, BackgroundFreezesTheLoadingScreen) {
    DataFolder data;
    auto run = runGame("wait 1\nbackground\nwait 10\nforeground\nwait 4\n", data.path());
    // 1 s before, 3 s after: the 3.5 s animation and the fade resume where they stopped.
    EXPECT_NEAR(run.timeOf("scene", {{"name", "MainMenu"}}), 14.0, 0.05);
}

TEST(MainMenu, PlayLeadsToLevelSelectionWithItsInterstitial) {
    DataFolder data;
    auto run = runGame(std::string(kToMenu) + "tap @playBtn\nwait 5\n", data.path());
    const double selection = run.timeOf("scene", {{"name", "GamePlaySceneSelection"}});
    ASSERT_GT(selection, 0.0);
    // Entered (start of the fade) with its overlay: load slot 2 now, show it 2 s later.
    const double load = run.timeOf("host", {{"call", "loadAd"}, {"slot", 2}});
    const double show = run.timeOf("host", {{"call", "showAd"}, {"slot", 2}});
    EXPECT_NEAR(selection - load, 0.5, 0.05);
    EXPECT_NEAR(show - load, 2.0, 0.05);
    const auto banner = run.writes("BigBannerload");
    ASSERT_EQ(banner.size(), 2u);
    EXPECT_EQ(banner[1]["value"], true);
    EXPECT_NEAR(banner[1]["t"].get<double>() - load, 2.2, 0.05);
}

TEST(LevelSelection, ButtonsComeAliveOneSecondAfterTheFade) {
    DataFolder data;
    // Tapped at once: nothing; after the second: level 1 starts.
    auto early = runGame(std::string(kToMenu) + "tap @playBtn\nwait 2.2\ntap @select1\nwait 2\n",
                         data.path());
    EXPECT_TRUE(early.first("scene", {{"name", "GamePlaySceneCleaning"}}).is_null());

    DataFolder data2;
    auto late = runGame(std::string(kToSelection) + "tap @select2\nwait 2\n", data2.path());
    EXPECT_FALSE(late.first("scene", {{"name", "GamePlaySceneCleaning2"}}).is_null());
}

TEST(LevelSelection, HomeReturnsToTheMenu) {
    DataFolder data;
    auto run =
        runGame(std::string(kToMenu) + "tap @playBtn\nwait 2.2\ntap 460 35\nwait 2\n", data.path());
    const double selection = run.timeOf("scene", {{"name", "GamePlaySceneSelection"}});
    ASSERT_GT(selection, 0.0);
    EXPECT_GT(run.timeOf("scene", {{"name", "MainMenu"}}, selection), selection);
}

TEST(ExitDialog, BackOpensAndClosesAndYesQuits) {
    DataFolder data;
    auto run = runGame(
        std::string(kToMenu) + "key back\nwait 1\nkey back\nwait 2\nget touchState\n", data.path());
    const auto visible = run.writes("exitVisible");
    ASSERT_GE(visible.size(), 3u);
    EXPECT_EQ(visible[1]["value"], true);   // the first press opens
    EXPECT_EQ(visible[2]["value"], false);  // the second closes
    const double closed = visible[2]["t"].get<double>();
    const auto touch = run.writes("touchState");
    EXPECT_NEAR(touch.back()["t"].get<double>() - closed, 1.5, 0.05);
    EXPECT_EQ(touch.back()["value"], true);

    DataFolder data2;
    auto quit =
        runGame(std::string(kToMenu) + "key back\nwait 1\ntap @yes\nwait 5\n", data2.path());
    EXPECT_EQ(quit.status, 0);
    const auto q = quit.first("quit");
    ASSERT_FALSE(q.is_null());
    EXPECT_EQ(q["status"], 0);
    EXPECT_LT(q["t"].get<double>(), 9.0);  // ended at the tap, not at the end of the script
}

TEST(SoundSwitch, TogglesOnlyWhileTouchesAreUnlockedAndSurvivesARelaunch) {
    DataFolder data;
    auto run = runGame(std::string(kToMenu) +
                           "set touchState bool false\ntap 750 35\nwait 0.5\nget soundState\n"
                           "set touchState bool true\ntap 750 35\nwait 0.5\nget soundState\n",
                       data.path());
    const auto values = run.all("value");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_TRUE(values[0]["value"].is_null());  // locked: never written
    EXPECT_EQ(values[1]["value"], false);
    EXPECT_FALSE(run.first("volume", {{"value", 0.0}}).is_null());

    auto again = runGame("wait 5\n", data.path());
    // The new menu's helper applies the stored choice at once.
    EXPECT_FALSE(again.first("volume", {{"value", 0.0}}).is_null());
    EXPECT_TRUE(again.first("music").is_null());
}

}  // namespace
