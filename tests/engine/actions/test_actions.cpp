#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/events/Events.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/scene/Node.h"
#include "engine/scene/ProgressBar.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Actions : public test::EngineTest {
  protected:
    std::shared_ptr<Node> onStage() {
        auto s = stage();
        auto n = Node::create();
        s->addChild(n);
        return n;
    }
};

TEST_F(Actions, SequenceStepFiresOnTheFrameItsStartIsReached) {
    auto n = onStage();
    std::vector<std::uint64_t> firedAt;
    auto mark = [&] { firedAt.push_back(Director::instance().getFrameCount()); };
    // Its first step (frame 0) counts no time; 0.1 s is exactly 3 frames after it, 1 s exactly
    // 30 (accumulated, not multiplied), and 1/60 s more ends on the frame after.
    n->runAction(sequence({callFunc(mark), delayTime(0.1), callFunc(mark), delayTime(0.9),
                           callFunc(mark), delayTime(1.0 / 60.0), callFunc(mark)}));
    frames(40);
    // The frame counter is bumped after the frame's actions ran: frame k shows as k.
    EXPECT_EQ(firedAt, (std::vector<std::uint64_t>{0, 3, 30, 31}));
}

// Whoever runs a sequence, its steps at time 0 run on its first step, in the frame it is run
// in (or the next one when run between frames), and a wait lasts what it says: "sound
// looping; wait 3.333; stop" keeps the sound 100 frames.
TEST_F(Actions, AWaitLastsWhatItSaysFromTheFrameItsSequenceStarts) {
    enum class Runner { BetweenFrames, Touch, OwnCallback, OtherNodesCallback, EarlierNode };
    const std::pair<const char*, Runner> cases[] = {
        {"between frames", Runner::BetweenFrames},
        {"by a touch handler", Runner::Touch},
        {"by a callback, on the callback's node", Runner::OwnCallback},
        {"by a callback, on a node stepped after it", Runner::OtherNodesCallback},
        {"by a callback, on a node stepped before it", Runner::EarlierNode},
    };
    for (const auto& [who, runner] : cases) {
        SCOPED_TRACE(who);
        auto s = stage();
        auto n = Node::create();
        auto other = Node::create();
        s->addChild(n);
        s->addChild(other);
        auto& d = Director::instance();
        std::uint64_t on = 0, off = 0;
        auto pour = [&] {
            return sequence({callFunc([&] { on = d.getFrameCount(); }), delayTime(3.333),
                             callFunc([&] { off = d.getFrameCount(); })});
        };
        auto listener = TouchOneByOneListener::create();
        listener->onTouchBegan = [&](Touch&) {
            n->runAction(pour());
            return true;
        };
        d.getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);
        frames(2);
        const std::uint64_t frame = d.getFrameCount();  // what follows happens in this frame
        switch (runner) {
            case Runner::BetweenFrames:
                n->runAction(pour());
                frames(1);
                break;
            case Runner::Touch:
                headless::touch(TouchPhase::Began, {10, 10});  // delivered in frame 2
                break;
            case Runner::OwnCallback:
            case Runner::OtherNodesCallback: {
                Node* target = runner == Runner::OwnCallback ? n.get() : other.get();
                n->runAction(callFunc([&pour, target] { target->runAction(pour()); }));
                frames(1);
                break;
            }
            case Runner::EarlierNode:
                n->runAction(delayTime(100.0));  // n is stepped first in every frame
                other->runAction(callFunc([&pour, &n] { n->runAction(pour()); }));
                frames(1);
                break;
        }
        frames(120);
        EXPECT_EQ(on, frame);
        EXPECT_EQ(off - on, 100u);
        d.getEventDispatcher().removeAllEventListeners();
    }
}

TEST_F(Actions, ThreeThousandSmallFramesDoNotDrift) {
    auto n = onStage();
    int fired = 0;
    std::uint64_t at = 0;
    n->runAction(sequence({delayTime(100.0), callFunc([&] {
                               ++fired;
                               at = Director::instance().getFrameCount();
                           })}));
    frames(3000);
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(at, 3000u);
}

TEST_F(Actions, RepeatForeverKeepsItsPeriod) {
    auto n = onStage();
    std::vector<std::uint64_t> at;
    n->runAction(repeatForever(sequence(
        {delayTime(1.0), callFunc([&] { at.push_back(Director::instance().getFrameCount()); }),
         delayTime(3.333), delayTime(2.333)})));
    frames(30 * 20);
    ASSERT_GE(at.size(), 3u);
    // cycle 6.666 s = 199.98 frames: firing frames stay within one frame of k * 199.98 + 30.
    for (std::size_t k = 0; k < at.size(); ++k)
        EXPECT_NEAR(static_cast<double>(at[k]), 30 + k * 199.98, 1.0) << k;
}

