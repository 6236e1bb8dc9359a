// Level 1's costs: building its scene, and one counted rub move.
#include <benchmark/benchmark.h>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "levels/GamePlaySceneCleaning.h"

using namespace engine;

namespace {

void usePack() {
    Director& d = Director::instance();
    d.reset();
    d.setAnimationInterval(1.0 / 30.0);
    auto& files = FileUtils::instance();
    files.setAssetRoot(BK_SOURCE_DIR "/assets");
    files.clearSearchPaths();
    for (const char* f : {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"})
        files.addSearchPath(f);
    setLogSink([](std::string_view) {});  // missing sounds would flood the output
}

GamePlaySceneCleaning* levelOf(Scene& scene) {
    for (const auto& c : scene.getChildren())
        if (auto* l = dynamic_cast<GamePlaySceneCleaning*>(c.get())) return l;
    return nullptr;
}

void BM_BuildLevel1Scene(benchmark::State& state) {
    usePack();
    GamePlaySceneCleaning::createScene();  // the first build parses the files
    for (auto _ : state) benchmark::DoNotOptimize(GamePlaySceneCleaning::createScene());
    setLogSink({});
}
BENCHMARK(BM_BuildLevel1Scene)->Unit(benchmark::kMicrosecond);

void BM_CountedRubMove(benchmark::State& state) {
    usePack();
    auto scene = GamePlaySceneCleaning::createScene();
    Director::instance().runWithScene(scene);
    GamePlaySceneCleaning* level = levelOf(*scene);
    const int towel = GamePlaySceneCleaning::Towel;
    level->setToolPickable(towel, true);
    headless::touch(TouchPhase::Began, level->toolNode(towel)->getWorldBoundingBox().center());
    const Vec2 over = level->node("dustTable")->getWorldBoundingBox().center();
    headless::touch(TouchPhase::Moved, over);
    Touch t;
    t.location = over;
    auto& dispatcher = Director::instance().getEventDispatcher();
    int i = 0;
    for (auto _ : state) {
        // Keep the bar below full so every move is a counted one.
        if (level->progressFill()->getScaleX() > 0.9f) level->progressFill()->setScaleX(0.f);
        t.location = over + Vec2{(i++ % 2) ? 3.f : -3.f, 0.f};
        dispatcher.dispatchTouch(TouchPhase::Moved, t);
    }
    Director::instance().reset();
    setLogSink({});
}
BENCHMARK(BM_CountedRubMove);

}  // namespace
