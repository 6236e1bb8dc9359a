// The autoplay bot plays the whole game in one headless run, level 1 to the end-of-game dialog,
// and says how long each level took and the total.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <functional>
#include <nlohmann/json.hpp>

#include "runner/GameRun.h"
#include "support/PackOverlay.h"

namespace {

TEST(Autoplay, PlaysTheWholeGameAndPrintsEachLevelsTimeAndTheTotal) {
    test::DataFolder data;
    const std::string out = data.path() + "/out.txt";
    const std::string cmd = std::string(BK_BINARY) + " --headless --autoplay --data " +
                            data.path() + " > " + out + " 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string all = ss.str();
    ASSERT_TRUE(WIFEXITED(rc)) << all;
    EXPECT_EQ(WEXITSTATUS(rc), 0) << all;
    EXPECT_NE(all.find("autoplay: every level finished"), std::string::npos) << all;

    // One line per level, in order, and the total of them.
    std::vector<int> numbers;
    double levels = 0.0, total = -1.0;
    const std::regex level(R"(^level (\d): (\d+\.\d) s$)"), sum(R"(^total: (\d+\.\d) s$)");
    std::istringstream lines(all);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, level)) {
            numbers.push_back(std::stoi(m[1]));
            levels += std::stod(m[2]);
            EXPECT_GT(std::stod(m[2]), 30.0) << line;  // every room is minutes of stages
        } else if (std::regex_match(line, m, sum)) {
            total = std::stod(m[1]);
        }
    }
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4})) << all;
    EXPECT_NEAR(total, levels, 0.2) << all;

    // The whole run's game time covers every level's, and the speed is that over the wall time.
    std::smatch m;
    const std::regex speed(R"(autoplay: ([0-9.]+) s of game time in ([0-9.]+) ms, ([0-9]+) times)");
    ASSERT_TRUE(std::regex_search(all, m, speed)) << all;
    const double played = std::stod(m[1]), wall = std::stod(m[2]) / 1000.0, times = std::stod(m[3]);
    EXPECT_GE(played, levels);
    ASSERT_GT(wall, 0.0);
    EXPECT_NEAR(times, played / wall, 0.02 * played / wall + 1.0);
}

// What the bot must have seen of each room it played: the frame the tick jumps to and how
// long after it the level-complete dialog is laid over the room.
struct RoomEnd {
    const char* scene;
    const char* layout;
    int endFrame;
    double dialogAfter;  // seconds from the end frame to the dialog
};
constexpr RoomEnd kRooms[] = {
    {"GamePlaySceneCleaning", "level1.csb", 3910, 2.0},
    {"GamePlaySceneCleaning2", "level2.csb", 5130, 2.0},
    {"GamePlaySceneCleaning3", "level3.csb", 3910, 2.0},
    {"GamePlaySceneCleaning4", "level4.csb", 4780, 1.3 + 2.3},
};
constexpr double kHalfFrame = 0.5 / 30.0;