TEST_F(Actions, InterpolationsReachTheirEnd) {
    auto n = onStage();
    n->setPosition(0, 0);
    n->runAction(moveTo(0.5, {100, 50}));
    n->runAction(scaleTo(0.5, 2.f));
    n->runAction(fadeTo(0.5, 10));
    n->runAction(rotateTo(0.5, 90.f));
    n->runAction(tintTo(0.5, {10, 20, 30}));
    frames(8);
    EXPECT_GT(n->getPosition().x, 0.f);
    EXPECT_LT(n->getPosition().x, 100.f);
    frames(8);  // 15 frames after the first step
    EXPECT_EQ(n->getPosition(), Vec2(100, 50));
    EXPECT_EQ(n->getScaleX(), 2.f);
    EXPECT_EQ(n->getOpacity(), 10);
    EXPECT_EQ(n->getRotation(), 90.f);
    EXPECT_EQ(n->getColor(), (Color3B{10, 20, 30}));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    n->runAction(moveBy(0.2, {-10, 5}));
    frames(7);
    EXPECT_EQ(n->getPosition(), Vec2(90, 55));
}

TEST_F(Actions, ProgressToFillsABar) {
    auto s = stage();
    auto bar = ProgressBar::create(Sprite::create());
    s->addChild(bar);
    bar->runAction(sequence({delayTime(1.0), progressTo(1.0, 100.f)}));
    frames(46);
    EXPECT_NEAR(bar->getPercentage(), 50.f, 4.f);
    frames(15);
    EXPECT_EQ(bar->getPercentage(), 100.f);
}

// Any node that shows a percentage can be driven, not only the engine's bar.
class Gauge final : public Node, public ProgressTarget {
  public:
    float getPercentage() const override { return value; }
    void setPercentage(float p) override { value = p; }
    float value = 20.f;
};

TEST_F(Actions, ProgressToDrivesAnyProgressTarget) {
    auto s = stage();
    auto gauge = std::make_shared<Gauge>();
    s->addChild(gauge);
    gauge->runAction(progressTo(1.0, 80.f));
    frames(16);
    EXPECT_NEAR(gauge->value, 50.f, 0.01f);
    frames(15);
    EXPECT_EQ(gauge->value, 80.f);
}

TEST_F(Actions, NodesRunTheirActionsOnTheInstalledHost) {
    auto n = onStage();
    ActionManager local;
    ActionHost*& host = engine::context().sceneGraph.actionHost;
    ActionHost* stage = host;
    host = &local;
    n->runAction(moveBy(1.0, {30, 0}));
    host = stage;
    frames(30);  // the director steps its own manager, which does not hold this action
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    local.tick(0.5);  // its first step counts no time
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    local.tick(0.5);
    EXPECT_EQ(n->getPosition(), Vec2(15, 0));
}

