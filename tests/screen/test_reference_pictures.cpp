// What only the screen shows, checked on the screen itself: headless screenshots at the moments
// that matter, cut to the region that matters (or the whole stage at a quarter of its size),
// compared with the pictures in tests/screen/references/. A pixel counts as changed when one
// of its channels is off by more than kChannelTolerance (anti-aliasing and blending round
// differently); a picture differs when more than kChangedShare of its pixels changed. A failure
// writes the picture taken and a diff (changed pixels in magenta over the reference, dimmed)
// into the build's tests/screen/actual/ and names both.
//
// To retake the references on purpose (the art or the drawing changed, and the new pictures
// were looked at): BK_RETAKE_REFERENCES=1 build/tests/screen/screen_tests (or
// tests/screen/retake.sh), then look at what changed in tests/screen/references/ and commit.
#include <gtest/gtest.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "levels/Levels.h"
#include "runner/GameRun.h"
#include "support/RgbPicture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kChannelTolerance = 48;
constexpr double kChangedShare = 0.005;
const fs::path kReferences = BK_TEST_DIR "/screen/references";
const fs::path kActual = BK_SCREEN_OUT;

using Picture = test::RgbPicture;

bool writePng(const fs::path& path, const Picture& p) {
    fs::create_directories(path.parent_path());
    return stbi_write_png(path.c_str(), p.width, p.height, 3, p.rgb.data(), p.width * 3) != 0;
}

// A region of the design area (origin bottom left, as the game places things), shrunk by
// `shrink` (each output pixel the mean of shrink x shrink pixels).
struct Region {
    int x = 0, y = 0, width = 960, height = 640;
    int shrink = 1;
};

Picture cut(const Picture& whole, const Region& r) {
    Picture out;
    out.width = r.width / r.shrink;
    out.height = r.height / r.shrink;
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    const int top = whole.height - (r.y + r.height);  // the PNG's rows run from the top
    for (int oy = 0; oy < out.height; ++oy)
        for (int ox = 0; ox < out.width; ++ox)
            for (int c = 0; c < 3; ++c) {
                int sum = 0, n = 0;
                for (int dy = 0; dy < r.shrink; ++dy)
                    for (int dx = 0; dx < r.shrink; ++dx) {
                        const int x = r.x + ox * r.shrink + dx, y = top + oy * r.shrink + dy;
                        if (x < 0 || y < 0 || x >= whole.width || y >= whole.height) continue;
                        sum += whole.pixel(x, y)[c];
                        ++n;
                    }
                out.rgb[(static_cast<std::size_t>(oy) * out.width + ox) * 3 + c] =
                    static_cast<std::uint8_t>(n ? sum / n : 0);
            }
    return out;
}

// Compares a screenshot's region with its reference (or retakes the reference).
void expectLooksLike(const std::string& shot, const Region& region, const std::string& name) {
    SCOPED_TRACE(name);
    const Picture whole = test::readRgbPicture(shot);
    ASSERT_EQ(whole.width, 960) << shot << " was not written";
    const Picture actual = cut(whole, region);
    const fs::path reference = kReferences / (name + ".png");
    if (std::getenv("BK_RETAKE_REFERENCES")) {
        ASSERT_TRUE(writePng(reference, actual)) << reference;
        std::cout << "retaken: " << reference.string() << "\n";
        return;
    }
    const Picture want = test::readRgbPicture(reference);
    ASSERT_TRUE(want.width == actual.width && want.height == actual.height)
        << reference << " is missing or of another size (" << want.width << " x " << want.height
        << "); retake it with BK_RETAKE_REFERENCES=1";
    Picture diff = want;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < diff.rgb.size(); i += 3) {
        bool off = false;
        for (int c = 0; c < 3; ++c)
            off |= std::abs(int(want.rgb[i + c]) - int(actual.rgb[i + c])) > kChannelTolerance;
        changed += off;
        const std::uint8_t dim[3] = {255, 0, 255};
        for (int c = 0; c < 3; ++c)
            diff.rgb[i + c] = off ? dim[c] : static_cast<std::uint8_t>(64 + want.rgb[i + c] / 4);
    }
    const std::size_t allowed =
        static_cast<std::size_t>(kChangedShare * actual.width * actual.height);
    if (changed > allowed) {
        const fs::path taken = kActual / (name + ".png"), marked = kActual / (name + ".diff.png");
        writePng(taken, actual);
        writePng(marked, diff);
        ADD_FAILURE() << name << ": " << changed << " of " << actual.width * actual.height
                      << " pixels differ from " << reference.string() << " (at most " << allowed
                      << "); the picture taken: " << taken.string()
                      << ", the differences in magenta: " << marked.string();
    }
}

// The main menu's sound switch: off after one tap, on again after the next.
TEST(ReferencePictures, TheSoundSwitchWearsThePictureOfWhatItIsNow) {
    test::DataFolder data;
    const std::string d = data.path() + "/";
    const auto run =
        test::runGame("wait 7\nscreenshot " + d + "on.png\n" + "tap 750 35\nwait 1\nscreenshot " +
                          d + "off.png\n" + "tap 750 35\nwait 1\nscreenshot " + d + "again.png\n",
                      data.path());
    test::expectClean(run);
    const Region button{705, 0, 90, 80};
    expectLooksLike(d + "on.png", button, "menu-sound-on");
    expectLooksLike(d + "off.png", button, "menu-sound-off");
    expectLooksLike(d + "again.png", button, "menu-sound-on");
    const auto writes = run.writes("soundState");
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0]["value"], false);
    EXPECT_EQ(writes[1]["value"], true);
}

