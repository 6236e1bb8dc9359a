// Layout files at level size: 200 nodes and a 5,000-frame timeline, loaded the first time
// (read and parsed) and again (from the cache), and the timeline stepped and jumped on it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/layout/Layout.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/layout/Timeline.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGroups = 20;
constexpr int kPerGroup = 9;  // 1 root + 20 groups + 180 leaves = 201 nodes
constexpr int kFrames = 5000;

// A level-sized layout in a temporary folder made the asset root; removed when done.
class LevelFile {
  public:
    LevelFile() {
        std::string pattern = (fs::temp_directory_path() / "bk-bench-layout-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        fs::copy_file(BK_SOURCE_DIR "/tests/engine/layout/fixtures/pic.png", dir_ / "pic.png");
        std::ofstream(dir_ / "level.csb") << text();
        previousRoot_ = engine::FileUtils::instance().assetRoot();
        engine::FileUtils::instance().setAssetRoot(dir_.string());
        engine::clearLayoutCache();
    }
    ~LevelFile() {
        engine::clearLayoutCache();
        engine::FileUtils::instance().setAssetRoot(previousRoot_);
        fs::remove_all(dir_);
    }
    static constexpr const char* name = "level.csb";

  private:
    static std::string leafName(int g, int i) {
        return "item" + std::to_string(g * kPerGroup + i + 1);
    }

    // Every leaf moves (a key every 50 frames); every third fades, every fifth blinks.
    static std::string text() {
        std::string s = R"({"format": "brightkeep-layout", "version": 1, "root": {"name": "level",)"
                        R"( "size": [960, 640], "children": [)";
        for (int g = 0; g < kGroups; ++g) {
            s += g ? "," : "";
            s += R"({"name": "group)" + std::to_string(g) +
                 R"(", "position": [10, 20], "children": [)";
            for (int i = 0; i < kPerGroup; ++i) {
                s += i ? "," : "";
                s += R"({"name": ")" + leafName(g, i) +
                     R"(", "kind": "sprite", "image": "pic.png", "position": [)" +
                     std::to_string(i * 40) + ", " + std::to_string(g * 30) +
                     R"(], "scale": 0.5, "z": )" + std::to_string(i % 3) + "}";
            }
            s += "]}";
        }
        s += R"(]}, "timeline": {"fps": 60, "animations": [{"name": "ani", "from": 0, "to": )" +
             std::to_string(kFrames - 1) +
             R"(}, {"name": "intro", "from": 0, "to": 120}], "tracks": [)";
        bool first = true;
        auto track = [&](const std::string& node, const char* property, int every, auto value) {
            s += first ? "" : ",";
            first = false;
            s += R"({"node": ")" + node + R"(", "property": ")" + property + R"(", "keys": [)";
            for (int f = 0, k = 0; f < kFrames; f += every, ++k)
                s += (k ? "," : "") + std::string(R"({"frame": )") + std::to_string(f) +
                     R"(, "value": )" + value(k) + "}";
            s += "]}";
        };
        for (int g = 0; g < kGroups; ++g) {
            for (int i = 0; i < kPerGroup; ++i) {
                const std::string path = "group" + std::to_string(g) + "/" + leafName(g, i);
                track(path, "position", 50, [](int k) {
                    return "[" + std::to_string(k * 3 % 960) + ", " + std::to_string(k * 7 % 640) +
                           "]";
                });
                const int n = g * kPerGroup + i;
                if (n % 3 == 0)
                    track(path, "opacity", 100, [](int k) { return std::to_string(k % 2 * 255); });
                if (n % 5 == 0)
                    track(path, "visible", 250, [](int k) { return k % 2 ? "false" : "true"; });
            }
        }
        s += "]}}";
        return s;
    }

    fs::path dir_;
    std::string previousRoot_;
};

void BM_LayoutFirstLoad(benchmark::State& state) {
    LevelFile file;
    for (auto _ : state) {
        engine::clearLayoutCache();
        benchmark::DoNotOptimize(engine::loadLayout(LevelFile::name));
    }
}
BENCHMARK(BM_LayoutFirstLoad)->Unit(benchmark::kMillisecond);

