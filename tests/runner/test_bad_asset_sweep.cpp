// Every layout and particle file of the pack, broken four ways (removed, garbage, cut in half,
// valid syntax of the wrong shape), under the real binary: the game autoplays and tours the
// screens with it, and must end by itself within the time limit, never by a signal, with a
// clean exit or a log line naming the file. The table is read from the pack, so a new file is
// swept without anyone adding it here.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "runner/GameRun.h"
#include "support/PackOverlay.h"

namespace fs = std::filesystem;

namespace {

enum class Damage { Removed, Garbage, Truncated, WrongShape };

struct SweepCase {
    std::string file;  // relative to the pack
    Damage damage;
};

const fs::path kPack = fs::path(BK_SOURCE_DIR) / "assets";
constexpr int kTimeLimitSeconds = 60;  // a run takes well under a second; past this it hangs

std::vector<SweepCase> everyCase() {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(kPack)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".csb" || ext == ".plist"))
            files.push_back(fs::relative(entry.path(), kPack).string());
    }
    std::sort(files.begin(), files.end());
    std::vector<SweepCase> cases;
    for (const auto& f : files)
        for (Damage d : {Damage::Removed, Damage::Garbage, Damage::Truncated, Damage::WrongShape})
            cases.push_back({f, d});
    return cases;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::optional<std::string> damaged(const SweepCase& c) {
    const bool layout = fs::path(c.file).extension() == ".csb";
    switch (c.damage) {
        case Damage::Removed:
            return std::nullopt;
        case Damage::Garbage: {
            std::string bytes;
            unsigned v = 12345;
            for (int i = 0; i < 700; ++i) {
                v = v * 1103515245u + 12345u;
                bytes += static_cast<char>(v >> 16);
            }
            return bytes;
        }
        case Damage::Truncated: {
            const std::string whole = readAll(kPack / c.file);
            return whole.substr(0, whole.size() / 2);
        }
        case Damage::WrongShape:
            return layout ? std::string(R"({"root": [1, 2, 3], "timeline": {"animations": {}}})")
                          : std::string(
                                "<plist><dict><key>maxParticles</key><dict/>"
                                "<key>speed</key><string>fast</string></dict></plist>");
    }
    return std::nullopt;
}

struct Outcome {
    bool signalled = false;
    int status = -1;
    std::string output;
    std::vector<std::string> screens;      // "scene NAME" and "layer NAME", in the trace's order
    std::vector<std::string> scriptLines;  // the script's lines that failed, "N: text"
};

Outcome runWith(const std::string& assets, const std::string& mode) {
    test::DataFolder data;
    const std::string out = data.path() + "/out.txt";
    const std::string trace = data.path() + "/trace.jsonl";
    const std::string command = "timeout -s KILL " + std::to_string(kTimeLimitSeconds) + " " +
                                BK_BINARY + " --headless --assets " + assets + " --data " +
                                data.path() + " --trace " + trace + " " + mode + " > " + out +
                                " 2>&1";
    const int rc = std::system(command.c_str());
    Outcome o;
    o.signalled = !WIFEXITED(rc);
    o.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    o.output = readAll(out);
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const auto e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_object() || !e.contains("ev")) continue;  // a line cut by the kill
        if (e["ev"] == "scene" || e["ev"] == "layer")
            o.screens.push_back(e["ev"].get<std::string>() + " " + e.value("name", ""));
        else if (e["ev"] == "error")
            o.scriptLines.push_back(std::to_string(e.value("line", 0)) + ": " +
                                    e.value("text", ""));
    }
    return o;
}

const std::string kTour = "--script " BK_TEST_DIR "/runner/scripts/tour.txt";
const std::string kModes[] = {"--autoplay", kTour};

// The screens the tour walks past, in order (other screens may come between them).
const std::vector<std::string> kTourScreens = {
    "scene MainMenu",
    "layer GamePlay",  // the menu's more-games page
    "scene GamePlaySceneSelection",
    "layer GamePlay",  // the selection's
    "scene GamePlaySceneCleaning2",
    "scene GamePlaySceneSelection",
    "scene GamePlaySceneCleaning3",
    "scene GamePlaySceneSelection",
    "scene GamePlaySceneCleaning4",
    "scene GamePlaySceneSelection",
};

// How many of kTourScreens a run reached, in their order.
std::size_t screensReached(const Outcome& o) {
    std::size_t reached = 0;
    for (const auto& s : o.screens)
        if (reached < kTourScreens.size() && s == kTourScreens[reached]) ++reached;
    return reached;
}

// Where the tour stopped, and the script lines that found nothing.
std::string tourProgress(const Outcome& o) {
    const std::size_t reached = screensReached(o);
    std::string text = "the tour reached " + std::to_string(reached) + " of its " +
                       std::to_string(kTourScreens.size()) + " screens";
    if (reached < kTourScreens.size())
        text += ", not " + kTourScreens[reached] +
                (reached ? " after " + kTourScreens[reached - 1] : std::string());
    for (const auto& l : o.scriptLines) text += "; its line " + l + " failed";
    return text;
}

class BadAssetSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(BadAssetSweep, EndsCleanlyOrNamesTheFile) {
    const SweepCase& c = GetParam();
    test::PackOverlay pack(kPack, c.file, damaged(c));
    const std::string name = fs::path(c.file).filename().string();
    for (const std::string& mode : kModes) {
        SCOPED_TRACE(mode);
        const Outcome o = runWith(pack.root(), mode);
        ASSERT_FALSE(o.signalled) << "ended by a signal";
        ASSERT_NE(o.status, 137) << "killed after " << kTimeLimitSeconds << " s: it hung";
        if (o.status != 0) {
            // Where the tour stopped tells a damaged file from a tour that broke by itself
            // (a screen that no longer answers), which fails the same way on every file.
            EXPECT_NE(o.output.find(name), std::string::npos)
                << (mode == kTour ? tourProgress(o) + "; " : std::string()) << "status " << o.status
                << " with no line naming " << name << ":\n"
                << o.output.substr(0, 3000);
        }
    }
}

std::string caseName(const ::testing::TestParamInfo<SweepCase>& info) {
    static const char* kDamage[] = {"Removed", "Garbage", "Truncated", "WrongShape"};
    std::string n = info.param.file + "_" + kDamage[static_cast<int>(info.param.damage)];
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Pack, BadAssetSweep, ::testing::ValuesIn(everyCase()), caseName);

// The tour and the autoplay themselves succeed on the pack as it is, and the tour reaches
// every screen it is there for, so that a failure above is the damaged file's doing.
TEST(BadAssetSweepBaseline, BothRunsSucceedOnTheIntactPack) {
    for (const std::string& mode : kModes) {
        SCOPED_TRACE(mode);
        const Outcome o = runWith(kPack.string(), mode);
        ASSERT_FALSE(o.signalled);
        EXPECT_EQ(o.status, 0) << o.output.substr(0, 3000);
        if (mode == kTour) {
            EXPECT_EQ(screensReached(o), kTourScreens.size()) << tourProgress(o);
        }
    }
}

}  // namespace
