// Level costs: building level 1's scene, one counted rub move, and a headless frame of every
// level that is built.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Render.h"
#include "engine/scene/Scene.h"
#include "levels/CleaningLevel.h"
#include "levels/GamePlaySceneCleaning.h"
#include "levels/GamePlaySceneCleaning2.h"
#include "levels/Levels.h"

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

void BM_BuildLevel1Scene(benchmark::State& state) {
    usePack();
    GamePlaySceneCleaning::createScene();  // the first build parses the files
    for (auto _ : state) benchmark::DoNotOptimize(GamePlaySceneCleaning::createScene());
    setLogSink({});
}
BENCHMARK(BM_BuildLevel1Scene)->Unit(benchmark::kMicrosecond);

// One counted rub move of a held tool over its target: level 1's towel (one node fades),
// level 2's plate sponge (three nodes change at once).
void countedRubMoves(benchmark::State& state, int number, int tool) {
    usePack();
    auto scene = createLevelScene(number);
    Director::instance().runWithScene(scene);
    CleaningLevel* level = nullptr;
    for (const auto& c : scene->getChildren())
        if (auto* l = dynamic_cast<CleaningLevel*>(c.get())) level = l;
    level->setToolPickable(tool, true);
    const auto offer = level->currentOffer();
    headless::touch(TouchPhase::Began, offer.pick->getWorldBoundingBox().center());
    // Read after the pick: its held frame may bring a close-up in.
    const Vec2 over = level->currentOffer().target->getWorldBoundingBox().center();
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
BENCHMARK_CAPTURE(countedRubMoves, towel, 1, GamePlaySceneCleaning::Towel);
BENCHMARK_CAPTURE(countedRubMoves, plateSponge, 2, GamePlaySceneCleaning2::PlateSponge);

// Reads through more memory than the caches hold, as the browser's own work does between two
// of the page's frames.
void evictCaches() {
    static std::vector<char> junk(64u << 20);
    for (std::size_t i = 0; i < junk.size(); i += 64) junk[i] = static_cast<char>(junk[i] + 1);
    benchmark::DoNotOptimize(junk.data());
    benchmark::ClobberMemory();
}

// Headless frames of level N as nobody plays it: its first minute, the entrance and then the
// hints, over and over (the level is built again, untimed, every 60 s of game time). Each frame
// is timed on its own; the median and 99th percentile are given. `page`: as the page's frame,
// the step and the kept draw list's update, each after the caches were emptied (untimed).
void levelFrames(benchmark::State& state, bool page) {
    const int number = static_cast<int>(state.range(0));
    usePack();
    Director& d = Director::instance();
    const int framesPerPlay = static_cast<int>(60.0 / d.getAnimationInterval());
    std::shared_ptr<Scene> scene;
    DrawCache cache;
    const auto start = [&] {
        scene = createLevelScene(number);
        d.runWithScene(scene);
        for (const auto& c : scene->getChildren())
            if (dynamic_cast<CleaningLevel*>(c.get())) return true;
        return false;
    };
    if (!start()) {
        state.SkipWithError(("level " + std::to_string(number) + " is not built yet").c_str());
        setLogSink({});
        return;
    }
    std::vector<double> frames;
    frames.reserve(static_cast<std::size_t>(state.max_iterations));
    int inPlay = 0;
    for (auto _ : state) {
        if (inPlay == framesPerPlay || page) {
            state.PauseTiming();
            if (inPlay == framesPerPlay) {
                start();
                inPlay = 0;
            }
            if (page) evictCaches();
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        d.stepFrame();
        if (page) {
            if (Scene* shown = d.getRunningScene()) benchmark::DoNotOptimize(cache.update(*shown));
        }
        frames.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
        ++inPlay;
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_us"] = frames[frames.size() / 2];
    state.counters["p99_us"] = frames[frames.size() * 99 / 100];
    scene.reset();
    d.reset();
    setLogSink({});
}

void BM_LevelFrame(benchmark::State& state) {
    levelFrames(state, false);
}
// Five plays of the first minute.
BENCHMARK(BM_LevelFrame)->DenseRange(1, 4)->Iterations(5 * 1800)->Unit(benchmark::kMicrosecond);

// The page's frame of level N with cold caches: what the page's step pays.
void BM_LevelPageFrameCold(benchmark::State& state) {
    levelFrames(state, true);
}
BENCHMARK(BM_LevelPageFrameCold)->DenseRange(1, 4)->Iterations(1800)->Unit(benchmark::kMicrosecond);

}  // namespace
