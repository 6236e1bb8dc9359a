// Any room by its number, opened as the level selection opens it, for tables over every room:
// the player's hand, an ear for the looping sounds, and a clock read in frames.
#pragma once

#include <cmath>
#include <functional>
#include <memory>

#include "levels/LevelFixture.h"
#include "levels/Levels.h"

namespace test {

class RoomTest : public GameTest {
  protected:
    // Opens room n. With `story` off its intro is stopped and its timeline held at frame 0, so
    // the test offers each thing itself; with it on, the room plays as it does for a player.
    CleaningLevel* open(int room, bool story) {
        auto audio = std::make_unique<LoopsPlaying>();
        audio_ = audio.get();
        engine::platform().audio = std::move(audio);
        scene_ = createLevelScene(room);
        if (!scene_) return nullptr;
        engine::Director::instance().runWithScene(scene_);
        level_ = nullptr;
        for (const auto& c : scene_->getChildren())
            if (auto* l = dynamic_cast<CleaningLevel*>(c.get())) level_ = l;
        if (level_ && !story) {
            level_->stopAllActions();
            level_->mainTimeline()->gotoFrameAndPause(0);
        }
        return level_;
    }

    static void down(engine::Vec2 p) { engine::headless::touch(engine::TouchPhase::Began, p); }
    static void move(engine::Vec2 p) { engine::headless::touch(engine::TouchPhase::Moved, p); }
    static void up(engine::Vec2 p) { engine::headless::touch(engine::TouchPhase::Ended, p); }

    // The frames a wait of `seconds` takes: the first frame on which that much time has passed.
    static int framesFor(double seconds) {
        const double frame = engine::Director::instance().getAnimationInterval();
        return static_cast<int>(std::ceil(seconds / frame - 1e-6));
    }
    // Runs frames one at a time until `done` holds, at most `seconds` long; the frames it took,
    // or -1 when it never held.
    static int framesUntil(const std::function<bool()>& done, double seconds) {
        const int most = framesFor(seconds);
        for (int n = 0; n <= most; ++n) {
            if (done()) return n;
            frames(1);
        }
        return -1;
    }

    // The main timeline is looping the named animation now.
    bool looping(const char* animation) const {
        engine::Timeline* t = level_->mainTimeline();
        const engine::TimelineAnimation* a = t->findAnimation(animation);
        return a && t->isPlaying() && t->isLooping() && t->getCurrentFrame() >= a->from &&
               t->getCurrentFrame() <= a->to;
    }

    std::shared_ptr<engine::Scene> scene_;
    CleaningLevel* level_ = nullptr;
    LoopsPlaying* audio_ = nullptr;
};

}  // namespace test
