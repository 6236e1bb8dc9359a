// Pictures that claim to be small to one reader and huge to another, or that unpack to far more
// than their size, reach the screen from the pack and from the feed host; the game draws them
// as missing, names each, and its peak memory stays near that of a run without them.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/net/TestServer.h"
#include "runner/GameRun.h"
#include "support/HostilePictures.h"
#include "support/PackOverlay.h"

namespace fs = std::filesystem;

namespace {

const fs::path kPack = fs::path(BK_SOURCE_DIR) / "assets";

struct MeasuredRun {
    test::GameRun run;
    long peakKilobytes = 0;
};

// Runs the game as `runGame` does, through a child of our own so its peak memory can be read.
MeasuredRun measuredRun(const std::string& script, const std::string& data,
                        const std::string& extraArgs) {
    const std::string cmd = test::headlessGameCommand(script, data, extraArgs);
    MeasuredRun m;
    const pid_t child = fork();
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);  // the shell's, which covers the game it waited for
    m.run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    m.peakKilobytes = usage.ru_maxrss;
    m.run.events = test::readTrace(data + "/trace.jsonl");
    return m;
}

bool logged(const test::GameRun& run, const std::string& a, const std::string& b) {
    for (const auto& e : run.all("log")) {
        const std::string t = e["text"].get<std::string>();
        if (t.find(a) != std::string::npos && t.find(b) != std::string::npos) return true;
    }
    return false;
}

struct Hostile {
    const char* name;
    std::string bytes;
    const char* says;  // in the line that names the file
};

const std::vector<Hostile>& hostiles() {
    static const std::vector<Hostile> all{
        {"frame", test::gifWithLargeFrame(16384, 16384), "is not a PNG or JPEG picture"},
        {"cursor", test::tgaAndCursor(8192, 8192), "is not a PNG or JPEG picture"},
        {"bomb", test::pngBomb(256ull << 20), "its data unpacks to more than that"},
    };
    return all;
}

// More than this over a plain run of the same script is a picture's pixels.
constexpr long kAllowanceKilobytes = 48 * 1024;

const std::string kMenuShot = "wait 8\nscreenshot ";

class HostilePictures : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        test::DataFolder data;
        plainPeak_ = measuredRun(kMenuShot + data.path() + "/shot.png\nquit\n", data.path(), "")
                         .peakKilobytes;
    }
    static long plainPeak_;
};
long HostilePictures::plainPeak_ = 0;

TEST_F(HostilePictures, InThePackTheyAreDrawnAsMissingAndNamed) {
    for (const Hostile& h : hostiles()) {
        SCOPED_TRACE(h.name);
        test::PackOverlay pack(kPack, "ui/menu/bg.png", h.bytes);
        test::DataFolder data;
        const auto m = measuredRun(kMenuShot + data.path() + "/shot.png\nquit\n", data.path(),
                                   "--assets " + pack.root());
        EXPECT_EQ(m.run.status, 0);
        ASSERT_FALSE(m.run.first("screenshot", {{"ok", true}}).is_null());
        EXPECT_TRUE(logged(m.run, "bg.png", h.says));
        EXPECT_LT(m.peakKilobytes - plainPeak_, kAllowanceKilobytes)
            << "peak " << m.peakKilobytes << " kB against " << plainPeak_ << " kB";
    }
}

// The more-games page opened with the feed host offering these pictures, one a game.
MeasuredRun feedRun(const std::vector<std::string>& pictures) {
    testnet::TestServer server;
    std::string feed;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::string n = std::to_string(i);
        server.serve("/pics/" + n + ".jpg", pictures[i], 200, "image/jpeg");
        feed += "<name>G" + n + "</name><image>" + server.url("/pics/" + n + ".jpg") +
                "</image><link>market://details?id=g" + n + "</link>";
    }
    server.serve("/ads/mobileGameAd2.xml", feed, 200, "text/xml");
    test::DataFolder data;
    return measuredRun("settle 20\nwait 8\ntap @moreGames\nwait 2\nscreenshot " + data.path() +
                           "/shot.png\nquit\n",
                       data.path(), "--feed-host " + server.url("/ads/"));
}

TEST_F(HostilePictures, FromTheFeedHostTheyAreDrawnAsMissingAndNamed) {
    std::vector<std::string> pictures;
    for (const Hostile& h : hostiles()) pictures.push_back(h.bytes);
    const auto m = feedRun(pictures);
    EXPECT_EQ(m.run.status, 0);
    ASSERT_FALSE(m.run.first("screenshot", {{"ok", true}}).is_null());
    ASSERT_FALSE(m.run.first("layer", {{"name", "GamePlay"}}).is_null());
    for (std::size_t i = 0; i < hostiles().size(); ++i) {
        SCOPED_TRACE(hostiles()[i].name);
        EXPECT_TRUE(logged(m.run, "moregameName" + std::to_string(i) + ".jpg", hostiles()[i].says));
    }
    // Against the same run with small real pictures: a run with a feed host also loads the
    // network's module and its libraries, which a run without one never does.
    std::ifstream in(kPack / "promotion/loading/label.png", std::ios::binary);
    const std::string small{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(small.empty());
    const auto plain = feedRun(std::vector<std::string>(hostiles().size(), small));
    EXPECT_EQ(plain.run.status, 0);
    EXPECT_LT(m.peakKilobytes - plain.peakKilobytes, kAllowanceKilobytes)
        << "peak " << m.peakKilobytes << " kB against " << plain.peakKilobytes << " kB";
}

}  // namespace
