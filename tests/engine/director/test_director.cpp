#include <gtest/gtest.h>

#include <string>
#include <vector>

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
