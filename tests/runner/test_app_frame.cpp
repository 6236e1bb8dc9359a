// The launch, the main menu, level selection and the exit dialog, played through the runner.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "runner/GameRun.h"

using nlohmann::json;
using test::DataFolder;
using test::runGame;

namespace {

// The main menu has finished its entry sequence at about 3.5 + 0.5 + 2.9 s.
constexpr const char* kToMenu = "wait 7\n";
// The 3.5 s after the tap cover the fade and the second in which the level buttons are still dead;
// LevelSelection shows that 2.2 s is too short for them.
constexpr const char* kToSelection = "wait 7\ntap @playBtn\nwait 3.5\n";

// Five seconds of script are enough, as the menu's scene event is due at 4.0 s: 3.5 s of loading
// animation and 0.5 s of fade.
TEST(Launch, LoadingScreenHandsOverToTheMenuAndTheLaunchKeysAreWrittenInOrder) {
    DataFolder data;
    auto run = runGame("wait 5\n", data.path());
    EXPECT_EQ(run.status, 0);
    // timeOf gives -1 for a missing event, so comparing with 0.0 also proves that the event is
    // there.
    EXPECT_EQ(run.timeOf("scene", {{"name", "Splash"}}), 0.0);
    EXPECT_NEAR(run.timeOf("scene", {{"name", "MainMenu"}}), 4.0, 0.05);

    std::vector<std::string> keys;
    // Only writes stamped exactly 0.0 count as launch writes. This keeps the touchState write at
    // 3.5 s out of the list.
    for (const auto& e : run.all("store"))
        if (e["t"].get<double>() == 0.0) keys.push_back(e["key"]);
    // Order, count and spelling all matter here: the keys are compared as plain strings, so an odd
    // spelling must stay the same as the one the game stores.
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
    // The second write falls at the end of the loading animation, half a second before the menu's
    // scene event. If it is missing, at() throws and the test fails.
    EXPECT_NEAR(run.writes("touchState").at(1)["t"].get<double>(), 3.5, 0.05);

    EXPECT_FALSE(run.first("host", {{"call", "showAd"}, {"slot", 1}}).is_null());
    EXPECT_FALSE(run.first("music", {{"file", "bg.mp3"}, {"loop", true}}).is_null());
}

TEST(Launch, BackgroundFreezesTheLoadingScreen) {
    DataFolder data;
    // Trace time runs on in the background: 4.0 s of play plus 10 s frozen puts the menu at 14 s,
    // inside a script of 15 s.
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
    // The wait of 5 s after the tap has to cover the fade, this call and the banner write that
    // follows it.
    const double show = run.timeOf("host", {{"call", "showAd"}, {"slot", 2}});
    // The scene event is traced when the fade is over, the ad load when it starts, so the load
    // comes first by the 0.5 s of the fade.
    EXPECT_NEAR(selection - load, 0.5, 0.05);
    EXPECT_NEAR(show - load, 2.0, 0.05);
    const auto banner = run.writes("BigBannerload");
    // Fatal on a wrong count, because the next lines index the second write. That write is due 2.2
    // s after the load, so 0.2 s after the ad is shown.
    ASSERT_EQ(banner.size(), 2u);
    EXPECT_EQ(banner[1]["value"], true);
    EXPECT_NEAR(banner[1]["t"].get<double>() - load, 2.2, 0.05);
}

TEST(LevelSelection, ButtonsComeAliveOneSecondAfterTheFade) {
    DataFolder data;
    // Tapped at once: nothing; after the second: level 1 starts.
    auto early = runGame(std::string(kToMenu) + "tap @playBtn\nwait 2.2\ntap @select1\nwait 2\n",
                         data.path());
    // The script runs on for 2 s after the tap, so a scene change it had started would have
    // reached the trace.
    EXPECT_TRUE(early.first("scene", {{"name", "GamePlaySceneCleaning"}}).is_null());

    DataFolder data2;
    // Played in a second folder, so nothing the early run stored can affect it.
    auto late = runGame(std::string(kToSelection) + "tap @select2\nwait 2\n", data2.path());
    EXPECT_FALSE(late.first("scene", {{"name", "GamePlaySceneCleaning2"}}).is_null());
}

TEST(LevelSelection, HomeReturnsToTheMenu) {
    DataFolder data;
    // The home button is tapped by position, at the same 2.2 s at which a level button still does
    // nothing: it does not share their delay.
    auto run =
        runGame(std::string(kToMenu) + "tap @playBtn\nwait 2.2\ntap 460 35\nwait 2\n", data.path());
    const double selection = run.timeOf("scene", {{"name", "GamePlaySceneSelection"}});
    ASSERT_GT(selection, 0.0);
    // The search starts at the selection's time because the launch has already traced a MainMenu
    // event. With no return to the menu the result is -1 and the check fails.
    EXPECT_GT(run.timeOf("scene", {{"name", "MainMenu"}}, selection), selection);
}

// The first run opens and closes the dialog with the back key, the second leaves the game through
// its yes button.
TEST(ExitDialog, BackOpensAndClosesAndYesQuits) {
    DataFolder data;
    auto run = runGame(
        std::string(kToMenu) + "key back\nwait 1\nkey back\nwait 2\nget touchState\n", data.path());
    const auto visible = run.writes("exitVisible");
    // The first write is the one made at launch, so the two key presses are at indexes 1 and 2.
    ASSERT_GE(visible.size(), 3u);
    EXPECT_EQ(visible[1]["value"], true);   // the first press opens
    EXPECT_EQ(visible[2]["value"], false);  // the second closes
    const double closed = visible[2]["t"].get<double>();
    const auto touch = run.writes("touchState");
    // Touches are unlocked 1.5 s after the dialog closes, which is why the script waits 2 s after
    // the second press. A shorter wait would end the run before this write.
    EXPECT_NEAR(touch.back()["t"].get<double>() - closed, 1.5, 0.05);
    EXPECT_EQ(touch.back()["value"], true);

    DataFolder data2;
    auto quit =
        runGame(std::string(kToMenu) + "key back\nwait 1\ntap @yes\nwait 5\n", data2.path());
    EXPECT_EQ(quit.status, 0);
    const auto q = quit.first("quit");
    ASSERT_FALSE(q.is_null());
    EXPECT_EQ(q["status"], 0);
    // The tap comes at 7 + 1 = 8 s, while the script would last until 13 s.
    EXPECT_LT(q["t"].get<double>(), 9.0);  // ended at the tap, not at the end of the script
}

TEST(SoundSwitch, TogglesOnlyWhileTouchesAreUnlockedAndSurvivesARelaunch) {
    DataFolder data;
    // The same spot is tapped twice, first with touchState forced to false and then to true, so
    // the lock is the only difference between the two taps.
    auto run = runGame(std::string(kToMenu) +
                           "set touchState bool false\ntap 750 35\nwait 0.5\nget soundState\n"
                           "set touchState bool true\ntap 750 35\nwait 0.5\nget soundState\n",
                       data.path());
    const auto values = run.all("value");
    // One value event for each get line, in script order; the count is checked before indexing.
    ASSERT_EQ(values.size(), 2u);
    EXPECT_TRUE(values[0]["value"].is_null());  // locked: never written
    EXPECT_EQ(values[1]["value"], false);
    EXPECT_FALSE(run.first("volume", {{"value", 0.0}}).is_null());

    // Runs in the same data folder on purpose: the stored soundState has to be read back by a new
    // process.
    auto again = runGame("wait 5\n", data.path());
    // The new menu's helper applies the stored choice at once.
    EXPECT_FALSE(again.first("volume", {{"value", 0.0}}).is_null());
    // With the sound stored as off the music is not even started, whereas a first launch traces
    // bg.mp3.
    EXPECT_TRUE(again.first("music").is_null());
}

// One setup of the privacy button: whether it is turned on, the extra command line arguments and
// the page that should open.
struct PrivacyCase {
    const char* what;
    bool buttonOn;  // "cookiesShow", which a host writes at launch
    const char* args;
    const char* page;  // the page the web view shows, as a suffix; empty: none is shown
};

// GoogleTest finds this by argument type, so it must stay in the namespace of PrivacyCase. It
// shows the description in failure output; the descriptions contain spaces and could not serve as
// test names.
void PrintTo(const PrivacyCase& c, std::ostream* os) {
    *os << c.what;
}

class PrivacyButton : public ::testing::TestWithParam<PrivacyCase> {};

TEST_P(PrivacyButton, ComesInWithTheMenuOpensItsPageAndTheCloseGivesTheMenuBack) {
    const PrivacyCase& c = GetParam();
    DataFolder data;
    // The setting comes before the menu wait, so it is stored at the start of the run. The tap by
    // position closes the popup, and the later tap on play shows whether the menu answers again.
    const std::string script =
        std::string(c.buttonOn ? "set cookiesShow bool true\n" : "") + kToMenu +
        "dump privacybtn\ntap @privacybtn\nwait 1\ntap 926.2 45.63\nwait 2.5\ntap @playBtn\n"
        "wait 5\ndump apppromotionbtn\n";
    auto run = runGame(script, data.path(), c.args);
    ASSERT_EQ(run.status, 0);
    const json button = run.first("node", {{"name", "privacybtn"}});
    ASSERT_FALSE(button.is_null());
    // These button checks run for the off case as well: cookiesShow decides whether a tap opens
    // the page, not whether the button is seen.
    EXPECT_EQ(button["visible"], true) << "the menu's animation brings it into view";
    EXPECT_GT(button["scale_x"].get<double>(), 0.0);
    EXPECT_EQ(button["opacity"], 255);

    const auto pages = run.all("webview");
    // Needs its own branch, since every string ends with an empty suffix and the check below would
    // pass for any address.
    if (std::string(c.page).empty()) {
        EXPECT_TRUE(pages.empty()) << "the button is off until a host turns it on";
    } else {
        ASSERT_EQ(pages.size(), 1u);
        const std::string url = pages[0]["url"];
        // Only the end is compared, because the folder in front of the bundled page depends on
        // where the assets are.
        EXPECT_TRUE(url.ends_with(c.page)) << url;
        if (url.starts_with("file://")) {
            EXPECT_TRUE(std::filesystem::exists(url.substr(7))) << "a page the game carries";
        }
        EXPECT_FALSE(run.first("layer", {{"name", "qoAppsPolicy"}}).is_null());
        const auto closed = run.writes("privacyload");
        // Guards the back() below, which must not be called on an empty list.
        ASSERT_FALSE(closed.empty());
        EXPECT_EQ(closed.back()["value"], true) << "the popup's close button";
    }
    EXPECT_FALSE(run.first("scene", {{"name", "GamePlaySceneSelection"}}).is_null())
        << "the menu is live again after the popup closed";
    const json more = run.first("node", {{"name", "apppromotionbtn"}});
    ASSERT_FALSE(more.is_null());
    EXPECT_EQ(more["visible"], true) << "level selection's animation brings it into view";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrivacyButton,
    ::testing::Values(PrivacyCase{"the bundled page by default", true, "",
                                  "/assets/privecypolicy/privacy.html"},
                      PrivacyCase{"the page given on the command line", true,
                                  "--privacy-url https://example.com/privacy-mobile.html",
                                  "https://example.com/privacy-mobile.html"},
                      PrivacyCase{"off while no host has turned it on", false, "", ""}));

// Extra arguments for the run, and whether debug lines should then reach the terminal.
struct TerminalCase {
    const char* args;
    bool debugShown;
};

class Terminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(Terminal, TheGamesDebugLinesShowOnlyWhenVerboseAndAreAlwaysTraced) {
    DataFolder data;
    // A touch on the menu writes the game's touch marker.
    auto run =
        runGame(std::string(kToMenu) + "tap 480 400\nwait 1\n", data.path(), GetParam().args);
    ASSERT_EQ(run.status, 0);
    std::ifstream in(data.path() + "/out.txt");
    // Reads the whole file, standard output and error together, as the game's command sends both
    // to out.txt.
    const std::string terminal((std::istreambuf_iterator<char>(in)), {});
    const std::string marker = " __ 1  __ e = 0";
    // Comparing the two booleans checks both directions: the marker must be there with --verbose
    // and absent without it. The terminal is searched for the marker as a part of its text, while
    // the trace must hold it as the exact text of a log event.
    EXPECT_EQ(terminal.find(marker) != std::string::npos, GetParam().debugShown) << terminal;
    EXPECT_FALSE(run.first("log", {{"text", marker}, {"level", "debug"}}).is_null())
        << "the trace has every line";
    EXPECT_EQ(terminal.find("no feed host configured") != std::string::npos, GetParam().debugShown)
        << "running without feeds is the default, not a warning";
}

INSTANTIATE_TEST_SUITE_P(Cases, Terminal,
                         ::testing::Values(TerminalCase{"", false},
                                           TerminalCase{"--verbose", true}));

}  // namespace
