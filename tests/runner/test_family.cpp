// What stands between a child and the world outside, played through the runner: the parents'
// gate before every link out, the question before an unfinished room is left, and the rooms
// the child has finished, remembered on the level selection.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "runner/GameRun.h"

using nlohmann::json;
using test::DataFolder;
using test::GameRun;
using test::runGame;

namespace {

// Compared with the end of the opened url, so the test does not depend on anything that comes
// before it.
constexpr const char* kStoreLink = "market://details?id=com.tamblor.brightkeep";

// The window takes in its start but not its end, so an event stamped exactly at before is not
// counted. Left at its default, before is far beyond any run and the count goes on to the end.
int countAfter(const GameRun& run, const std::string& ev, double after, double before = 1e9) {
    int n = 0;
    for (const auto& e : run.all(ev)) {
        const double t = e["t"].get<double>();
        n += t >= after && t < before;
    }
    return n;
}

// The text must be the whole log line. Callers compare the result with the time of an earlier
// event, so a line that was never logged fails their checks as well.
double logTime(const GameRun& run, const std::string& text) {
    return run.timeOf("log", {{"text", text}});
}

// --- the parents' gate

struct Link {
    const char* name;
    const char* reach;   // from launch to the tap that would leave the game
    const char* ev;      // the event of leaving: "url" or "webview"
    const char* target;  // what it opens (the end of it)
    const char* back;    // after a gate that was not passed: what gives the menu back
};

// NoGate picks these by index, so a change of order changes what it runs. The reach of more_games
// first stores the keys its page needs. The privacy link opens straight from the menu, so it has
// no steps for getting back.
const Link kLinks[] = {
    {"rate_us", "wait 8\ntap @rateUs\nwait 1.5\ntap 400 310\n", "url", kStoreLink, "wait 1\n"},
    {"more_games",
     "wait 8\nset downloadmoreapps bool true\nset moregamelinkget0 string "
     "https://example.com/game0\ntap @moreGames\nwait 2\ntap @exitAd_0\n",
     "url", "https://example.com/game0", "tap @crossbtn\nwait 2.5\n"},
    {"privacy", "set cookiesShow bool true\nwait 8\ntap @privacybtn\n", "webview",
     "/privecypolicy/privacy.html", ""},
};

// The steps start half a second after the tap on the link. Besides choosing the checks, passes
// decides whether the script goes on to prove that the menu works again.
struct Attempt {
    const char* name;
    const char* steps;
    const char* outcome;  // the gate's log line
    bool passes;
};

// The holds lie on both sides of the gate's limit: 3.2 s brings the numbers up, 2 s does not. The
// third attempt taps the four number places, 150 apart, without a hold. It must end as closed,
// which shows that none of those taps was taken as a right or wrong answer. The 21 s wait outlasts
// the gate's own time limit.
const Attempt kAttempts[] = {
    {"held_then_the_number_heard",
     "down @gateHold\nwait 3.2\nup 480 300\nwait 0.2\ntap @gateAnswer\nwait 1\n",
     "ParentalGate: passed", true},
    {"held_then_another_number",
     "down @gateHold\nwait 3.2\nup 480 300\nwait 0.2\ntap @gateChoice\nwait 1\n",
     "ParentalGate: wrong number", false},
    {"a_tap_on_every_number_place_without_holding",
     "tap 255 300\ntap 405 300\ntap 555 300\ntap 705 300\ntap @gateClose\nwait 1\n",
     "ParentalGate: closed", false},
    {"held_too_short_then_left_alone", "down @gateHold\nwait 2\nup @gateHold\nwait 21\n",
     "ParentalGate: timed out", false},
};

// Both members are copies, but the strings inside are pointers to literals, so a case stays valid
// for the whole run.
struct GateCase {
    Link link;
    Attempt attempt;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of GateCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const GateCase& c, std::ostream* os) {
    *os << c.link.name << "/" << c.attempt.name;
}

class ParentalGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(ParentalGate, NothingLeavesTheGameUntilAGrownUpPassesThenExactlyOnce) {
    const auto& [link, attempt] = GetParam();
    DataFolder data;
    std::string script = std::string(link.reach) + "wait 0.5\n" + attempt.steps;
    // After a failed attempt the script returns to the menu and taps play. Reaching the selection
    // later proves that the gate no longer swallows touches. A passed attempt ends with the link
    // open, so it gets no such tail.
    if (!attempt.passes) script += std::string(link.back) + "tap @playBtn\nwait 4\n";
    // The flag is needed because a headless run shows no gate by default, as NoGate checks below.
    auto run = runGame(script, data.path(), "--parental-gate");
    test::expectClean(run);

