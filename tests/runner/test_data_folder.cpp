// The data folder across runs of the real binary: downloads a quit cuts off leave nothing
// behind, and what an earlier run left half-written is cleared at start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/net/TestServer.h"
#include "engine/store/FolderLock.h"
#include "runner/GameRun.h"

namespace fs = std::filesystem;
using test::DataFolder;
using test::runGame;

namespace {

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.insert(it->path().filename().string());
    return names;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::set<std::string> partFilesIn(const fs::path& folder) {
    std::set<std::string> parts;
    for (const auto& name : namesIn(folder))
        if (name.find(".part-") != std::string::npos) parts.insert(name);
    return parts;
}

TEST(DataFolderRuns, PicturesStillArrivingWhenTheGameQuitsLeaveNoPartFiles) {
    testnet::TestServer server;
    std::string feed;
    for (int i = 0; i < 11; ++i) {
        const std::string n = std::to_string(i);
        server.hang("/pics/" + n + ".jpg");  // a byte never comes
        feed += "<name>G" + n + "</name><image>" + server.url("/pics/" + n + ".jpg") +
                "</image><link>market://details?id=g" + n + "</link>";
    }
    server.serve("/ads/mobileGameAd2.xml", feed, 200, "text/xml");
    DataFolder data;
    // Half a second of wall time lets the feed arrive and the downloads open their files.
    auto run = runGame("settle 0.5\nquit\n", data.path(), "--feed-host " + server.url("/ads/"));
    EXPECT_EQ(run.status, 0);
    ASSERT_FALSE(run.all("download").empty()) << "the pictures were never asked for";
    int asked = 0;
    for (int i = 0; i < 11; ++i) asked += server.requestsFor("/pics/" + std::to_string(i) + ".jpg");
    EXPECT_GT(asked, 0) << "no download reached the server before the quit";
    EXPECT_EQ(partFilesIn(fs::path(data.path()) / "files"), std::set<std::string>{});
}

TEST(DataFolderRuns, PartFilesAnEarlierRunLeftAreRemovedAtStartAndNothingElse) {
    DataFolder data;
    const fs::path files = fs::path(data.path()) / "files";
    fs::create_directories(files);
    const std::set<std::string> leftovers{"moregameName0.jpg.part-0123456789abcdef",
                                          "gameName1.jpg.part-00000000000a0001"};
    const std::set<std::string> kept{"moregameName0.jpg", "notes.part-1",
                                     "photo.jpg.part-0123456789ABCDEF", "a.part-0123456789abcdefg"};
    for (const auto& name : leftovers) std::ofstream(files / name) << "half a picture";
    for (const auto& name : kept) std::ofstream(files / name) << "keep me";

    auto run = runGame("frames 1\n", data.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(namesIn(files), kept);
    bool said = false;
    for (const auto& e : run.all("log"))
        said |=
            e["text"].get<std::string>().find("removed 2 unfinished download") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST(DataFolderRuns, ASecondCopyOnTheSameFolderIsToldAndExitsWithFourTouchingNothing) {
    DataFolder data;
    {
        auto first = runGame("get soundState\n", data.path());
        ASSERT_EQ(first.status, 0);
    }
    const fs::path settings = fs::path(data.path()) / "settings.sqlite3";
    const auto before = fs::last_write_time(settings);
    const auto sizeBefore = fs::file_size(settings);
    // The second copy is given the first one's trace, as in a script that starts both.
    const std::string firstTrace = readFile(data.path() + "/trace.jsonl");
    ASSERT_FALSE(firstTrace.empty());
    {
        engine::FolderLock running(data.path());  // the copy already playing
        ASSERT_EQ(running.state(), engine::FolderLock::State::Held);
        auto second = runGame("set soundState bool false\n", data.path());
        EXPECT_EQ(second.status, 4);
        std::ifstream out(data.path() + "/out.txt");
        const std::string said{std::istreambuf_iterator<char>(out), {}};
        EXPECT_NE(said.find("already running with the data folder " + data.path() + ";"),
                  std::string::npos)
            << said;
        // Not a byte of trace either: the one there is still the first copy's.
        EXPECT_EQ(readFile(data.path() + "/trace.jsonl"), firstTrace)
            << "the second copy wrote the trace";
        EXPECT_EQ(fs::last_write_time(settings), before);
        EXPECT_EQ(fs::file_size(settings), sizeBefore);
    }
    // Once the first copy is gone, the folder is free again.
    auto third = runGame("get soundState\n", data.path());
    EXPECT_EQ(third.status, 0);
}

// The trace given as one of the data folder's own files is refused before anything is opened:
// the music the child turned off stays off.
TEST(DataFolderRuns, ATraceThatIsTheStoreIsRefusedAndTheSettingsStay) {
    DataFolder data;
    ASSERT_EQ(runGame("set soundState bool false\n", data.path()).status, 0);
    const std::string store = data.path() + "/settings.sqlite3";
    const std::string before = readFile(store);
    std::ofstream(data.path() + "/s.txt") << "frames 1\n";
    const std::string cmd = std::string(BK_BINARY) + " --headless --data " + data.path() +
                            " --script " + data.path() + "/s.txt --trace " + store + " > " +
                            data.path() + "/out.txt 2>&1";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 2);
    EXPECT_EQ(readFile(store), before);
    const auto after = runGame("get soundState\n", data.path());
    ASSERT_FALSE(after.first("value").is_null());
    EXPECT_EQ(after.first("value")["value"], false);
}

// Another copy on its own data folder writing the same trace: the second is refused (status 2)
// and the first copy's trace keeps every byte.
TEST(DataFolderRuns, ATraceAnotherCopyIsWritingIsLeftWhole) {
    DataFolder data;
    const std::string trace = data.path() + "/shared.jsonl";
    std::ofstream(trace) << "{\"t\":0,\"ev\":\"scene\",\"name\":\"Splash\"}\n";
    const std::string before = readFile(trace);
    const int held = ::open(trace.c_str(), O_WRONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);  // as the copy writing it holds it
    std::ofstream(data.path() + "/s.txt") << "frames 1\n";
    const std::string cmd = std::string(BK_BINARY) + " --headless --data " + data.path() +
                            "/other --script " + data.path() + "/s.txt --trace " + trace + " > " +
                            data.path() + "/out.txt 2>&1";
    const int rc = std::system(cmd.c_str());
    ::close(held);
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 2);
    EXPECT_EQ(readFile(trace), before);
    EXPECT_NE(readFile(data.path() + "/out.txt").find("another copy of the game is writing it"),
              std::string::npos);
}

// Under a file-size limit (ulimit -f) a write past it fails instead of ending the game: the
// store keeps the run's changes in memory, the trace that could not be written fails the run,
// and what was stored before is still there afterwards.
TEST(DataFolderRuns, AFileSizeLimitFailsWritesWithoutEndingTheGame) {
    DataFolder data;
    ASSERT_EQ(runGame("set soundState bool false\n", data.path()).status, 0);
    const std::string store = data.path() + "/settings.sqlite3";
    // A store larger than the limit cannot grow; the trace is cut after a few events.
    std::ofstream(data.path() + "/s.txt")
        << "set soundState bool true\nset big string " << std::string(3000, 'x') << "\nwait 3\n";
    const std::string cmd = "ulimit -f 2; exec " + std::string(BK_BINARY) + " --headless --data " +
                            data.path() + " --script " + data.path() + "/s.txt --trace " +
                            data.path() + "/limited.jsonl 2>/dev/null >/dev/null";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(rc), 2) << "the trace could not be written in full";
    const auto after = runGame("get soundState\nget big\n", data.path());
    EXPECT_EQ(after.status, 0);
    const auto values = after.all("value");
    ASSERT_EQ(values.size(), 2u);
    // Every page of the store lies past the limit: nothing of the limited run was kept.
    EXPECT_EQ(values[0]["value"], false);
    EXPECT_TRUE(values[1]["value"].is_null()) << values[1].dump().substr(0, 80);
}