void BM_LayoutCachedLoad(benchmark::State& state) {
    LevelFile file;
    engine::loadLayout(LevelFile::name);
    for (auto _ : state) benchmark::DoNotOptimize(engine::loadLayout(LevelFile::name));
}
BENCHMARK(BM_LayoutCachedLoad)->Unit(benchmark::kMicrosecond);

void BM_TimelineCachedLoad(benchmark::State& state) {
    LevelFile file;
    engine::loadTimeline(LevelFile::name);
    for (auto _ : state) benchmark::DoNotOptimize(engine::loadTimeline(LevelFile::name));
}
BENCHMARK(BM_TimelineCachedLoad)->Unit(benchmark::kMicrosecond);

// The layout's timeline run on it. Actions need the director's manager as their host: without
// one the node drops the action, the timeline is never bound, and a step measures nothing (as
// it did when this benchmark ran before any other that made the director).
std::shared_ptr<engine::Timeline> runOn(engine::Node& root) {
    engine::Director::instance();
    auto timeline = engine::loadTimeline(LevelFile::name);
    root.runAction(timeline);
    return timeline;
}

// Whether a track moved a leaf: "item2" starts at (40, 0), where no frame of its track puts it
// (its x is a multiple of 3 at every key, and its y leaves 0 after the first).
bool moved(const engine::Node& root) {
    const engine::Node* group = root.getChildByName("group0");
    const engine::Node* leaf = group ? group->getChildByName("item2") : nullptr;
    return leaf && leaf->getPosition() != engine::Vec2(40.f, 0.f);
}

// One frame of a playing timeline: every track's value at the new frame set on its node.
void BM_TimelineStep(benchmark::State& state) {
    LevelFile file;
    auto root = engine::loadLayout(LevelFile::name);
    auto timeline = runOn(*root);
    timeline->play("ani", true);
    for (auto _ : state) timeline->step(1.0 / 60.0);
    benchmark::DoNotOptimize(timeline->getCurrentFrame());
    if (!moved(*root)) state.SkipWithError("the timeline was not bound to the layout");
}
BENCHMARK(BM_TimelineStep)->Unit(benchmark::kMicrosecond);

// A jump to an unrelated frame, as code holding a layout at fixed frames does.
void BM_TimelineJump(benchmark::State& state) {
    LevelFile file;
    auto root = engine::loadLayout(LevelFile::name);
    auto timeline = runOn(*root);
    int frame = 0;
    for (auto _ : state) {
        frame = (frame + 1237) % kFrames;
        timeline->gotoFrameAndPause(frame);
    }
    if (!moved(*root)) state.SkipWithError("the timeline was not bound to the layout");
}
BENCHMARK(BM_TimelineJump)->Unit(benchmark::kMicrosecond);

// Binding a timeline of one track per child to a parent of that many children, as a layout
// whose every node is animated is bound when its timeline starts.
void BM_BindTimelineTracks(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    auto root = engine::Node::create();
    auto timelineData = std::make_shared<engine::layout_detail::TimelineSpec>();
    for (int i = 0; i < count; ++i) {
        const std::string name = "node" + std::to_string(i);
        root->addChild(engine::Node::create(), 0, name);
        engine::layout_detail::TrackSpec track;
        track.index = static_cast<std::size_t>(i);
        track.node = name;
        track.keys = {{0, 0.f, 0.f}, {10, 5.f, 5.f}};
        timelineData->tracks.push_back(std::move(track));
    }
    timelineData->animations.push_back({"ani", 0, 10});
    timelineData->lastFrame = 10;
    engine::Timeline timeline("bound.csb", timelineData);
    timeline.gotoFrameAndPause(10);
    for (auto _ : state) timeline.startWithTarget(root.get());
    if (root->getChildren().back()->getPosition() != engine::Vec2(5.f, 5.f))
        state.SkipWithError("the last track was not bound");
    state.SetComplexityN(count);
    state.counters["per_track"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BindTimelineTracks)
    ->RangeMultiplier(10)
    ->Range(10, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
