// Every input the fuzz targets keep (their seeds, and the inputs that once crashed or hung
// the game, under tests/fuzz/regressions/) replayed through the same code in every build, so
// a fault found once by fuzzing stays found without a clang build; each is held to what it must
// give (the parsed result, the line that names the bad value, the store left alone).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "fuzz/FuzzBodies.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> inputsOf(const std::string& target) {
    std::vector<fs::path> found;
    for (const char* kind : {"seeds", "regressions"}) {
        const fs::path folder = fs::path(BK_TEST_DIR) / "fuzz" / kind / target;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file()) found.push_back(it->path());
    }
    return found;
}

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool has(const std::vector<std::string>& lines, const std::vector<std::string>& fragments) {
    for (const auto& line : lines) {
        bool all = true;
        for (const auto& f : fragments) all &= line.find(f) != std::string::npos;
        if (all) return true;
    }
    return false;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// The events of one kind in a trace's text.
std::vector<nlohmann::json> events(const std::string& trace, const std::string& ev) {
    std::vector<nlohmann::json> out;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);)
        if (auto e = nlohmann::json::parse(line, nullptr, false); e.value("ev", "") == ev)
            out.push_back(e);
    return out;
}

// What each kept input must give, by its file name: a new kept input comes with its row.
template <class Outcome>
using Expectations = std::map<std::string, std::function<void(const Outcome&)>>;

const Expectations<fuzz::LayoutOutcome> kLayouts = {
    {"tree.csb",
     [](const fuzz::LayoutOutcome& o) {
         EXPECT_EQ(o.rootName, "root");
         EXPECT_EQ(o.animations, 0u);
         EXPECT_TRUE(has(o.log, {"IMAGE: [missing.png] not found"})) << joined(o.log);
         EXPECT_TRUE(has(o.log, {"PARTICLES: [spark.plist] not found"})) << joined(o.log);
     }},
    {"anim.csb",
     [](const fuzz::LayoutOutcome& o) {
         EXPECT_EQ(o.rootName, "stageRoot");
         EXPECT_EQ(o.fps, 30.0);
         EXPECT_EQ(o.animations, 3u);
     }},
    {"nested.csb",
     [](const fuzz::LayoutOutcome& o) {
         EXPECT_EQ(o.rootName, "screen");
         EXPECT_EQ(o.animations, 1u);
         EXPECT_TRUE(has(o.log, {"[f.csb] is nested inside itself"})) << joined(o.log);
         EXPECT_TRUE(has(o.log, {"[f.csb] track 0", "playBtn/label"})) << joined(o.log);
     }},
    // A number past a double's range refuses the file, naming it and the number.
    {"number_overflow.csb",
     [](const fuzz::LayoutOutcome& o) {
         EXPECT_EQ(o.rootName, "") << "an empty node stands in for the file";
         EXPECT_EQ(o.rootPosition.x, 0.f);
         ASSERT_EQ(o.log.size(), 1u) << "said once for its tree and timeline\n" << joined(o.log);
         for (const auto& line : o.log) {
             EXPECT_NE(line.find("LAYOUT: [f.csb]"), std::string::npos) << line;
             EXPECT_NE(line.find("1e400"), std::string::npos) << line;
         }
     }},
    // A frame rate past the bound refuses the timeline, not the tree; no key of it is applied.
    {"fps_overflow.csb",
     [](const fuzz::LayoutOutcome& o) {
         EXPECT_EQ(o.rootName, "r");
         EXPECT_EQ(o.animations, 0u);
         EXPECT_EQ(o.rootRotation, 0.f);
         EXPECT_TRUE(has(o.log, {"LAYOUT: [f.csb]", "\"fps\"", "at most 1000"})) << joined(o.log);
     }},
};

const Expectations<fuzz::ParticleOutcome> kParticles = {
    {"explosion.plist",
     [](const fuzz::ParticleOutcome& o) {
         EXPECT_EQ(o.problem, "");
         EXPECT_EQ(o.settings.maxParticles, 120);
         EXPECT_EQ(o.settings.speed, 260.f);
         EXPECT_GT(o.mostParticles, 0u);
     }},
    {"short.plist",
     [](const fuzz::ParticleOutcome& o) {
         EXPECT_EQ(o.problem, "");
         EXPECT_EQ(o.settings.maxParticles, 30);
         EXPECT_DOUBLE_EQ(o.settings.lifespan, 0.05);
         EXPECT_GT(o.mostParticles, 0u);
     }},
    // Two billion particles asked for: the bound is used, and said with the number.
    {"two_billion.plist",
     [](const fuzz::ParticleOutcome& o) {
         EXPECT_NE(o.problem.find("\"maxParticles\" 2000000000 is over the limit of " +
                                  std::to_string(engine::ParticleSettings::kMaxParticles)),
                   std::string::npos)
             << o.problem;
         EXPECT_EQ(o.settings.maxParticles, engine::ParticleSettings::kMaxParticles);
         EXPECT_GT(o.mostParticles, 0u);
     }},
    // Numbers no emitter can use: a plain emitter, the first of them named.
    {"huge_numbers.plist",
     [](const fuzz::ParticleOutcome& o) {
         EXPECT_NE(o.problem.find("\"speed\" is \"1e300\""), std::string::npos) << o.problem;
         EXPECT_EQ(o.settings.maxParticles, engine::ParticleSettings{}.maxParticles);
         EXPECT_EQ(o.settings.speed, engine::ParticleSettings{}.speed);
     }},
};

