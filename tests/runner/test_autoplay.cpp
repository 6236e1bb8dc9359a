// The autoplay bot plays every level there is, headless, and says how long each took.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "runner/GameRun.h"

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

}  // namespace