// The child who turned the music off, on a machine where the data folder has become read-only:
// the game still starts muted (as an ordinary user; root would write anyway).
TEST(DataFolderRuns, AReadOnlyDataFolderStillKeepsTheMusicOff) {
    DataFolder data;
    const std::string folder = data.path() + "/data";
    fs::create_directory(folder);
    ASSERT_EQ(runGame("set soundState bool false\n", folder).status, 0);
    // The script and trace live beside the folder, where the ordinary user may write.
    fs::permissions(data.path(),
                    fs::perms::others_read | fs::perms::others_exec | fs::perms::group_read |
                        fs::perms::group_exec,
                    fs::perm_options::add);
    const std::string work = data.path() + "/work";
    fs::create_directory(work);
    fs::permissions(work, fs::perms::all);
    std::ofstream(work + "/s.txt") << "wait 5\nget soundState\n";
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        fs::permissions(entry.path(),
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    fs::permissions(folder,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const std::string asUser =
        geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const std::string cmd = asUser + BK_BINARY + " --headless --data " + folder + " --script " +
                            work + "/s.txt --trace " + work + "/t.jsonl > " + work +
                            "/out.txt 2>&1";
    const int rc = std::system(cmd.c_str());
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 0);

    const std::vector<nlohmann::json> events = test::readTrace(work + "/t.jsonl");
    bool valueSeen = false, saidNotKept = false;
    std::vector<double> volumes;
    for (const auto& e : events) {
        if (e["ev"] == "value" && e["key"] == "soundState") {
            valueSeen = true;
            EXPECT_EQ(e["value"], false);
        }
        if (e["ev"] == "volume") volumes.push_back(e["value"].get<double>());
        if (e["ev"] == "log" &&
            e["text"].get<std::string>().find("kept for this run only") != std::string::npos)
            saidNotKept = true;
    }
    EXPECT_TRUE(valueSeen);
    EXPECT_TRUE(saidNotKept);
    ASSERT_FALSE(volumes.empty());
    for (double v : volumes) EXPECT_EQ(v, 0.0) << "the music came back";
}

}  // namespace