TEST_F(Actions, WithoutAHostAnActionIsDroppedAndSaysSo) {
    auto n = onStage();
    n->setName("walker");
    ActionHost*& host = engine::context().sceneGraph.actionHost;
    ActionHost* stage = host;
    host = nullptr;
    LogCapture log;
    n->runAction(moveBy(1.0, {0, 30}));
    host = stage;
    EXPECT_TRUE(log.contains("no action host is installed; the action on 'walker' is dropped"));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, OffStageNodesDoNotAdvance) {
    auto s = stage();
    auto n = Node::create();
    int fired = 0;
    n->runAction(sequence({delayTime(0.1), callFunc([&] { ++fired; })}));
    frames(10);
    EXPECT_EQ(fired, 0);
    s->addChild(n);
    frames(3);  // its first step on stage counts no time; 0.1 s is three frames after it
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(Actions, StoppingOrRemovingFromItsOwnCallbackIsSafe) {
    auto s = stage();
    auto n = Node::create();
    s->addChild(n);
    int after = 0;
    n->runAction(sequence({callFunc([&] { n->stopAllActions(); }), callFunc([&] { ++after; })}));
    auto m = Node::create();
    s->addChild(m);
    Node* raw = m.get();
    m->runAction(
        sequence({callFunc([raw] { raw->removeFromParent(); }), callFunc([&] { ++after; })}));
    m.reset();  // the stage holds the last reference
    frames(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(s->getChildren().size(), 1u);
}

// Actions that end in the same frame leave their node together, at the end of its turn; until
// then, what a later action's callback sees is as if each had left the moment it ended.
TEST_F(Actions, ActionsEndingInOneFrameAreGoneForTheCallbacksAfterThem) {
    auto n = onStage();
    std::vector<std::size_t> seen;
    const auto count = [&] { seen.push_back(n->getNumberOfRunningActions()); };
    const ActionPtr waits[] = {delayTime(0.1), delayTime(0.1)};
    for (const auto& w : waits) n->runAction(w);
    n->runAction(sequence({delayTime(0.1), callFunc(count)}));
    n->runAction(sequence({delayTime(0.1), callFunc([&] {
                               count();
                               n->stopAllActions();  // the two waits ended: nothing to stop
                               count();
                           })}));
    frames(4);
    EXPECT_EQ(seen, (std::vector<std::size_t>{2u, 1u, 0u}));
    for (const auto& w : waits) EXPECT_FALSE(w->isStopped());
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    n->runAction(delayTime(0.1));
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST_F(Actions, EasedRepeatStaysWithinItsSwing) {
    auto n = onStage();
    n->setPosition(100, 100);
    n->runAction(
        repeatForever(easeExponentialInOut(sequence({moveBy(0.5, {0, -5}), moveBy(0.5, {0, 5})}))));
    float lowest = 100, highest = 100;
    for (int i = 0; i < 90; ++i) {
        frames(1);
        lowest = std::min(lowest, n->getPosition().y);
        highest = std::max(highest, n->getPosition().y);
    }
    EXPECT_NEAR(lowest, 95.f, 0.2f);
    EXPECT_NEAR(highest, 100.f, 0.01f);
}

// A node placed by code while a relative move runs stays where it was placed, and the move
// goes on around the new place: the hand pointer bobs at each hint, a shaken hint keeps shaking.
TEST_F(Actions, ARelativeMoveKeepsAPositionSetWhileItRuns) {
    struct Case {
        const char* what;
        ActionPtr (*make)();
        float low, high;  // the swing of y around the placed position
    };
    const Case cases[] = {
        {"eased bob",
         [] {
             return repeatForever(
                 easeExponentialInOut(sequence({moveBy(0.5, {0, -5}), moveBy(0.5, {0, 5})})));
         },
         -5.f, 0.f},
        {"plain shake",
         [] {
             return repeatForever(sequence({moveBy(0.2, {2, -5}), moveBy(0.2, {-2, 5})}));
         },
         -5.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto n = onStage();
        n->setPosition(20, 20);
        n->runAction(c.make());
        frames(7);  // mid-leg
        n->setPosition(300, 200);
        frames(1);
        EXPECT_NEAR(n->getPosition().x, 300.f, 2.f);
        EXPECT_NEAR(n->getPosition().y, 200.f, 5.f);
        float lowest = 1e9f, highest = -1e9f;
        for (int i = 0; i < 120; ++i) {
            frames(1);
            lowest = std::min(lowest, n->getPosition().y);
            highest = std::max(highest, n->getPosition().y);
            ASSERT_NEAR(n->getPosition().x, 300.f, 2.1f) << "frame " << i;
        }
        // Where it was placed sits inside the swing, wherever in the leg the placing fell.
        EXPECT_LE(lowest, 200.f);
        EXPECT_GE(highest, 200.f);
        EXPECT_NEAR(highest - lowest, c.high - c.low, 0.3f);
        EXPECT_GT(lowest, 200.f + c.low - 5.1f);
        EXPECT_LT(highest, 200.f + c.high + 5.1f);
    }
}

TEST_F(Actions, AOneOffRelativeMoveAddsWhatIsLeftOfItsDeltaToAPlacedNode) {
    auto n = onStage();
    n->setPosition(0, 0);
    n->runAction(moveBy(1.0, {30, -60}));
    frames(11);  // a third of the way: (10, -20)
    EXPECT_NEAR(n->getPosition().x, 10.f, 0.01f);
    n->setPosition(500, 500);
    frames(20);
    EXPECT_NEAR(n->getPosition().x, 520.f, 0.01f);
    EXPECT_NEAR(n->getPosition().y, 460.f, 0.01f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST(Easing, EndPointsAndMidpoints) {
    for (auto fn : {easing::cubicInOut, easing::exponentialInOut, easing::bounceInOut}) {
        EXPECT_DOUBLE_EQ(fn(0.0), 0.0);
        EXPECT_NEAR(fn(1.0), 1.0, 1e-12);
        EXPECT_NEAR(fn(0.5), 0.5, 1e-9);
    }
    EXPECT_LT(easing::cubicInOut(0.25), 0.25);  // slow start
    EXPECT_GT(easing::cubicInOut(0.75), 0.75);  // slow end
}

}  // namespace
