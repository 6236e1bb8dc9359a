// The autoplay bot plays every level there is, headless, and says how long each took.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <functional>
#include <nlohmann/json.hpp>

#include "runner/GameRun.h"
#include "support/PackOverlay.h"

namespace {

TEST(Autoplay, FinishesEveryExistingLevelAndPrintsItsTime) {
    test::DataFolder data;
    const std::string out = data.path() + "/out.txt";
    const std::string cmd = std::string(BK_BINARY) + " --headless --autoplay --data " +
                            data.path() + " > " + out + " 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(WIFEXITED(rc)) << text.str();
    EXPECT_EQ(WEXITSTATUS(rc), 0) << text.str();
    EXPECT_NE(text.str().find("level 1: "), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("autoplay: reached the end of the last level"), std::string::npos);

    // The whole run's game time covers every level's, and the speed is that over the wall time.
    const std::string all = text.str();
    double levels = 0.0;
    const std::regex level(R"(level \d+: ([0-9.]+) s)");
    for (auto it = std::sregex_iterator(all.begin(), all.end(), level);
         it != std::sregex_iterator(); ++it)
        levels += std::stod((*it)[1]);
    std::smatch m;
    const std::regex total(R"(autoplay: ([0-9.]+) s of game time in ([0-9.]+) ms, ([0-9]+) times)");
    ASSERT_TRUE(std::regex_search(all, m, total)) << all;
    const double played = std::stod(m[1]), wall = std::stod(m[2]) / 1000.0, times = std::stod(m[3]);
    EXPECT_GE(played, levels);
    ASSERT_GT(wall, 0.0);
    EXPECT_NEAR(times, played / wall, 0.02 * played / wall + 1.0);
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
