// The layout tests' fixture: a clean engine whose assets are the small files beside the tests.
#pragma once

#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/layout/Layout.h"
#include "support/EngineFixture.h"

namespace test {

class LayoutFixture : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        previousRoot_ = engine::FileUtils::instance().assetRoot();
        engine::FileUtils::instance().setAssetRoot(BK_TEST_DIR "/engine/layout/fixtures");
        engine::clearLayoutCache();
    }
    void TearDown() override {
        engine::clearLayoutCache();
        engine::FileUtils::instance().setAssetRoot(previousRoot_);
        EngineTest::TearDown();
    }

  private:
    std::string previousRoot_;
};

}  // namespace test
