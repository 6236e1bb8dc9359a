// A level built from the bundled pack on a clean engine, with the hand of a player: touches
// at a node's centre and drags from one node to another.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/layout/Timeline.h"
#include "engine/platform/AudioPlayer.h"
#include "levels/GamePlaySceneCleaning.h"
#include "levels/GamePlaySceneCleaning2.h"
#include "support/GameFixture.h"
#include "support/LevelProbe.h"

namespace test {

// The audio port as a player's ear: which looping effects are sounding now.
class LoopsPlaying final : public engine::AudioPlayer {
  public:
    std::set<std::string> loops;

  protected:
    void startMusic(const std::string&, bool) override {}
    void applyMusicVolume(float) override {}
    void startEffect(unsigned, const std::string& file, bool loop, float, float, float) override {
        if (loop) loops.insert(file);
    }
    void stopEffects() override { loops.clear(); }
};

template <class Level>
class LevelTest : public GameTest {
  protected:
    using L = Level;

    void SetUp() override {
        GameTest::SetUp();
        auto audio = std::make_unique<LoopsPlaying>();
        audio_ = audio.get();
        engine::platform().audio = std::move(audio);
        scene_ = Level::createScene();
        ASSERT_TRUE(scene_);
        engine::Director::instance().runWithScene(scene_);
        for (const auto& c : scene_->getChildren())
            if (auto* l = dynamic_cast<Level*>(c.get())) level_ = l;
        ASSERT_NE(level_, nullptr);
        // Tests offer each thing themselves: the intro must not play the timeline under them.
        level_->stopAllActions();
        level_->mainTimeline()->gotoFrameAndPause(0);
    }

    static void down(engine::Vec2 p) { engine::headless::touch(engine::TouchPhase::Began, p); }
    static void move(engine::Vec2 p) { engine::headless::touch(engine::TouchPhase::Moved, p); }
    static void up(engine::Vec2 p) { engine::headless::touch(engine::TouchPhase::Ended, p); }
    // Moves alternating around p, like a finger scrubbing.
    static void scrub(engine::Vec2 p, int n) {
        for (int i = 0; i < n; ++i) move(p + engine::Vec2{i % 2 == 0 ? 3.f : -3.f, 0.f});
    }

    // Offers a tool as its stage would, picks it up and brings it over its target (the target's
    // place is read after the pick, which may bring a close-up in).
    void holdOverTarget(int tool) {
        level_->setToolPickable(tool, true);
        auto offer = level_->currentOffer();
        ASSERT_EQ(offer.kind, CleaningLevel::Offer::Kind::Tool);
        down(centre(offer.pick));
        ASSERT_TRUE(LevelProbe{*level_}.isToolHeld(tool));
        offer = level_->currentOffer();
        move(centre(offer.target));  // where it is at the held frame the pick jumped to
    }

    // A level made of the given tables (the level's, changed by the test) on a scene of its own,
    // running once its fade is over; its story does not start by itself.
    CleaningLevel* startVariant(LevelSpec tables) {
        tables.intro = nullptr;
        variantScene_ = engine::Scene::createWithPhysics();
        variantScene_->setName("variant");
        auto layer = std::make_shared<CleaningLevel>(std::move(tables));
        if (!layer->init(variantScene_->getPhysicsWorld())) return nullptr;
        variantScene_->addChild(layer);
        engine::Director::instance().replaceScene(variantScene_, 0.5);
        wait(1.0);
        return layer.get();
    }

    std::shared_ptr<engine::Scene> scene_;
    std::shared_ptr<engine::Scene> variantScene_;
    Level* level_ = nullptr;
    LoopsPlaying* audio_ = nullptr;
};

using Level1Test = LevelTest<GamePlaySceneCleaning>;
using Level2Test = LevelTest<GamePlaySceneCleaning2>;

}  // namespace test
