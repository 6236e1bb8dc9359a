// The engine's frame and input costs: one frame of a busy scene, one touch through many
// listeners, many actions ending in one frame. The tables of sizes show how each grows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Context.h"
#include "engine/core/Trace.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

std::shared_ptr<Scene> freshStage() {
    Director& d = Director::instance();
    d.reset();
    d.setAnimationInterval(1.0 / 30.0);
    auto scene = Scene::create();
    d.runWithScene(scene);
    return scene;
}

// 300 nodes in a three-level tree, 100 of them running a looping move and fade.
void BM_FrameOf300NodesWith100Actions(benchmark::State& state) {
    auto scene = freshStage();
    int made = 0;
    for (int i = 0; i < 10; ++i) {
        auto group = Node::create();
        scene->addChild(group, i);
        ++made;
        for (int j = 0; j < 29 && made < 300; ++j, ++made) {
            auto n = Node::create();
            n->setContentSize({40, 40});
            n->setPosition(static_cast<float>(j * 30), static_cast<float>(i * 60));
            group->addChild(n, j % 3);
            if (made % 3 == 0)
                n->runAction(repeatForever(sequence({moveBy(0.5, {10, 0}), fadeTo(0.25, 100),
                                                     moveBy(0.5, {-10, 0}), fadeTo(0.25, 255)})));
        }
    }
    for (auto _ : state) Director::instance().stepFrame();
    state.counters["nodes"] = made;
    Director::instance().reset();
}
BENCHMARK(BM_FrameOf300NodesWith100Actions);

// One touch began through `count` single-touch listeners on as many nodes, none claiming it.
// With `reorderEachTime`, a local z is set again before every touch, so the listeners' order
// is worked out afresh (one walk of the tree, one sort) instead of taken as kept.
void touchThroughListeners(benchmark::State& state, int count, bool reorderEachTime) {
    auto scene = freshStage();
    std::vector<std::shared_ptr<Node>> nodes;
    std::vector<std::shared_ptr<TouchOneByOneListener>> listeners;
    std::int64_t asked = 0;
    for (int i = 0; i < count; ++i) {
        auto n = Node::create();
        scene->addChild(n, i);
        auto l = TouchOneByOneListener::create();
        l->onTouchBegan = [&asked](Touch&) {
            ++asked;
            return false;
        };
        Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l,
                                                                                         n.get());
        nodes.push_back(n);
        listeners.push_back(l);
    }
    Touch t;
    t.location = {100, 100};
    auto& dispatcher = Director::instance().getEventDispatcher();
    for (auto _ : state) {
        if (reorderEachTime) nodes.front()->setLocalZOrder(0);
        dispatcher.dispatchTouch(TouchPhase::Began, t);
    }
    if (asked != count * static_cast<std::int64_t>(state.iterations()))
        state.SkipWithError("a listener was not asked");
    state.SetComplexityN(count);
    state.counters["per_listener"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Director::instance().reset();
}

void BM_TouchThrough50Listeners(benchmark::State& state) {
    touchThroughListeners(state, 50, false);
}
BENCHMARK(BM_TouchThrough50Listeners);

void BM_TouchThroughListeners(benchmark::State& state) {
    touchThroughListeners(state, static_cast<int>(state.range(0)), false);
}
BENCHMARK(BM_TouchThroughListeners)->RangeMultiplier(4)->Range(8, 2048)->Complexity(benchmark::oN);

void BM_TouchAfterTreeChange(benchmark::State& state) {
    touchThroughListeners(state, static_cast<int>(state.range(0)), true);
}
BENCHMARK(BM_TouchAfterTreeChange)->RangeMultiplier(4)->Range(8, 2048)->Complexity(benchmark::oN);

// The frame in which `count` waits of the same length, run together on one node, all end.
// Only that frame's tick is timed; the frames before it and the set-up are not.
void BM_ActionsFinishingTogether(benchmark::State& state) {
    auto scene = freshStage();
    const auto count = static_cast<std::size_t>(state.range(0));
    // Its own manager, installed as the nodes' host: only that one tick is timed.
    ActionManager manager;
    ActionHost*& host = context().sceneGraph.actionHost;
    ActionHost* stage = host;
    host = &manager;
    const double dt = Director::instance().getAnimationInterval();
    for (auto _ : state) {
        auto node = Node::create();
        scene->addChild(node);
        for (std::size_t i = 0; i < count; ++i) node->runAction(delayTime(0.1));
        double seconds = 0.0;
        std::size_t before = 0;
        for (int frame = 0; frame < 30 && node->getNumberOfRunningActions() > 0; ++frame) {
            before = node->getNumberOfRunningActions();
            const auto start = std::chrono::steady_clock::now();
            manager.tick(dt);
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        if (before != count || node->getNumberOfRunningActions() != 0) {
            state.SkipWithError("the waits did not all end in one frame");
            break;
        }
        state.SetIterationTime(seconds);
        scene->removeChild(node.get());
    }
    state.SetComplexityN(static_cast<std::int64_t>(count));
    state.counters["per_action"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    host = stage;
    Director::instance().reset();
}
BENCHMARK(BM_ActionsFinishingTogether)
    ->RangeMultiplier(4)
    ->Range(16, 4096)
    ->UseManualTime()
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// What an event costs when no trace is being written: one flag test.
void BM_TraceEventWhenOff(benchmark::State& state) {
    engine::trace::close();
    for (auto _ : state)
        engine::trace::emit("effect",
                            {{"file", "sounds/selection.mp3"}, {"loop", false}, {"id", 7}});
}
BENCHMARK(BM_TraceEventWhenOff);

// Children put on one parent in falling z-order: each goes in front of all the others.
// Only the adding is timed.
void BM_AddChildrenFallingZ(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto parent = Node::create();
        std::vector<Node::Ptr> kids(static_cast<std::size_t>(count));
        for (auto& k : kids) k = Node::create();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i)
            parent->addChild(kids[static_cast<std::size_t>(i)], count - i);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (parent->getChildren().front() != kids.back()) {
            state.SkipWithError("the last child added is not drawn first");
            break;
        }
    }
    state.SetComplexityN(count);
    state.counters["per_child"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AddChildrenFallingZ)
    ->RangeMultiplier(10)
    ->Range(10, 100000)
    ->UseManualTime()
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// Children of one z taken off their parent in the order they were added. Only the removing
// is timed.
void BM_RemoveChildrenOldestFirst(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto parent = Node::create();
        std::vector<Node::Ptr> kids(static_cast<std::size_t>(count));
        for (auto& k : kids) {
            k = Node::create();
            parent->addChild(k);
        }
        const auto start = std::chrono::steady_clock::now();
        for (const auto& k : kids) parent->removeChild(k.get());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!parent->getChildren().empty()) {
            state.SkipWithError("children were left");
            break;
        }
    }
    state.SetComplexityN(count);
    state.counters["per_child"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RemoveChildrenOldestFirst)
    ->RangeMultiplier(10)
    ->Range(10, 100000)
    ->UseManualTime()
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
