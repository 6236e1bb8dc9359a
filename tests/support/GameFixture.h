// A clean engine on the bundled pack with the game's asset folders, for in-process tests of
// screens and layers.
#pragma once

#include "engine/assets/FileUtils.h"
#include "support/EngineFixture.h"

namespace test {

class GameTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& files = engine::FileUtils::instance();
        files.setAssetRoot(BK_SOURCE_DIR "/assets");
        files.clearSearchPaths();
        for (const char* f : {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"})
            files.addSearchPath(f);
        stage_ = stage();
    }

    static void wait(double s) { engine::headless::advance(s); }
    static engine::Vec2 centre(const engine::Node* n) { return n->getWorldBoundingBox().center(); }
    static void tap(engine::Vec2 p) {
        engine::headless::touch(engine::TouchPhase::Began, p);
        engine::headless::touch(engine::TouchPhase::Ended, p);
    }

    std::shared_ptr<engine::Scene> stage_;
};

}  // namespace test
