// Every input the fuzz targets keep (their seeds, and the inputs that once crashed or hung
// the game, under tests/fuzz/regressions/) replayed through the same code in every build, so
// a fault found once by fuzzing stays found without a clang build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

class FuzzRegressions : public ::testing::Test {
  protected:
    void TearDown() override {
        engine::Director::instance().reset();
        engine::FileUtils::instance().setAssetRoot(previousRoot_);
    }
    engine::LogCapture quiet_;
    std::string previousRoot_ = engine::FileUtils::instance().assetRoot();
};

TEST_F(FuzzRegressions, LayoutInputsBuildAndPlay) {
    test::TempFolder dir("bk-fuzz-layout");
    const auto inputs = inputsOf("layout");
    ASSERT_GE(inputs.size(), 4u);
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        fuzz::layoutFile(read(input), dir.path().string());
    }
}

TEST_F(FuzzRegressions, ParticleInputsStayWithinTheirBounds) {
    const auto inputs = inputsOf("particles");
    ASSERT_GE(inputs.size(), 4u);
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        fuzz::particleFile(read(input));
    }
}

TEST_F(FuzzRegressions, ScriptInputsRunToTheirEnd) {
    const auto inputs = inputsOf("script");
    ASSERT_GE(inputs.size(), 3u);
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        fuzz::script(read(input));
    }
}

}  // namespace