    const double asked = run.timeOf("layer", {{"name", "ParentalGate"}});
    ASSERT_GT(asked, 0.0) << "no gate was shown";
    const double answered = logTime(run, attempt.outcome);
    ASSERT_GT(answered, asked) << "the gate did not end with: " << attempt.outcome;
    // The answer's own time is outside the window, so a link opened at the very moment of passing
    // does not count as early.
    EXPECT_EQ(countAfter(run, link.ev, 0.0, answered), 0) << "left the game before the answer";
    EXPECT_GE(run.timeOf("effect", {{"file", "sounds/family/grownUps.mp3"}}), asked)
        << "the gate did not say who it is for";
    if (attempt.passes) {
        // Counted over the whole run, so a link that opened twice fails here. The size is asserted
        // first because left[0] must exist.
        const auto left = run.all(link.ev);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_TRUE(left[0]["url"].get<std::string>().ends_with(link.target)) << left[0];
    } else {
        // This also covers the steps after the gate, so a link that opened late, on the way back
        // to the menu, would be caught.
        EXPECT_TRUE(run.all(link.ev).empty()) << "failing the gate opened something";
        EXPECT_GT(run.timeOf("scene", {{"name", "GamePlaySceneSelection"}}, answered), answered)
            << "the menu did not answer again once the gate was gone";
    }
}

// Three links times four attempts give twelve cases, with the attempts for one link next to each
// other.
std::vector<GateCase> gateCases() {
    std::vector<GateCase> out;
    for (const Link& l : kLinks)
        for (const Attempt& a : kAttempts) out.push_back({l, a});
    return out;
}

// GoogleTest accepts only letters, digits and underscores in these names and they must be unique,
// which is why the tables use names such as rate_us. The first case becomes
// rate_us_held_then_the_number_heard.
INSTANTIATE_TEST_SUITE_P(EveryLinkEveryAttempt, ParentalGate, ::testing::ValuesIn(gateCases()),
                         [](const ::testing::TestParamInfo<GateCase>& info) {
                             return std::string(info.param.link.name) + "_" +
                                    info.param.attempt.name;
                         });

// The second half of the pair is the command line for the run, and an empty string means no flag
// at all.
class NoGate : public ::testing::TestWithParam<std::pair<Link, const char*>> {};

// Headless, and whenever a family switched it off, the links open at once as they always did.
TEST_P(NoGate, TheLinkOpensAtOnce) {
    const auto& [link, args] = GetParam();
    DataFolder data;
    // The reach already ends with the tap that leaves, so one more second is enough for the event
    // to be logged.
    auto run = runGame(std::string(link.reach) + "wait 1\n", data.path(), args);
    test::expectClean(run);
    EXPECT_TRUE(run.first("layer", {{"name", "ParentalGate"}}).is_null());
    const auto left = run.all(link.ev);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0]["url"].get<std::string>().ends_with(link.target)) << left[0];
}

// The three links run without a flag, and the first runs again with the gate switched off by name.
// No name function is given, so the cases are simply numbered.
INSTANTIATE_TEST_SUITE_P(OffByDefaultHeadless, NoGate,
                         ::testing::Values(std::make_pair(kLinks[0], ""),
                                           std::make_pair(kLinks[1], ""),
                                           std::make_pair(kLinks[2], ""),
                                           std::make_pair(kLinks[0], "--no-parental-gate")));

// --- asking before a room is left

// Level 1 from launch with its first basket item in.
constexpr const char* kIntoRoom =
    "wait 7\ntap @playBtn\nwait 3.5\ntap @select1\nwait 11\ndrag @item1 @basket\nwait 1.5\n";
// The room goes on as a player would: the second item after the first.
constexpr const char* kGoOn = "drag @item2 @basket\nwait 1.5\ndump item1\ndump item2\n";

// The outcome is the exact log line the question ends with, which tells a chosen stay from one
// that came by timeout.
struct LeaveCase {
    const char* name;
    const char* answer;  // after home or next was tapped
    const char* outcome;
};

