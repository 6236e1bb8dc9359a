// Every input the fuzz targets keep (their seeds, and the inputs that once crashed or hung
// the game, under tests/fuzz/regressions/) replayed through the same code in every build, so
// a fault found once by fuzzing stays found without a clang build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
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
    // Every kept input of `target` (at least `atLeast` of them, so a moved folder is noticed)
    // through `body`, each named in a failure.
    static void replay(const std::string& target, std::size_t atLeast,
                       const std::function<void(const std::string&)>& body) {
        const auto inputs = inputsOf(target);
        ASSERT_GE(inputs.size(), atLeast);
        for (const auto& input : inputs) {
            SCOPED_TRACE(input.filename().string());
            body(read(input));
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
    replay("layout", 4,
           [&](const std::string& input) { fuzz::layoutFile(input, dir.path().string()); });
}

TEST_F(FuzzRegressions, ParticleInputsStayWithinTheirBounds) {
    replay("particles", 4, [&](const std::string& input) { fuzz::particleFile(input); });
}

TEST_F(FuzzRegressions, ScriptInputsRunToTheirEnd) {
    replay("script", 3, [&](const std::string& input) { fuzz::script(input); });
}

}  // namespace