// The query takes no argument: a line with one is reported, not read as the bare query.
TEST(ParticleQuery, ALineWithAnArgumentIsAnError) {
    test::DataFolder data;
    const auto run = test::runGame("wait 1\nparticles now\nparticles\n", data.path());
    EXPECT_EQ(run.status, 3);
    EXPECT_FALSE(run.first("error", {{"line", 2}}).is_null());
    EXPECT_EQ(run.all("particles").size(), 1u);
}

// Each room from its opening: what runs there, where its first basket thing rests after a
// release away from the basket has sent it home, and the burst of its first success, running
// and then stopped when its time is up.
struct Room {
    int number;
    double intro;           // seconds from the room's button to its first thing on offer
    const char* releaseAt;  // a point whose straight road from the thing misses the basket
};
void PrintTo(const Room& r, std::ostream* os) {
    *os << "level" << r.number;
}
const Room kRooms[] = {{1, 11, "600 80"}, {2, 5, "260 400"}, {3, 5, "250 400"}, {4, 5, "600 400"}};

class RoomOnScreen : public ::testing::TestWithParam<Room> {
  protected:
    static std::string script(const Room& r, const std::string& d) {
        const std::string n = std::to_string(r.number);
        return "wait 7\ntap @playBtn\nwait 3.5\ntap @select" + n + "\nwait " +
               std::to_string(r.intro) + "\nparticles\ndump item1\nscreenshot " + d + "open.png\n" +
               "drag @item1 " + r.releaseAt + "\nwait 1.5\nscreenshot " + d + "home.png\n" +
               "drag @item1 @basket\nframes 40\nparticles\nscreenshot " + d + "burst.png\n" +
               "wait 1.5\nparticles\nscreenshot " + d + "after.png\n";
    }
    // The `particle` events of the query at time t.
    static std::vector<nlohmann::json> systemsAt(const test::GameRun& run, double t) {
        std::vector<nlohmann::json> out;
        for (const auto& e : run.all("particle"))
            if (e["t"] == t) out.push_back(e);
        return out;
    }
    static nlohmann::json explosion(const std::vector<nlohmann::json>& systems) {
        for (const auto& s : systems)
            if (s["file"] == "particles/explosion.plist") return s;
        return nullptr;
    }
};

TEST_P(RoomOnScreen, OpensStillThenSendsAThingHomeAndBurstsOnce) {
    const Room& room = GetParam();
    const std::string name = "level" + std::to_string(room.number);
    test::DataFolder data;
    const std::string d = data.path() + "/";
    const auto run = test::runGame(script(room, d), data.path());
    test::expectClean(run);
    const auto queries = run.all("particles");
    ASSERT_EQ(queries.size(), 3u);

    // Opened: every system of the room there, and not one emitting or showing a particle.
    const auto opened = systemsAt(run, queries[0]["t"].get<double>());
    EXPECT_EQ(queries[0]["count"].get<std::size_t>(), opened.size());
    std::set<std::string> names;
    for (const auto& s : opened) {
        names.insert(s["name"].get<std::string>());
        EXPECT_EQ(s["active"], false) << s.dump();
        EXPECT_EQ(s["live"], 0) << s.dump();
    }
    for (const std::string& stopped : levelTables(room.number).stoppedParticles) {
        const std::string last = stopped.substr(stopped.rfind('/') + 1);
        EXPECT_TRUE(names.count(last)) << "no particle system " << stopped;
    }
    EXPECT_FALSE(explosion(opened).is_null());
    expectLooksLike(d + "open.png", {0, 0, 960, 640, 4}, name + "-open");
    // Up close where the first tool's particles will rise: nothing yet.
    const std::string first = levelTables(room.number).tools.at(0).particle;
    const auto at = std::find_if(opened.begin(), opened.end(),
                                 [&](const nlohmann::json& s) { return s["name"] == first; });
    ASSERT_NE(at, opened.end()) << first;
    expectLooksLike(d + "open.png",
                    {(*at)["x"].get<int>() - 100, (*at)["y"].get<int>() - 100, 200, 200},
                    name + "-open-" + first);

    // Home: the region around where the thing stood before it was taken.
    const auto item = test::nodeDumps(run, "item1");
    ASSERT_EQ(item.size(), 1u);
    const int x = item[0]["x"].get<int>(), y = item[0]["y"].get<int>();
    expectLooksLike(d + "home.png", {x - 60, y - 60, 120, 120}, name + "-home");

    // The burst of the success: running, then over.
    const Region middle{280, 120, 400, 400, 2};
    const auto during = explosion(systemsAt(run, queries[1]["t"].get<double>()));
    ASSERT_FALSE(during.is_null());
    EXPECT_GT(during["live"].get<int>(), 0) << "no burst at the success";
    expectLooksLike(d + "burst.png", middle, name + "-burst");
    const auto after = explosion(systemsAt(run, queries[2]["t"].get<double>()));
    ASSERT_FALSE(after.is_null());
    EXPECT_EQ(after["active"], false);
    EXPECT_EQ(after["live"], 0) << "the burst goes on past its time";
    expectLooksLike(d + "after.png", middle, name + "-after");
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomOnScreen, ::testing::ValuesIn(kRooms), [](const auto& info) {
    return "level" + std::to_string(info.param.number);
});

}  // namespace