class LeaveCheck : public ::testing::TestWithParam<LeaveCase> {};

// Staying, or no answer, gives the room back as it was: what is done stays done and the next
// thing is on offer, exactly as in a run that never asked.
TEST_P(LeaveCheck, HomeOrNextInAnUnfinishedRoomAsksAndStayingKeepsTheRoom) {
    // The reference run uses the same flag but never taps home or next, so the question is the
    // only difference. A folder of its own for each run keeps saved progress from leaking into the
    // comparison.
    DataFolder straight;
    auto plain = runGame(std::string(kIntoRoom) + kGoOn, straight.path(), "--ask-before-leaving");
    test::expectClean(plain);

    for (const char* button : {"@home", "@next"}) {
        SCOPED_TRACE(button);
        DataFolder data;
        // The first item is already in the basket when the question comes, and the second is
        // dragged only after the answer. The dumps therefore show both that old progress was kept
        // and that the room takes touches again.
        auto run = runGame(
            std::string(kIntoRoom) + "tap " + button + "\nwait 0.5\n" + GetParam().answer + kGoOn,
            data.path(), "--ask-before-leaving");
        test::expectClean(run);
        const double asked = run.timeOf("layer", {{"name", "LeaveCheck"}});
        ASSERT_GT(asked, 0.0) << "nothing was asked";
        EXPECT_GE(run.timeOf("effect", {{"file", "sounds/family/leaveRoom.mp3"}}), asked);
        EXPECT_GT(logTime(run, GetParam().outcome), asked);
        // Counted from the question to the end of the run, so leaving late, during the second
        // drag, would fail too.
        EXPECT_EQ(countAfter(run, "scene", asked), 0) << "the room was left";
        for (const char* thing : {"item1", "item2"}) {
            const auto want = test::nodeDumps(plain, thing);
            const auto got = test::nodeDumps(run, thing);
            ASSERT_EQ(got.size(), 1u);
            ASSERT_EQ(want.size(), 1u);
            // Times are not compared, since waiting for an answer makes this run longer. What must
            // match exactly is where the items ended up and how they look.
            for (const char* field : {"x", "y", "visible", "opacity", "scale_x"})
                EXPECT_EQ(got[0][field], want[0][field]) << thing << " " << field;
        }
    }
}

// The third case taps twice away from the answers before using the cross. Those taps must neither
// answer the question nor reach the room below, or the item dumps would differ. The 21 s wait lets
// the question run out by itself.
INSTANTIATE_TEST_SUITE_P(
    Answers, LeaveCheck,
    ::testing::Values(LeaveCase{"cross", "tap @leaveCross\nwait 0.5\n", "LeaveCheck: stay"},
                      LeaveCase{"no_answer", "wait 21\n", "LeaveCheck: timed out"},
                      LeaveCase{"taps_beside_the_answers",
                                "tap 480 600\ntap 40 40\ntap @leaveCross\n"
                                "wait 0.5\n",
                                "LeaveCheck: stay"}),
    [](const auto& info) { return std::string(info.param.name); });

// The script is a whole run from launch, and leadsTo is the name of the scene that must follow the
// last tap.
struct LeaveWay {
    const char* name;
    const char* script;
    const char* args;
    const char* leadsTo;
    bool asks;
};

class LeaveWays : public ::testing::TestWithParam<LeaveWay> {};

TEST_P(LeaveWays, LeadWhereTheyAlwaysDidAskingOnlyInAnUnfinishedRoom) {
    const LeaveWay& w = GetParam();
    DataFolder data;
    auto run = runGame(w.script, data.path(), w.args);
    test::expectClean(run);
    const double asked = run.timeOf("layer", {{"name", "LeaveCheck"}});
    // Compared as a truth value, so a question where none belongs fails just as a missing one
    // does.
    EXPECT_EQ(asked > 0.0, w.asks);
    // The search starts late so that a scene passed on the way in is not taken for the
    // destination. Without a question it starts at 12 s: the selection is first entered soon after
    // the play tap at 7 s, while home in the room is tapped at about 21.5 s. With a question, its
    // own later time is used.
    const double left = run.timeOf("scene", {{"name", w.leadsTo}}, std::max(asked, 12.0));
    EXPECT_GT(left, 0.0) << "never reached " << w.leadsTo;
    if (w.asks) {
        EXPECT_GT(left, logTime(run, "LeaveCheck: leave"));
    }
}

