#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string> g_events;

class RecordingScene : public Scene {
  public:
    explicit RecordingScene(std::string n) : name_(std::move(n)) {}
    ~RecordingScene() override { g_events.push_back(name_ + ":released"); }
    void onEnter() override {
        Scene::onEnter();
        g_events.push_back(name_ + ":enter@" +
                           std::to_string(Director::instance().getFrameCount()));
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        g_events.push_back(name_ + ":finished@" +
                           std::to_string(Director::instance().getFrameCount()));
    }
    void onExit() override {
        g_events.push_back(name_ + ":exit@" + std::to_string(Director::instance().getFrameCount()));
        Scene::onExit();
    }

  private:
    std::string name_;
};

class DirectorTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_events.clear();
    }
};

TEST_F(DirectorTest, FadeEntersAtOnceThenReleasesTheOldSceneBeforeFinishing) {
    Director& d = Director::instance();
    d.runWithScene(std::make_shared<RecordingScene>("a"));
    frames(3);
    d.replaceScene(std::make_shared<RecordingScene>("b"), 0.5);
    EXPECT_TRUE(d.isInTransition());
    frames(14);
    EXPECT_TRUE(d.isInTransition());
    frames(1);  // 15 frames of 1/30 s = 0.5 s
    EXPECT_FALSE(d.isInTransition());
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:enter@0", "a:finished@0", "b:enter@3",
                                                  "a:exit@17", "a:released", "b:finished@17"}));
}

TEST_F(DirectorTest, DarknessRisesThenFalls) {
    Director& d = Director::instance();
    d.runWithScene(Scene::create());
    d.replaceScene(Scene::create(), 0.5);
    std::vector<float> dark;
    for (int i = 0; i < 14; ++i) {
        frames(1);
        dark.push_back(d.transitionDarkness());
    }
    EXPECT_LT(dark.front(), 0.2f);
    EXPECT_GT(*std::max_element(dark.begin(), dark.end()), 0.9f);
    EXPECT_LT(dark.back(), 0.2f);
}

TEST_F(DirectorTest, BackgroundStopsFramesButNotTheClock) {
    Director& d = Director::instance();
    auto s = stage();
    int fired = 0;
    s->runAction(sequence({delayTime(1.0), callFunc([&] { ++fired; })}));
    headless::enterBackground();
    headless::advance(5.0);
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(d.getTime(), 5.0, 1e-6);
    headless::enterForeground();
    headless::advance(0.9);  // its first step, with the frames, counts no time
    EXPECT_EQ(fired, 0);
    headless::advance(0.2);
    EXPECT_EQ(fired, 1);
}

TEST_F(DirectorTest, TouchesDuringAFadeAreDropped) {
    Director& d = Director::instance();
    d.runWithScene(Scene::create());
    auto next = Scene::create();
    d.replaceScene(next, 0.5);
    auto l = TouchOneByOneListener::create();
    int began = 0;
    l->onTouchBegan = [&](Touch&) { return ++began, true; };
    d.getEventDispatcher().addEventListenerWithSceneGraphPriority(l, next.get());
    headless::touch(TouchPhase::Began, {1, 1});
    frames(20);
    headless::touch(TouchPhase::Ended, {1, 1});
    EXPECT_EQ(began, 0);
    headless::touch(TouchPhase::Began, {1, 1});
    EXPECT_EQ(began, 1);
}

// A node that notes each per-frame update it gets.
class Ticking : public Node {
  public:
    explicit Ticking(std::vector<std::string>& log) : log_(log) {}
    void onEnter() override {
        Node::onEnter();
        scheduleUpdate();
    }
    void update(double) override { log_.push_back("update"); }

  private:
    std::vector<std::string>& log_;
};

// One frame does its parts in a fixed order: the fade, then what other threads posted, then
// the queued input, then actions and updates. A network answer that arrives with a tap is
// seen by the game before the tap, and the tap before the frame's animation step.
TEST_F(DirectorTest, OneFrameRunsTheFadeThenPostedTasksThenInputThenUpdates) {
    Director& d = Director::instance();
    d.runWithScene(Scene::create());
    std::vector<std::string> order;
    class Arriving : public Scene {
      public:
        explicit Arriving(std::vector<std::string>& log) : log_(log) {}
        void onEnterTransitionDidFinish() override {
            Scene::onEnterTransitionDidFinish();
            log_.push_back("fade over");
        }

      private:
        std::vector<std::string>& log_;
    };
    auto next = std::make_shared<Arriving>(order);
    auto ticking = std::make_shared<Ticking>(order);
    next->addChild(ticking);
    auto l = TouchOneByOneListener::create();
    l->onTouchBegan = [&](Touch&) { return order.push_back("touch"), true; };
    d.getEventDispatcher().addEventListenerWithSceneGraphPriority(l, next.get());
    d.replaceScene(next, 0.5);
    frames(14);  // one frame short of the fade's end
    order.clear();

    d.queueTouch(TouchPhase::Began, 0, {1, 1});
    postToMainThread([&] { order.push_back("posted task"); });
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"fade over", "posted task", "touch", "update"}));
}

// A 0.5 s fade lasts 15 frames whoever asks for it: between frames, from a touch handler, or
// from an action's callback. It counts from the frame after the one it was asked in, so the
// new scene hears that it has arrived on the 15th frame after that one.
TEST_F(DirectorTest, AFadeLastsFifteenFramesWhoeverStartsIt) {
    enum class Asker { BetweenFrames, Touch, Callback };
    const std::pair<const char*, Asker> cases[] = {{"between frames", Asker::BetweenFrames},
                                                   {"by a touch handler", Asker::Touch},
                                                   {"by an action's callback", Asker::Callback}};
    for (const auto& [who, asker] : cases) {
        SCOPED_TRACE(who);
        g_events.clear();
        Director& d = Director::instance();
        auto first = std::make_shared<RecordingScene>("a");
        d.runWithScene(first);
        frames(2);
        bool asked = false;
        auto ask = [&] {
            asked = true;
            d.replaceScene(std::make_shared<RecordingScene>("b"), 0.5);
        };
        auto l = TouchOneByOneListener::create();
        l->onTouchBegan = [&](Touch&) { return ask(), true; };
        d.getEventDispatcher().addEventListenerWithFixedPriority(l, 1);
        switch (asker) {  // the frame asking for it, if any, has run when this is done
            case Asker::BetweenFrames:
                ask();
                break;
            case Asker::Touch:
                headless::touch(TouchPhase::Began, {1, 1});
                break;
            case Asker::Callback:
                first->runAction(callFunc(ask));
                frames(1);
                break;
        }
        ASSERT_TRUE(asked);
        const auto arrived = [] {
            return std::any_of(g_events.begin(), g_events.end(),
                               [](const std::string& e) { return e.rfind("b:finished", 0) == 0; });
        };
        int after = 0;
        while (!arrived() && after < 30) {
            frames(1);
            ++after;
        }
        EXPECT_EQ(after, 15) << ::testing::PrintToString(g_events);
        d.getEventDispatcher().removeAllEventListeners();
    }
}

TEST_F(DirectorTest, ViewPointsMapOntoTheDesignAreaWithExactFit) {
    Director& d = Director::instance();
    d.setFrameSize({1920, 1080});
    const Vec2 p = d.convertToGL({960, 0});
    EXPECT_FLOAT_EQ(p.x, 480);
    EXPECT_FLOAT_EQ(p.y, 640);
    const Vec2 q = d.convertToGL({0, 1080});
    EXPECT_FLOAT_EQ(q.y, 0);
}

}  // namespace
