// The one call that gives a test a fresh engine: everything a run leaves behind goes, and the
// parts stay wired to each other (a reset must not leave nodes with no host or the trace with
// no clock).
#include <gtest/gtest.h>

#include <sstream>

#include "engine/actions/Action.h"
#include "engine/core/Context.h"
#include "engine/core/Trace.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"

using namespace engine;

namespace {

TEST(Context, ResetLeavesNothingOfTheLastRunAndKeepsThePartsWired) {
    Context& c = context();
    c.reset();
    Director& d = Director::instance();
    d.setAnimationInterval(1.0 / 30.0);
    auto scene = Scene::create();
    d.runWithScene(scene);
    auto listener = TouchOneByOneListener::create();
    listener->onTouchBegan = [](Touch&) { return true; };
    d.getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene.get());
    auto walker = Node::create();
    scene->addChild(walker);
    walker->runAction(moveBy(10.0, {100, 0}));
    platform().store->setString("left", "behind");
    TextureCache::instance().get("missing.png");
    headless::stepFrames(3);
    d.queueTouch(TouchPhase::Began, 0, {1, 1});

    c.reset();

    EXPECT_EQ(d.getRunningScene(), nullptr);
    EXPECT_EQ(d.getEventDispatcher().listenerCount(), 0u);
    EXPECT_EQ(d.getTime(), 0.0);
    EXPECT_EQ(d.getFrameCount(), 0u);
    EXPECT_EQ(platform().store->getString("left", "gone"), "gone");
    EXPECT_EQ(TextureCache::instance().size(), 0u);

    // The same stage after the reset: its dispatcher is the stage's, nodes run their actions on
    // it, and the trace stamps events with its clock.
    EXPECT_EQ(EventDispatcher::forStage(), &d.getEventDispatcher());
    d.setAnimationInterval(1.0 / 30.0);
    auto again = Scene::create();
    d.runWithScene(again);
    auto mover = Node::create();
    again->addChild(mover);
    mover->runAction(moveBy(1.0, {30, 0}));
    std::ostringstream out;
    trace::openStream(&out);
    headless::stepFrames(31);
    trace::emit("probe");
    trace::close();
    EXPECT_NEAR(mover->getPosition().x, 30.f, 0.01f);
    EXPECT_NE(out.str().find("{\"t\":1.033,\"ev\":\"probe\"}"), std::string::npos) << out.str();
    c.reset();
}

}  // namespace