// The two ticks show that home and next keep their own destinations after the question. The third
// way runs without the flag and must not ask. The last has the flag on but starts from the
// selection, where there is no room to lose.
INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveWays,
    ::testing::Values(LeaveWay{"home_then_tick",
                               "wait 7\ntap @playBtn\nwait 3.5\ntap @select1\nwait 11\n"
                               "tap @home\nwait 0.5\ntap @leaveTick\nwait 4\n",
                               "--ask-before-leaving", "GamePlaySceneSelection", true},
                      LeaveWay{"next_then_tick",
                               "wait 7\ntap @playBtn\nwait 3.5\ntap @select1\nwait 11\n"
                               "tap @next\nwait 0.5\ntap @leaveTick\nwait 4\n",
                               "--ask-before-leaving", "GamePlaySceneCleaning2", true},
                      LeaveWay{"home_unasked_when_off",
                               "wait 7\ntap @playBtn\nwait 3.5\ntap @select1\n"
                               "wait 11\ntap @home\nwait 4\n",
                               "", "GamePlaySceneSelection", false},
                      LeaveWay{"selection_home_never_asks",
                               "wait 7\ntap @playBtn\nwait 5\ntap 460 35\nwait 3\n",
                               "--ask-before-leaving", "MainMenu", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The script plays level 1 to its dialog before home is tapped. From there home leads to the main
// menu, whereas home inside the room leads to the selection.
TEST(LeaveCheckOnceFinished, TheDialogsHomeLeavesUnasked) {
    DataFolder data;
    auto run = runGame(test::scriptFile("level1.txt") + "tap @home\nwait 3\n", data.path(),
                       "--ask-before-leaving");
    test::expectClean(run);
    const double dialog = run.timeOf("layer", {{"name", "LevelUp"}});
    ASSERT_GT(dialog, 0.0);
    EXPECT_TRUE(run.first("layer", {{"name", "LeaveCheck"}}).is_null());
    // Searched from the dialog onwards, so a main menu seen earlier in the run does not count.
    EXPECT_GT(run.timeOf("scene", {{"name", "MainMenu"}}, dialog), dialog);
}

// --- rooms remembered

constexpr const char* kToSelection = "wait 7\ntap @playBtn\nwait 3.5\n";

// For each of the four rooms this asks for the stored value and dumps the star's node, so a test
// can check what was saved apart from what is drawn.
std::string starsOnTheSelection(const std::string& shot) {
    std::string s = kToSelection;
    for (int n = 1; n <= 4; ++n) {
        s += "get roomDone" + std::to_string(n) + "\n";
        s += "dump roomStar" + std::to_string(n) + "\n";
    }
    return s + "screenshot " + shot + "\n";
}

// A star that is missing and one that is hidden both count as not shown. The size is checked
// first, so d[0] is read only when there is exactly one dump.
bool starShown(const GameRun& run, int n) {
    const auto d = test::nodeDumps(run, "roomStar" + std::to_string(n));
    return d.size() == 1 && d[0]["found"] == true && d[0]["visible"] == true;
}

// Two separate launches share one data folder, so the stars in the second can only come from what
// the first one saved.
TEST(RoomsRemembered, AWholeGameStarsEveryRoomOnTheSelectionOfTheNextLaunch) {
    DataFolder data;
    // The output goes to a file in the data folder, errors included. A result of 0 means the
    // autoplay run ended normally, without which the second launch would prove nothing.
    const std::string cmd = std::string(BK_BINARY) + " --headless --autoplay --data " +
                            data.path() + " > " + data.path() + "/autoplay.txt 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    const std::string shot = data.path() + "/selection.png";
    auto run = runGame(starsOnTheSelection(shot), data.path());
    test::expectClean(run);
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const auto value = run.first("value", {{"key", "roomDone" + std::to_string(n)}});
        // Asserted before the next line reads a field, since a null event has none.
        ASSERT_FALSE(value.is_null());
        EXPECT_EQ(value["value"], true);
        EXPECT_TRUE(starShown(run, n));
    }
    EXPECT_EQ(run.first("screenshot", {})["ok"], true);
}

TEST(RoomsRemembered, OnlyATrueBooleanCountsAsDone) {
    DataFolder data;
    // The values are stored before the script leaves for the selection, so they are in place when
    // the stars are drawn. Both "yes" and 1 would pass a loose conversion to true, and neither may
    // light a star.
    auto run = runGame(
        "set roomDone1 string yes\nset roomDone2 int 1\nset roomDone3 bool true\n"
        "set roomDone4 bool false\n" +
            starsOnTheSelection(data.path() + "/selection.png"),
        data.path());
    test::expectClean(run);
    EXPECT_FALSE(starShown(run, 1)) << "a string";
    EXPECT_FALSE(starShown(run, 2)) << "an integer";
    EXPECT_TRUE(starShown(run, 3));
    EXPECT_FALSE(starShown(run, 4));
}

TEST(RoomsRemembered, EachFinishedRoomIsWrittenAsItsDialogOpens) {
    DataFolder data;
    auto run = runGame(test::scriptFile("level1.txt"), data.path());
    test::expectClean(run);
    const auto writes = run.writes("roomDone1");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0]["value"], true);
    // The tolerance of 0.001 s is far shorter than a frame, so the write has to fall together with
    // the dialog and not merely near it.
    EXPECT_NEAR(writes[0]["t"].get<double>(), run.timeOf("layer", {{"name", "LevelUp"}}), 0.001);
    for (const char* other : {"roomDone2", "roomDone3", "roomDone4"})
        EXPECT_TRUE(run.writes(other).empty()) << other;
}

