// The engine's frame and input costs: one frame of a busy scene, one touch through many
// listeners.
#include <benchmark/benchmark.h>

#include "engine/actions/Action.h"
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

// One touch began through 50 single-touch listeners on 50 nodes, none claiming it.
void BM_TouchThrough50Listeners(benchmark::State& state) {
    auto scene = freshStage();
    std::vector<std::shared_ptr<TouchOneByOneListener>> listeners;
    int asked = 0;
    for (int i = 0; i < 50; ++i) {
        auto n = Node::create();
        scene->addChild(n, i);
        auto l = TouchOneByOneListener::create();
        l->onTouchBegan = [&asked](Touch&) {
            ++asked;
            return false;
        };
        Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l,
                                                                                         n.get());
        listeners.push_back(l);
    }
    Touch t;
    t.location = {100, 100};
    for (auto _ : state)
        Director::instance().getEventDispatcher().dispatchTouch(TouchPhase::Began, t);
    if (asked != 50 * static_cast<int>(state.iterations()))
        state.SkipWithError("a listener was not asked");
    Director::instance().reset();
}
BENCHMARK(BM_TouchThrough50Listeners);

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

}  // namespace
