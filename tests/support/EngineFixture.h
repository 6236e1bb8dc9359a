// A clean engine for each test: empty stage, 1/30 s frames, 960 x 640, in-memory ports.
#pragma once

#include <gtest/gtest.h>

#include "engine/actions/Action.h"
#include "engine/core/Context.h"
#include "engine/director/Director.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"

namespace test {

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::context().reset();
        auto& d = engine::Director::instance();
        d.setAnimationInterval(1.0 / 30.0);
        d.setDesignResolution({960.f, 640.f}, engine::ResolutionPolicy::ExactFit);
    }
    void TearDown() override { engine::Director::instance().reset(); }

    // A running scene to put nodes on.
    std::shared_ptr<engine::Scene> stage() {
        auto s = engine::Scene::create();
        engine::Director::instance().runWithScene(s);
        return s;
    }
    static void frames(int n) { engine::headless::stepFrames(n); }
};

}  // namespace test