// The end of the game: the room's celebration, then the house's stars (lit for the rooms
// finished), confetti and its own line, outlasting the room's; the buttons answer as ever.
TEST(EndOfGame, CelebratesTheWholeHouseLongerThanARoom) {
    DataFolder data;
    // Rooms 1 and 3 are marked as finished and room 2 is left unset, so lit and empty stars can be
    // told apart. The level script's SHOTS placeholder becomes the data folder, and the extra 4 s
    // let the celebration play out before the dumps.
    std::string script =
        "set roomDone1 bool true\nset roomDone3 bool true\n" +
        std::regex_replace(test::scriptFile("level4.txt"), std::regex("SHOTS"), data.path()) +
        "wait 4\n";
    for (int n = 1; n <= 4; ++n) script += "dump houseStar" + std::to_string(n) + "\n";
    script += "dump confetti\nscreenshot " + data.path() + "/end-of-game.png\n";
    auto run = runGame(script, data.path());
    test::expectClean(run);
    const double dialog = run.timeOf("layer", {{"name", "LevelUp"}});
    ASSERT_GT(dialog, 0.0);
    const double congratulation =
        run.timeOf("effect", {{"file", "sounds/congratulation.mp3"}}, dialog);
    // Accepts 1.44 to 1.52 s after the dialog, so the longer celebration may not delay the
    // buttons.
    EXPECT_NEAR(congratulation - dialog, 1.48, 0.04) << "the buttons answer when they always did";
    const double line = run.timeOf("effect", {{"file", "sounds/family/wholeHouse.mp3"}}, dialog);
    // With the congratulation at about 1.48 s, the line has to start later than about 2.48 s into
    // the dialog.
    EXPECT_GT(line, congratulation + 1.0) << "the game's own line comes after the room's";
    // All four stars pop, the empty one for room 2 included, so the count does not depend on how
    // many rooms are finished.
    int pops = 0;
    for (const auto& e : run.all("effect")) pops += e["file"] == "sounds/family/starPop.mp3";
    EXPECT_EQ(pops, 4);

    // Room 4 was just finished, 1 and 3 before: their stars are lit, room 2's is not.
    const char* want[] = {"family/starBig.png", "family/starEmpty.png", "family/starBig.png",
                          "family/starBig.png"};
    for (int n = 1; n <= 4; ++n) {
        const auto d = test::nodeDumps(run, "houseStar" + std::to_string(n));
        ASSERT_EQ(d.size(), 1u) << n;
        EXPECT_EQ(d[0]["visible"], true) << n;
        // Full scale means the star has finished popping by the time of the dump.
        EXPECT_EQ(d[0]["scale_x"], 1.0) << n;
        EXPECT_EQ(d[0]["image"], want[n - 1]) << n;
    }
    const auto confetti = test::nodeDumps(run, "confetti");
    ASSERT_EQ(confetti.size(), 1u);
    EXPECT_EQ(confetti[0]["found"], true);
}

}  // namespace
