// A layout file's problem is logged once when the game loads its node tree and then its
// timeline: a file unusable as a whole fails both, and used to be named twice.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/layout/Layout.h"
#include "engine/layout/Timeline.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

struct Broken {
    const char* name;
    const char* text;    // nullptr: no such file
    const char* saying;  // in the one line logged about the file
};

class ProblemOnce : public test::EngineTest, public ::testing::WithParamInterface<Broken> {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        previousRoot_ = FileUtils::instance().assetRoot();
        FileUtils::instance().setAssetRoot(folder_.path().string());
        clearLayoutCache();
        if (GetParam().text) std::ofstream(folder_.path() / "f.csb") << GetParam().text;
    }
    void TearDown() override {
        clearLayoutCache();
        FileUtils::instance().setAssetRoot(previousRoot_);
        EngineTest::TearDown();
    }
    // The lines naming f.csb while `load` runs.
    static std::vector<std::string> linesAbout(void (*load)()) {
        LogCapture log;
        load();
        std::vector<std::string> about;
        for (const auto& line : log.lines())
            if (line.find("LAYOUT: [f.csb]") != std::string::npos) about.push_back(line);
        return about;
    }
    test::TempFolder folder_{"bk-layout-once"};
    std::string previousRoot_;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

TEST_P(ProblemOnce, TreeThenTimelineNameTheFileOnceEachTimeTheyAreLoaded) {
    const auto once = linesAbout([] {
        loadLayout("f.csb");
        loadTimeline("f.csb");
    });
    ASSERT_EQ(once.size(), 1u) << joined(once);
    EXPECT_NE(once[0].find(GetParam().saying), std::string::npos) << once[0];
    // Loaded again (the next visit to that screen), it is said again, once.
    const auto again = linesAbout([] {
        loadLayout("f.csb");
        loadTimeline("f.csb");
    });
    EXPECT_EQ(again, once);
    // A timeline alone is not left unsaid.
    EXPECT_EQ(linesAbout([] { loadTimeline("f.csb"); }), once);
}

INSTANTIATE_TEST_SUITE_P(
    WholeFile, ProblemOnce,
    ::testing::Values(Broken{"Missing", nullptr, "not found in the asset folders"},
                      Broken{"NumberOverflow", R"({"root": {"name": "r", "position": [1e400, 0]}})",
                             "1e400"},
                      Broken{"Syntax", R"({"root": {"name": "r",)", "line 1"},
                      Broken{"WrongFormat", R"({"format": "other", "root": {"name": "r"}})",
                             "\"format\" must be \"brightkeep-layout\""},
                      Broken{"NotAnObject", "[1, 2]", "the top level must be an object"}),
    [](const ::testing::TestParamInfo<Broken>& info) { return std::string(info.param.name); });

}  // namespace
