// A layout whose nested files fan out (each holding ten copies of the next) would build
// millions of nodes from a few small files: one layout builds at most kMaxLayoutNodes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/layout/Layout.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

std::size_t nodesIn(const engine::Node& n) {
    std::size_t count = 1;
    for (const auto& c : n.getChildren()) count += nodesIn(*c);
    return count;
}

class LayoutBound : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        previousRoot_ = engine::FileUtils::instance().assetRoot();
        engine::FileUtils::instance().setAssetRoot(dir_.path().string());
        engine::clearLayoutCache();
    }
    void TearDown() override {
        engine::clearLayoutCache();
        engine::FileUtils::instance().setAssetRoot(previousRoot_);
        EngineTest::TearDown();
    }
    // fan0.csb .. fan<levels-1>.csb: each holds `width` copies of the next; the last `width`
    // plain nodes. fan0 builds 1 + width + ... + width^levels nodes.
    void writeFan(int levels, int width) {
        for (int level = 0; level < levels; ++level) {
            std::string children;
            for (int i = 0; i < width; ++i) {
                if (i) children += ",";
                children += level + 1 < levels ? "{\"kind\": \"layout\", \"file\": \"fan" +
                                                     std::to_string(level + 1) + ".csb\"}"
                                               : "{\"name\": \"leaf\"}";
            }
            std::ofstream(dir_.file("fan" + std::to_string(level) + ".csb"))
                << "{\"root\": {\"name\": \"fan\", \"children\": [" << children << "]}}";
        }
    }
    test::TempFolder dir_{"bk-fan"};
    std::string previousRoot_;
};

TEST_F(LayoutBound, AFanOutStopsAtTheBoundWithOneLineNamingTheFile) {
    writeFan(6, 10);  // a million nodes and one more
    engine::LogCapture log;
    const auto root = engine::loadLayout("fan0.csb");
    ASSERT_TRUE(root);
    EXPECT_EQ(nodesIn(*root), engine::kMaxLayoutNodes);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("fan0.csb"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(std::to_string(engine::kMaxLayoutNodes)), std::string::npos)
        << log.lines()[0];

    // The bound is a layout's, not the run's: the next load builds as many again.
    log.clear();
    EXPECT_EQ(nodesIn(*engine::loadLayout("fan0.csb")), engine::kMaxLayoutNodes);
}

TEST_F(LayoutBound, ALayoutUpToTheBoundIsBuiltWhole) {
    writeFan(4, 10);  // 11111 nodes
    engine::LogCapture log;
    EXPECT_EQ(nodesIn(*engine::loadLayout("fan0.csb")), 11111u);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
