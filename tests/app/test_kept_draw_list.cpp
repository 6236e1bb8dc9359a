// Level 1 played through by the bot with the draw list kept from frame to frame (as the page
// draws): after every frame it is the list made afresh, and most frames keep it.
#include <gtest/gtest.h>

#include <string>

#include "app/Autoplay.h"
#include "engine/director/Director.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/scene/Render.h"
#include "engine/scene/Scene.h"
#include "levels/GamePlaySceneCleaning.h"
#include "support/DrawListDiff.h"
#include "support/GameFixture.h"

namespace {

class AKeptDrawList : public test::GameTest {};

TEST_F(AKeptDrawList, IsTheFreshOneAfterEveryFrameOfLevelOne) {
    engine::Director::instance().runWithScene(GamePlaySceneCleaning::createScene());
    engine::DrawCache cache;
    int frames = 0, kept = 0;
    std::string first;
    engine::headless::setAfterEachFrame([&] {
        engine::Scene* scene = engine::Director::instance().getRunningScene();
        if (!scene) return;
        ++frames;
        if (!cache.update(*scene)) ++kept;
        if (first.empty()) {
            const std::string d = test::drawListDifference(cache.items(), *scene);
            if (!d.empty()) first = "frame " + std::to_string(frames) + ": " + d;
        }
    });
    Autoplay bot([](const std::string&) {});
    double seconds = 0.0;
    const bool played = bot.playLevel(1, seconds);
    engine::headless::setAfterEachFrame({});
    ASSERT_TRUE(played) << bot.failure();
    EXPECT_EQ(first, "");
    EXPECT_GT(frames, 1000);
    EXPECT_GT(kept, frames / 2) << "the list was made afresh in most frames";
}

}  // namespace
