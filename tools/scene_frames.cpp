// brightkeep_scene_frames: the whole game played by the autoplay bot in the window, every frame
// drawn and paced as the window paces it, and the time from each frame shown to the next kept
// with the scene it showed: the frames a player sees hitch when a screen opens. Needs a
// display (tools/scene_frames.sh runs it on a virtual X server).
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Autoplay.h"
#include "engine/assets/FileUtils.h"
#include "engine/desktop/DesktopApp.h"
#include "engine/director/Director.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/scene/Scene.h"

#ifndef BRIGHTKEEP_ASSETS
// Taken only when the build passes no path of its own. It is relative, so the pack is then looked
// up from the folder the tool is started in.
#define BRIGHTKEEP_ASSETS "assets"
#endif

namespace fs = std::filesystem;
using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

const char* kUsage =
    "usage: brightkeep_scene_frames [--assets DIR] [--unpaced] [--decode-at-draw] [--over MS]\n"
    "                               [--driver NAME] [--entries N] [--load-at-use]\n"
    "  Plays the whole game with the autoplay bot in a window, every frame drawn, paced at\n"
    "  the game's 30 frames a second (--unpaced: one after another), and prints the frame\n"
    "  times (shown to shown): median, p99, max, each scene entry's longest frame, and every\n"
    "  frame over MS (default 40) with the scene it showed. --decode-at-draw: each picture\n"
    "  decoded on the main thread when first drawn, not ahead during the fade. --entries N:\n"
    "  stops 2 s into the Nth scene (4: launch, menu, selection and level 1's start).\n"
    "  --load-at-use: layout files parsed and effects decoded on the main thread when first\n"
    "  used, not ahead on workers from launch.\n";

// One record for each frame shown after the first. The afterFrame callback in main fills it by
// position, so a field added or moved here must be added or moved there too. The step's wall time
// has no field: the report takes it as workMs - drawMs - presentMs.
struct Frame {
    double shownMs = 0.0;  // since the frame before was shown
    double workMs = 0.0;   // its step, drawing and showing, without the wait for its turn
    double drawMs = 0.0, presentMs = 0.0, lateMs = 0.0;
    double stepCpuMs = 0.0;  // the main thread's own time in its step (load hardly moves it)
    double stepStart = 0.0;  // the step's start on the monotonic clock, seconds (perf --time)
    // The director's clock when the frame was shown. The 2 s windows of the scene entries are cut
    // by it, not by wall time.
    double gameTime = 0.0;
    std::string scene;  // the running one
    bool fading = false;
};

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Counts only the time the calling thread spends running, not the time it sleeps or waits for a
// core. A single reading means nothing; subtract two taken on the same thread.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double monotonicSeconds(Clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

