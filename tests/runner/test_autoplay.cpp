// The autoplay bot plays every level there is, headless, and says how long each took.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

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
}

}  // namespace