const Expectations<fuzz::ScriptOutcome> kScripts = {
    {"bom.txt",
     [](const fuzz::ScriptOutcome& o) {
         EXPECT_TRUE(o.ok) << "the byte-order mark is not part of the first line";
         EXPECT_EQ(o.errors, 0);
     }},
    {"every_command.txt",
     [](const fuzz::ScriptOutcome& o) {
         EXPECT_TRUE(o.ok);
         EXPECT_EQ(o.errors, 0);
         const auto node = events(o.trace, "node");
         ASSERT_EQ(node.size(), 1u);
         EXPECT_EQ(node[0]["name"], "btn");
         EXPECT_EQ(node[0]["found"], true);
         std::vector<std::string> written;
         for (const auto& e : events(o.trace, "store")) written.push_back(e["key"]);
         EXPECT_EQ(written, (std::vector<std::string>{"soundState", "load", "name"}));
         ASSERT_EQ(events(o.trace, "store").back()["value"], "two words");
     }},
    // Every line with a number no run can use is an error naming the line; nothing is stored.
    {"non_finite.txt",
     [](const fuzz::ScriptOutcome& o) {
         EXPECT_FALSE(o.ok);
         const std::vector<std::string> bad = {"wait nan",    "wait 1e300",
                                               "settle inf",  "drag 0 0 10 10 2000000000",
                                               "tap nan nan", "set k int 1e300"};
         const auto errors = events(o.trace, "error");
         ASSERT_EQ(errors.size(), bad.size()) << o.trace;
         EXPECT_EQ(o.errors, static_cast<int>(bad.size()));
         for (std::size_t i = 0; i < bad.size(); ++i) {
             EXPECT_EQ(errors[i]["line"], i + 1);
             EXPECT_EQ(errors[i]["text"], bad[i]);
         }
         EXPECT_TRUE(events(o.trace, "store").empty()) << "the store changed";
         EXPECT_EQ(events(o.trace, "error").back()["t"], 0.0) << "a bad wait moved the clock";
     }},
};

class FuzzRegressions : public ::testing::Test {
  protected:
    // Every kept input of `target` (at least `atLeast` of them, so a moved folder is noticed)
    // through `body`, each held to its row of `must` and named in a failure.
    template <class Outcome>
    static void replay(const std::string& target, std::size_t atLeast,
                       const Expectations<Outcome>& must,
                       const std::function<Outcome(const std::string&)>& body) {
        const auto inputs = inputsOf(target);
        ASSERT_GE(inputs.size(), atLeast);
        for (const auto& input : inputs) {
            const std::string name = input.filename().string();
            SCOPED_TRACE(name);
            const Outcome outcome = body(read(input));
            const auto row = must.find(name);
            if (row == must.end()) {
                ADD_FAILURE() << "no row says what " << target << "/" << name << " must give";
                continue;
            }
            row->second(outcome);
        }
    }
    void TearDown() override {
        engine::Director::instance().reset();
        engine::FileUtils::instance().setAssetRoot(previousRoot_);
    }
    engine::LogCapture quiet_;
    std::string previousRoot_ = engine::FileUtils::instance().assetRoot();
};

TEST_F(FuzzRegressions, LayoutInputsBuildAndPlay) {
    test::TempFolder dir("bk-fuzz-layout");
    replay<fuzz::LayoutOutcome>("layout", 4, kLayouts, [&](const std::string& input) {
        return fuzz::layoutFile(input, dir.path().string());
    });
}

TEST_F(FuzzRegressions, ParticleInputsStayWithinTheirBounds) {
    replay<fuzz::ParticleOutcome>("particles", 4, kParticles, [&](const std::string& input) {
        return fuzz::particleFile(input);
    });
}

TEST_F(FuzzRegressions, ScriptInputsRunToTheirEnd) {
    replay<fuzz::ScriptOutcome>("script", 3, kScripts,
                                [&](const std::string& input) { return fuzz::script(input); });
}

}  // namespace