// Nearest rank, with no interpolation, so the result is a time that really occurred. With 300
// values p99 gives 297.5, cut to rank 297 and index 296; p 100 gives the last rank, which is how
// the report gets its maxima. The vector is taken by value because sorting the caller's would lose
// the order of the frames.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<std::size_t>(p / 100.0 * static_cast<double>(v.size()) + 0.5);
    return v[std::min(v.size() - 1, rank == 0 ? 0 : rank - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets = BRIGHTKEEP_ASSETS;
    // At 30 frames a second a frame lasts 33.3 ms, so the default lists a frame only once it is
    // more than about 6.7 ms over its turn.
    double overMs = 40.0;
    int entries = 0;
    desktop::DesktopOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        // An option that needs a value matches only when another argument follows; as the last
        // word it falls through to the usage text. --entries also looks at its value before
        // consuming it, so 0 or a word ends there as well.
        if (a == "--assets" && more)
            assets = argv[++i];
        else if (a == "--unpaced")
            options.unpaced = true;
        else if (a == "--decode-at-draw")
            options.decodeAhead = false;
        else if (a == "--load-at-use")
            options.loadAhead = false;
        else if (a == "--over" && more)
            overMs = std::atof(argv[++i]);
        else if (a == "--driver" && more)
            options.renderDriver = argv[++i];
        else if (a == "--entries" && more && std::atoi(argv[i + 1]) > 0)
            entries = std::atoi(argv[++i]);
        else {
            std::fputs(kUsage, a == "--help" ? stdout : stderr);
            return a == "--help" ? 0 : 2;
        }
    }
    // The last argument, 0, leaves a driver already set in the environment as it is.
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // a measured run needs no sound card
    if (!fs::is_directory(fs::path(assets) / "scenes")) {
        std::fprintf(stderr, "brightkeep_scene_frames: no asset pack at %s (--assets DIR)\n",
                     assets.c_str());
        return 2;
    }
    if (!desktop::displayAvailable()) {
        std::fputs("brightkeep_scene_frames: no display (tools/scene_frames.sh gives it one)\n",
                   stderr);
        return 1;
    }
    // The process id keeps runs going on at the same time out of each other's folder.
    const fs::path dir =
        fs::temp_directory_path() / ("brightkeep-scene-frames-" + std::to_string(getpid()));
    fs::create_directories(dir);
    FileUtils::instance().setAssetRoot(assets);
    FileUtils::instance().setWritablePath(dir.string());

    std::vector<Frame> frames;
    // Room for 1000 s at 30 frames a second, so that the list seldom or never has to move its
    // records in the middle of a measured run. A longer run still fits, as the vector grows.
    frames.reserve(30000);
    // A zero lastShown means no frame has been shown yet. That first frame has nothing to be
    // measured from, so it only sets the starting point and is not recorded. woke is when the
    // current frame's step began.
    Clock::time_point lastShown{}, woke{};
    double wokeCpu = 0.0, stepCpu = 0.0;
    // Counts changes of scene, not different scenes: coming back to one seen before counts again.
    int scenesSeen = 0;
    double sceneSince = 0.0;
    Director& d = Director::instance();
    // Needs woke and stepCpu to hold the values of the frame just shown, which is why the driver
    // below sets them anew only after show() returns.
    options.afterFrame = [&] {
        const auto now = Clock::now();
        if (lastShown != Clock::time_point{}) {
            Scene* s = d.getRunningScene();
            const desktop::FrameInfo& info = desktop::lastFrameInfo();
            // heldMs, the wait for the frame's turn, is taken out of the work: a step begun at 0
            // ms and shown at 33 ms after being held for 21 ms counts as 12 ms of work.
            frames.push_back({ms(now - lastShown), ms(now - woke) - info.heldMs, info.drawMs,
                              info.presentMs, info.lateMs, stepCpu, monotonicSeconds(woke),
                              d.getTime(), s ? s->getName() : std::string("(none)"),
                              d.isInTransition()});
            // The size test comes first because a single record has no frame before it to compare
            // with. Scenes are told apart by name, so two in a row with the same name count as one
            // entry.
            if (frames.size() == 1 || frames.back().scene != frames[frames.size() - 2].scene) {
                ++scenesSeen;
                sceneSince = d.getTime();
            }
        }
        lastShown = now;
    };
    std::vector<std::string> levels;
    bool played = false;
    std::string failure;
    AppDelegate app;
    // status only chooses the wording of the first report line; the exit code depends on whether
    // the bot succeeded and frames were recorded.
    const int status = desktop::runDriven(
        options, [&app] { app.applicationDidFinishLaunching(); },
        [&](const desktop::ShowFrame& show) {
            // Starts the clocks for the very first step; for later frames the callback does it.
            woke = Clock::now();
            wokeCpu = threadCpuMs();
            headless::setAfterEachFrame([&] {
                // Read before show(), so the drawing and showing do not count as the step's own
                // time.
                stepCpu = threadCpuMs() - wokeCpu;
                show();
                woke = Clock::now();
                wokeCpu = threadCpuMs();
            });
            Autoplay bot([&levels](const std::string& line) { levels.push_back(line); });
            if (entries > 0)
                bot.stopWhen(
                    [&] { return scenesSeen >= entries && d.getTime() >= sceneSince + 2.0; });
            played = bot.run();
            failure = bot.failure();
            // The callback refers to show, which is only valid during this call, so it must be
            // gone before the function returns.
            headless::setAfterEachFrame({});
        });
    // Done before the checks below, so a failed run leaves no folder behind either.
    fs::remove_all(dir);
    if (!played) {
        std::fprintf(stderr, "brightkeep_scene_frames: autoplay stopped: %s\n", failure.c_str());
        return 1;
    }
    if (frames.empty()) {
        std::fputs("brightkeep_scene_frames: no frame was shown\n", stderr);
        return 1;
    }

    std::vector<double> shown, work, drawn, presented, late, stepCpus;
    for (const Frame& f : frames) {
        stepCpus.push_back(f.stepCpuMs);
        shown.push_back(f.shownMs);
        work.push_back(f.workMs);
        drawn.push_back(f.drawMs);
        presented.push_back(f.presentMs);
        late.push_back(f.lateMs);
    }
    std::printf("%zu frames over %.1f s of game time, %s, pictures %s, renderer %s (%s)\n",
                frames.size(), d.getTime(), options.unpaced ? "unpaced" : "paced at 30 a second",
                options.decodeAhead ? "decoded ahead" : "decoded at first draw",
                desktop::lastFrameInfo().renderer.c_str(), status == 0 ? "ended well" : "ended");
    for (const std::string& line : levels) std::printf("  %s\n", line.c_str());
    if (entries > 0) std::printf("  stopped 2 s into scene %d of the game\n", entries);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes: 262144 prints as 256.0 MB. It is the peak of the whole
    // process, this tool's own records included.
    std::printf("peak memory: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::printf("pictures decoded: %zu ahead of their first draw, %zu when first drawn\n",
                desktop::lastFrameInfo().picturesDecodedAhead,
                desktop::lastFrameInfo().picturesDecodedAtDraw);
    std::printf(
        "effects decoded: %zu ahead of their first play, %zu at it; layout files parsed ahead "
        "and taken: %zu\n",
        desktop::lastFrameInfo().effectsDecodedAhead, desktop::lastFrameInfo().effectsDecodedAtPlay,
        layout_detail::documentsTakenAsPrepared());
    std::printf("frame shown to shown: median %.1f ms, p99 %.1f ms, max %.1f ms\n",
                percentile(shown, 50), percentile(shown, 99), percentile(shown, 100));
    std::printf("frame work (step, draw, show): median %.1f ms, p99 %.1f ms, max %.1f ms\n",
                percentile(work, 50), percentile(work, 99), percentile(work, 100));
    // Each column is sorted by itself, so these figures may come from different frames and need
    // not add up to the work above.
    std::printf(
        "  of it the draw: median %.1f ms, p99 %.1f ms, max %.1f ms; the show: median "
        "%.1f ms, p99 %.1f ms, max %.1f ms\n",
        percentile(drawn, 50), percentile(drawn, 99), percentile(drawn, 100),
        percentile(presented, 50), percentile(presented, 99), percentile(presented, 100));

    std::printf("  the step's own main-thread time: median %.1f ms, p99 %.1f ms, max %.1f ms\n",
                percentile(stepCpus, 50), percentile(stepCpus, 99), percentile(stepCpus, 100));

    std::size_t lateFrames = 0;
    for (double l : late) lateFrames += l > 1.0 ? 1 : 0;
    std::printf(
        "shown after its turn: median %.2f ms, p99 %.2f ms, max %.1f ms; %zu frames over "
        "1 ms late\n",
        percentile(late, 50), percentile(late, 99), percentile(late, 100), lateFrames);
    // Each scene's entry: its longest frame in the first 2 s of game time after it took over,
    // and the frame that worked longest then.
    std::printf("scene entries (longest frame shown to shown in the first 2 s; most work):\n");
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Passes only the first frame of each unbroken run of one scene name, so a scene entered
        // twice gets two lines.
        if (i > 0 && frames[i].scene == frames[i - 1].scene) continue;
        const Frame *longest = &frames[i], *busiest = &frames[i];
        // The window is cut by game time alone: for an entry at 12.50 s it takes the frames before
        // 14.50 s, whichever scene they show.
        for (std::size_t j = i; j < frames.size() && frames[j].gameTime < frames[i].gameTime + 2.0;
             ++j) {
            // Strictly greater, so the earliest of equal frames is kept.
            if (frames[j].shownMs > longest->shownMs) longest = &frames[j];
            if (frames[j].workMs > busiest->workMs) busiest = &frames[j];
        }
        // A step's main-thread time close to its wall time means it was computing; far below it,
        // the thread was waiting or not running.
        std::printf(
            "  %-24s at %6.2f s: %5.1f ms (at %.2f s); work %5.1f ms (step %.1f, draw %.1f, "
            "show %.1f at %.2f s); entry frame's step %.1f ms, %.1f ms of it main-thread time\n",
            frames[i].scene.c_str(), frames[i].gameTime, longest->shownMs, longest->gameTime,
            busiest->workMs, busiest->workMs - busiest->drawMs - busiest->presentMs,
            busiest->drawMs, busiest->presentMs, busiest->gameTime,
            frames[i].workMs - frames[i].drawMs - frames[i].presentMs, frames[i].stepCpuMs);
    }
    // The frames that worked longest: what must shrink for every frame to be shown on its turn.
    std::vector<const Frame*> byWork;
    // Pointers spare copying the records and stay valid because frames no longer changes.
    for (const Frame& f : frames) byWork.push_back(&f);
    // A short run may have fewer than 12 frames, and partial_sort must not be given a middle
    // beyond the end.
    const std::size_t heaviest = std::min<std::size_t>(12, byWork.size());
    // Only the first entries up to heaviest end up in order, the most work first; the rest are
    // left in no particular order and are not read.
    std::partial_sort(byWork.begin(), byWork.begin() + static_cast<std::ptrdiff_t>(heaviest),
                      byWork.end(),
                      [](const Frame* a, const Frame* b) { return a->workMs > b->workMs; });
    std::printf("longest frame work:\n");
    for (std::size_t i = 0; i < heaviest; ++i) {
        const Frame& f = *byWork[i];
        std::printf(
            "  %6.1f ms (step %.1f, %.1f of it main-thread time, draw %.1f, show %.1f; shown "
            "after %.1f ms) at %7.2f s in %s%s; began at monotonic %.6f s\n",
            f.workMs, f.workMs - f.drawMs - f.presentMs, f.stepCpuMs, f.drawMs, f.presentMs,
            f.shownMs, f.gameTime, f.scene.c_str(), f.fading ? ", fading in" : "", f.stepStart);
    }
    std::size_t over = 0;
    for (const Frame& f : frames) over += f.shownMs > overMs ? 1 : 0;
    std::printf("frames over %.0f ms: %zu\n", overMs, over);
    // The same strict test as the count above, so the number of lines matches it. These stay in
    // the order they were played.
    for (const Frame& f : frames)
        if (f.shownMs > overMs)
            std::printf("  %6.1f ms (work %.1f ms: draw %.1f, show %.1f) at %7.2f s in %s%s\n",
                        f.shownMs, f.workMs, f.drawMs, f.presentMs, f.gameTime, f.scene.c_str(),
                        f.fading ? ", fading in" : "");
    // Slow frames do not change the exit code: the tool measures and leaves the judging to its
    // reader.
    return 0;
}
