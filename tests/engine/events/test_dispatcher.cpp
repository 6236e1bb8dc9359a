/*
 * Checks which listeners the event dispatcher asks about a touch or key, in what order, and who
 * hears the rest of a touch. Tests put nodes with logging listeners on a stage, send input through
 * the headless helpers or the director's queue, and compare the shared log with the exact sequence
 * expected. Several tests change listeners, nodes or the scene in the middle of a touch or between
 * touches, to see that neither a stale order nor a removed listener shows through.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Dispatch : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = stage();
    }
    EventDispatcher& dispatcher() { return Director::instance().getEventDispatcher(); }

    // A node on stage with a single-touch listener that logs under `name`.
    std::shared_ptr<TouchOneByOneListener> listenerOn(const std::string& name, int z, bool claim,
                                                      bool swallow) {
        auto n = Node::create();
        scene_->addChild(n, z);
        // Kept in the order of the calls, so tests reach the first listener's node as nodes_[0].
        // It also keeps a node alive after it leaves the stage.
        nodes_.push_back(n);
        auto l = TouchOneByOneListener::create();
        l->setSwallowTouches(swallow);
        // The handler runs long after this call returns, so name and claim are captured by copy.
        l->onTouchBegan = [this, name, claim](Touch&) {
            log_.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch&) { log_.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch&) { log_.push_back(name + ":ended"); };
        dispatcher().addEventListenerWithSceneGraphPriority(l, n.get());
        return l;
    }
    void gesture() {
        headless::touch(TouchPhase::Began, {10, 10});
        headless::touch(TouchPhase::Moved, {12, 10});
        headless::touch(TouchPhase::Ended, {12, 10});
    }

    std::shared_ptr<Scene> scene_;
    std::vector<std::shared_ptr<Node>> nodes_;
    std::vector<std::shared_ptr<TouchOneByOneListener>> listeners_;
    std::vector<std::string> log_;
};

// The node at z 5 is asked before the one at z 0. It claims and swallows, so "below" is not even
// asked, and without a claim it gets no move or end either.
TEST_F(Dispatch, TopmostNodeIsAskedFirstAndSwallowStopsTheRest) {
    listenerOn("below", 0, true, true);
    listenerOn("above", 5, true, true);
    gesture();
    EXPECT_EQ(log_, (std::vector<std::string>{"above:began", "above:moved", "above:ended"}));
}

TEST_F(Dispatch, OnlyTheListenerThatClaimedGetsMoveAndEnd) {
    listenerOn("below", 0, true, false);
    // Asked first but refuses, so the touch goes on to "below", whose claim brings it the move and
    // the end.
    listenerOn("above", 5, false, false);
    gesture();
    EXPECT_EQ(log_, (std::vector<std::string>{"above:began", "below:began", "below:moved",
                                              "below:ended"}));
}

TEST_F(Dispatch, NotSwallowingLetsBothClaim) {
    listenerOn("below", 0, true, false);
    listenerOn("above", 5, true, false);
    headless::touch(TouchPhase::Began, {0, 0});
    EXPECT_EQ(log_, (std::vector<std::string>{"above:began", "below:began"}));
}

TEST_F(Dispatch, GlobalZOrderBeatsTreeOrder) {
    listenerOn("below", 0, true, true);
    listenerOn("above", 5, true, true);
    // A global z of 10 outranks the local z of 5 on the other node. Both listeners swallow, so the
    // log holds just the first one asked.
    nodes_[0]->setGlobalZOrder(10.f);
    headless::touch(TouchPhase::Began, {0, 0});
    EXPECT_EQ(log_, (std::vector<std::string>{"below:began"}));
}

TEST_F(Dispatch, FixedPrioritiesRunLowerFirstAroundTheSceneGraph) {
    listenerOn("graph", 0, false, false);
    // Added out of order on purpose, so the result cannot come from the order of adding. Scene
    // graph listeners take their turn between the negative and the positive priorities: -2, graph,
    // 1, 3.
    for (int p : {3, -2, 1}) {
        auto k = TouchOneByOneListener::create();
        k->onTouchBegan = [this, p](Touch&) {
            log_.push_back("fixed" + std::to_string(p));
            return false;
        };
        dispatcher().addEventListenerWithFixedPriority(k, p);
    }
    headless::touch(TouchPhase::Began, {0, 0});
    EXPECT_EQ(log_, (std::vector<std::string>{"fixed-2", "graph:began", "fixed1", "fixed3"}));
}

TEST_F(Dispatch, RemovingAllListenersInsideAHandlerStopsTheRestOfThatDispatch) {
    // This pointer keeps the listener, and the handler running inside it, alive while that handler
    // removes all listeners.
    auto top = listenerOn("top", 5, false, false);
    listenerOn("bottom", 0, true, false);
    std::shared_ptr<TouchOneByOneListener> added;
    top->onTouchBegan = [&](Touch&) {
        log_.push_back("top:began");
        dispatcher().removeAllEventListeners();
        added = TouchOneByOneListener::create();
        added->onTouchBegan = [&](Touch&) {
            log_.push_back("added:began");
            return true;
        };
        // Added while a touch is being handed out, so it must wait: the first touch logs only
        // "top:began", and the next one reaches the new listener.
        dispatcher().addEventListenerWithSceneGraphPriority(added, nodes_[0].get());
        return false;
    };
    headless::touch(TouchPhase::Began, {0, 0});
    EXPECT_EQ(log_, (std::vector<std::string>{"top:began"}));
    log_.clear();
    headless::touch(TouchPhase::Began, {0, 0});
    EXPECT_EQ(log_, (std::vector<std::string>{"added:began"}));
}

TEST_F(Dispatch, AListenerRemovedAndAddedAgainInsideAHandlerIsAskedOnce) {
    auto a = listenerOn("a", 0, false, false);
    // The second round starts with the listener still registered by scene graph from the first;
    // its first touch moves it to fixed priority, and its second arrives that way.
    for (bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed priority" : "scene graph");
        a->onTouchBegan = [&, fixed](Touch&) {
            log_.push_back("a:began");
            dispatcher().removeEventListener(a);
            if (fixed)
                dispatcher().addEventListenerWithFixedPriority(a, 1);
            else
                dispatcher().addEventListenerWithSceneGraphPriority(a, nodes_[0].get());
            return false;
        };
        headless::touch(TouchPhase::Began, {0, 0});
        headless::touch(TouchPhase::Began, {0, 0});
        // Two touches give two entries. Asking the listener again within the dispatch that
        // re-added it would give more, and a leftover registration would raise the count above 1.
        EXPECT_EQ(log_, (std::vector<std::string>{"a:began", "a:began"}));
        EXPECT_EQ(dispatcher().listenerCount(), 1u);
        log_.clear();
    }
}

TEST_F(Dispatch, ARemovedListenerGetsNoMoreOfItsTouch) {
    auto l = listenerOn("a", 0, true, true);
    headless::touch(TouchPhase::Began, {0, 0});
    dispatcher().removeEventListener(l);
    headless::touch(TouchPhase::Moved, {1, 0});
    headless::touch(TouchPhase::Ended, {1, 0});
    EXPECT_EQ(log_, (std::vector<std::string>{"a:began"}));
}

TEST_F(Dispatch, ListenersOfNodesOffStageAreSkipped) {
    listenerOn("a", 0, true, true);
    // nodes_ still holds the node, so this covers a live node off stage, not a destroyed one.
    nodes_[0]->removeFromParent();
    headless::touch(TouchPhase::Began, {0, 0});
    EXPECT_TRUE(log_.empty());
}

TEST_F(Dispatch, AFingerDownAcrossASceneSwitchActsOnlyAfterItIsLifted) {
    // The finger goes down before the new scene or its listeners exist, so its move and end belong
    // to nobody there. Only the press after the lift counts as a new touch.
    headless::touch(TouchPhase::Began, {0, 0});
    auto next = Scene::create();
    Director::instance().runWithScene(next);
    scene_ = next;
    listenerOn("new", 0, true, true);
    auto all = TouchAllAtOnceListener::create();
    all->onTouchesMoved = [&](const std::vector<Touch>&) { log_.push_back("all:moved"); };
    dispatcher().addEventListenerWithSceneGraphPriority(all, nodes_.back().get());
    headless::touch(TouchPhase::Moved, {3, 0});
    headless::touch(TouchPhase::Ended, {3, 0});
    EXPECT_TRUE(log_.empty());
    headless::touch(TouchPhase::Began, {3, 0});
    EXPECT_EQ(log_, (std::vector<std::string>{"new:began"}));
}

TEST_F(Dispatch, APressAndReleaseQueuedInOneFrameAreBothDelivered) {
    listenerOn("a", 0, true, true);
    // Queued touches wait for the next frame, so both are pending when it runs; the release must
    // neither replace the press nor overtake it.
    Director::instance().queueTouch(TouchPhase::Began, 0, {5, 5});
    Director::instance().queueTouch(TouchPhase::Ended, 0, {5, 5});
    frames(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"a:began", "a:ended"}));
}

// The order is worked out once and kept between touches: every change that can reorder the
// listeners must show in the next touch. Listeners "a" (z 0) and "b" (z 5), neither claiming.
TEST_F(Dispatch, TheNextTouchFollowsEveryChangeOfOrder) {
    struct Case {
        const char* change;
        std::function<void()> apply;
        std::vector<std::string> asked;
    };
    // The changes look up nodes_ and listeners_ when applied, not when the table is built, as both
    // are still empty here. In each pass, index 0 is "a" and index 1 is "b".
    const std::vector<Case> cases = {
        {"nothing", [] {}, {"b:began", "a:began"}},
        {"a local z above b", [this] { nodes_[0]->setLocalZOrder(9); }, {"a:began", "b:began"}},
        {"a global z above b", [this] { nodes_[0]->setGlobalZOrder(1.f); }, {"a:began", "b:began"}},
        {"a moved into b", [this] { nodes_[1]->addChild(nodes_[0], 1); }, {"a:began", "b:began"}},
        {"b moved behind a, inside it",
         [this] { nodes_[0]->addChild(nodes_[1], -1); },
         {"a:began", "b:began"}},
        {"b off stage and back below a",
         [this] {
             auto b = nodes_[1];
             b->removeFromParent();
             scene_->addChild(b, -1);
         },
         {"a:began", "b:began"}},
        {"a listener added above both",
         [this] { listenerOn("c", 7, false, false); },
         {"c:began", "b:began", "a:began"}},
        {"b's listener removed",
         [this] { dispatcher().removeEventListener(listeners_[1]); },
         {"a:began"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Run by hand so each case starts on a stage of its own. The fixture's SetUp does not
        // empty these vectors, and stale entries would shift the indexes the changes rely on.
        SetUp();
        nodes_.clear();
        listeners_.clear();
        listeners_.push_back(listenerOn("a", 0, false, false));
        listeners_.push_back(listenerOn("b", 5, false, false));
        // This touch makes the dispatcher work out its order before the change; without it, an
        // order wrongly kept afterwards would go unnoticed.
        headless::touch(TouchPhase::Began, {0, 0});
        headless::touch(TouchPhase::Ended, {0, 0});
        ASSERT_EQ(log_, (std::vector<std::string>{"b:began", "a:began"}));
        log_.clear();
        c.apply();
        headless::touch(TouchPhase::Began, {0, 0});
        EXPECT_EQ(log_, c.asked);
        log_.clear();
    }
}

TEST_F(Dispatch, KeysReachKeyboardListeners) {
    auto k = KeyboardListener::create();
    std::vector<KeyCode> got;
    k->onKeyReleased = [&](KeyCode c) { got.push_back(c); };
    dispatcher().addEventListenerWithFixedPriority(k, 3);
    headless::keyReleased(KeyCode::Back);
    headless::keyReleased(KeyCode::Backspace);
    // Back and Backspace must arrive as two different keys, in the order released.
    EXPECT_EQ(got, (std::vector<KeyCode>{KeyCode::Back, KeyCode::Backspace}));
}

}  // namespace