// The whole game played by the bot, read back from its trace: the screens in the order a
// child meets them, each of the four rooms to its end frame and its dialog, one line per room
// in turn, and a clean exit.
TEST(Autoplay, PlaysEachRoomInTurnToItsEndFrameAndDialog) {
    test::DataFolder data;
    const std::string out = data.path() + "/out.txt";
    const std::string trace = data.path() + "/trace.jsonl";
    // The bot's own budget ends a stuck level in game time; the kill only keeps a bot that
    // stopped counting it from holding up the suite.
    const std::string cmd = "timeout -s KILL 120 " + std::string(BK_BINARY) +
                            " --headless --autoplay --data " + data.path() + " --trace " + trace +
                            " > " + out + " 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    const std::string printed = text.str().substr(0, 4000);
    ASSERT_TRUE(WIFEXITED(rc)) << "killed, still playing after 120 s:\n" << printed;
    const int status = WEXITSTATUS(rc);
    EXPECT_EQ(status, 0) << printed;
    EXPECT_NE(printed.find("autoplay: every level finished"), std::string::npos) << printed;

    test::GameRun run;
    run.events = test::readTrace(trace);
    std::vector<std::string> scenes;
    for (const auto& e : run.all("scene")) scenes.push_back(e["name"]);
    ASSERT_GE(scenes.size(), 4u) << printed;
    EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + 3),
              (std::vector<std::string>{"Splash", "MainMenu", "GamePlaySceneSelection"}));

    // The rooms follow in number order, each one once.
    const std::vector<std::string> rooms(scenes.begin() + 3, scenes.end());
    ASSERT_EQ(rooms.size(), std::size(kRooms)) << printed;
    std::vector<std::string> reports;
    const std::regex report(R"(level (\d+): ([0-9.]+) s)");
    for (auto it = std::sregex_iterator(printed.begin(), printed.end(), report);
         it != std::sregex_iterator(); ++it)
        reports.push_back((*it)[0]);
    std::size_t played = 0;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const RoomEnd& room = kRooms[i];
        SCOPED_TRACE(room.scene);
        ASSERT_EQ(rooms[i], room.scene);
        const double entered = run.timeOf("scene", {{"name", room.scene}});
        ++played;
        const double end =
            run.timeOf("frame", {{"file", room.layout}, {"frame", room.endFrame}}, entered);
        ASSERT_GT(end, entered) << "the end frame was never reached";
        const double dialog = run.timeOf("layer", {{"name", "LevelUp"}}, end);
        ASSERT_GT(dialog, 0.0) << "no level-complete dialog after the end frame";
        EXPECT_NEAR(dialog - end, room.dialogAfter, kHalfFrame);
        ASSERT_GE(reports.size(), played);
        EXPECT_EQ(reports[played - 1].rfind("level " + std::to_string(i + 1) + ": ", 0), 0u)
            << reports[played - 1];
    }
    EXPECT_EQ(reports.size(), played) << printed;
    // The run ends where the bot said it did: after the last room's end-of-game dialog.
    const auto quit = run.first("quit");
    ASSERT_FALSE(quit.is_null());
    EXPECT_EQ(quit["status"], 0);
    test::expectNoWarnings(run);
}

// The level-complete dialog's next button made impossible to hit: the bot must not go round
// finishing the same level forever, but end the run naming the level that never came.
struct BrokenNext {
    const char* name;
    std::function<void(nlohmann::json& next)> change;
};

void forNode(nlohmann::json& node, const std::string& name,
             const std::function<void(nlohmann::json&)>& change) {
    if (node.value("name", "") == name) change(node);
    if (node.contains("children"))
        for (auto& child : node["children"]) forNode(child, name, change);
}

class AutoplayBudget : public ::testing::TestWithParam<BrokenNext> {};

TEST_P(AutoplayBudget, ALevelThatNeverComesEndsTheRunWithItsName) {
    const std::string layout = std::string(BK_SOURCE_DIR) + "/assets/scenes/levelUpMenu.csb";
    std::ifstream original(layout);
    nlohmann::json doc = nlohmann::json::parse(original);
    forNode(doc["root"], "next", GetParam().change);
    test::PackOverlay pack(std::string(BK_SOURCE_DIR) + "/assets", "scenes/levelUpMenu.csb",
                           doc.dump());

    test::DataFolder data;
    const std::string out = data.path() + "/out.txt";
    const std::string cmd = "timeout -s KILL 60 " + std::string(BK_BINARY) +
                            " --headless --autoplay --assets " + pack.root() + " --data " +
                            data.path() + " > " + out + " 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(WIFEXITED(rc)) << text.str().substr(0, 2000);
    EXPECT_EQ(WEXITSTATUS(rc), 1) << text.str().substr(0, 2000);
    EXPECT_NE(text.str().find("autoplay stopped: level 2 did not start within 600 s"),
              std::string::npos)
        << text.str().substr(0, 2000);
    int reports = 0;
    for (std::size_t at = 0; (at = text.str().find("level 1: ", at)) != std::string::npos; ++at)
        ++reports;
    EXPECT_EQ(reports, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoplayBudget,
                         ::testing::Values(BrokenNext{"MissingPicture",
                                                      [](nlohmann::json& n) {
                                                          n["image"] =
                                                              "ui/levelup/no-such-picture.png";
                                                      }},
                                           // A file that is there but is no picture: a sprite
                                           // of no size, as a download of 0 bytes would give.
                                           BrokenNext{"NotAPicture",
                                                      [](nlohmann::json& n) {
                                                          n["image"] = "scenes/levelUpMenu.csb";
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
