// Headless screenshots are real pictures: the runner's `screenshot` draws the stage off-screen
// with the window's drawing code, so each screen gives its own, non-blank 960 x 640 picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "runner/GameRun.h"
#include "support/RgbPicture.h"

namespace {

using Picture = test::RgbPicture;

// Counts the distinct colours among every fourth pixel of every fourth row, so a 960 x 640 picture
// gives 240 x 160 = 38400 samples. A colour found only between the samples is missed.
std::size_t colours(const Picture& p) {
    std::set<test::Rgb> seen;
    for (int y = 0; y < p.height; y += 4)
        for (int x = 0; x < p.width; x += 4) seen.insert(p.at(x, y));
    return seen.size();
}

// The share, from 0 to 1, of sampled pixels that are not exactly equal. The bounds come from `a`
// alone, so `b` must be at least as large.
double differing(const Picture& a, const Picture& b) {
    std::size_t n = 0, diff = 0;
    for (int y = 0; y < a.height; y += 2)
        for (int x = 0; x < a.width; x += 2, ++n) diff += a.at(x, y) != b.at(x, y);
    // An empty `a` takes no samples and gives 0 instead of dividing by zero.
    return n ? static_cast<double>(diff) / static_cast<double>(n) : 0.0;
}

TEST(Screenshots, EachScreenIsItsOwnRealPicture) {
    test::DataFolder data;
    struct Shot {
        const char* name;
        const char* before;  // script lines that lead to the screen
    };
    // The order matters: all four run in one script, so level3's tap on @home starts from the room
    // level1 left open.
    const std::vector<Shot> shots = {
        {"menu", "wait 7\n"},
        {"level1", "tap @playBtn\nwait 3.5\ntap @select1\nwait 3\n"},
        {"level3", "tap @home\nwait 3\ntap @select3\nwait 3\n"},
        {"level4", "tap @home\nwait 3\ntap @select4\nwait 3\n"},
    };
    std::string script;
    for (const Shot& s : shots)
        script += std::string(s.before) + "screenshot " + data.path() + "/" + s.name + ".png\n";
    auto run = test::runGame(script, data.path());
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.all("screenshot").size(), shots.size());
    for (const char* scene :
         {"GamePlaySceneCleaning", "GamePlaySceneCleaning3", "GamePlaySceneCleaning4"})
        EXPECT_FALSE(run.first("scene", {{"name", scene}}).is_null()) << scene;

    std::vector<Picture> pictures;
    for (const Shot& s : shots) {
        const Picture p = test::readRgbPicture(data.path() + "/" + s.name + ".png");
        ASSERT_EQ(p.width, 960) << s.name;
        ASSERT_EQ(p.height, 640) << s.name;
        // A blank or single-colour frame would have one or two colours.
        EXPECT_GT(colours(p), 20u) << s.name;
        pictures.push_back(p);
    }
    // Each pair is compared once, 6 for four pictures. With 480 x 320 = 153600 samples, more than
    // 46080 must differ.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_GT(differing(pictures[i], pictures[j]), 0.3)
                << shots[i].name << " vs " << shots[j].name;
}

TEST(Screenshots, APictureThatCannotBeWrittenIsAnError) {
    test::DataFolder data;
    auto run = test::runGame("wait 1\nscreenshot /nonexistent-folder/x.png\n", data.path());
    EXPECT_EQ(run.status, 3);
    const auto shot = run.first("screenshot");
    ASSERT_FALSE(shot.is_null());
    EXPECT_EQ(shot["ok"], false);
    EXPECT_FALSE(run.first("error", {{"line", 2}}).is_null());
}

}  // namespace
