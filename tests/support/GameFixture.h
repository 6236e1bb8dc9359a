// A clean engine on the bundled pack with the game's asset folders, for in-process tests of
// screens and layers.
#pragma once

#include <gtest/gtest.h>

#include "engine/assets/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"

namespace test {

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& d = engine::Director::instance();
        d.reset();
        d.setAnimationInterval(1.0 / 30.0);
        d.setDesignResolution({960.f, 640.f}, engine::ResolutionPolicy::ExactFit);
        engine::resetPlatform();
        engine::TextureCache::instance().removeAllTextures();
        auto& files = engine::FileUtils::instance();
        files.setAssetRoot(BK_SOURCE_DIR "/assets");
        files.clearSearchPaths();
        for (const char* f : {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"})
            files.addSearchPath(f);
        stage_ = engine::Scene::create();
        d.runWithScene(stage_);
    }
    void TearDown() override { engine::Director::instance().reset(); }

    static void wait(double s) { engine::headless::advance(s); }
    static engine::Vec2 centre(const engine::Node* n) { return n->getWorldBoundingBox().center(); }
    static void tap(engine::Vec2 p) {
        engine::headless::touch(engine::TouchPhase::Began, p);
        engine::headless::touch(engine::TouchPhase::Ended, p);
    }

    std::shared_ptr<engine::Scene> stage_;
};

}  // namespace test
