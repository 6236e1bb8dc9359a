// brightkeep_framebench: frame time of level 1 (or of a scene of N sprites) drawn by the desktop
// backend, beside a bare SDL loop drawing as many textured quads. Needs a display (xvfb-run works).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/AppDelegate.h"
#include "engine/assets/FileUtils.h"
#include "engine/desktop/DesktopHostActivity.h"
#include "engine/desktop/FrameBench.h"
#include "engine/director/Director.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "levels/GamePlaySceneCleaning.h"

#ifndef BRIGHTKEEP_ASSETS
#define BRIGHTKEEP_ASSETS "assets"
#endif

namespace fs = std::filesystem;
using namespace engine;

namespace {

const char* kUsage =
    "usage: brightkeep_framebench [--level1 [--assets DIR]] [--sprites N] [--frames N]\n"
    "                             [--size WxH] [--driver NAME] [--image FILE]\n"
    "  Draws level 1 with the asset pack (--level1; default pack: the source tree's), or N\n"
    "  sprites (default 400), for N frames (default 300) through the desktop backend, then\n"
    "  in a bare SDL loop level 1's last frame quad for quad, or as many textured quads as\n"
    "  the sprites, and prints the median and 99th-percentile frame times and their ratio.\n";

// A 64 x 64 picture with a soft edge, so blending does real work.
bool writeSpriteImage(const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int d = std::abs(x - 32) + std::abs(y - 32);
            const auto a = static_cast<Uint8>(d < 40 ? 255 : d < 60 ? 255 - (d - 40) * 12 : 0);
            px[y * 64 + x] = SDL_MapRGBA(s->format, static_cast<Uint8>(x * 4),
                                         static_cast<Uint8>(y * 4), 180, a);
        }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// N sprites in a grid over the design area, each turned and a little transparent.
void spriteScene(const std::string& image, int count) {
    Director& d = Director::instance();
    d.setAnimationInterval(1.0 / 30.0);
    d.setDesignResolution({960.f, 640.f}, ResolutionPolicy::ExactFit);
    auto scene = Scene::create();
    int columns = 1;
    while (columns * columns < count * 3 / 2) ++columns;
    const int rows = (count + columns - 1) / columns;
    const float cw = 960.f / static_cast<float>(columns), ch = 640.f / static_cast<float>(rows);
    for (int i = 0; i < count; ++i) {
        auto s = Sprite::create(image);
        const int c = i % columns, r = i / columns;
        s->setPosition(cw * (static_cast<float>(c) + 0.6f),
                       640.f - ch * (static_cast<float>(r) + 0.6f));
        s->setScale(cw * 1.2f / 64.f, ch * 1.2f / 64.f);
        s->setRotation(static_cast<float>(i % 90));
        s->setOpacity(230);
        scene->addChild(s);
    }
    d.runWithScene(scene);
}

// Level 1 as the game reaches it: launched like the game, then the level built at once. The
// warm-up covers the loading overlay; the interstitial stand-in is closed as soon as it shows,
// as a player's tap would, so the frames measured are the level's own.
desktop::FrameStats measureLevel1(desktop::DesktopOptions options, int warmUp, int frames) {
    options.afterFrame = [] {
        if (auto* host = dynamic_cast<desktop::DesktopHostActivity*>(platform().host.get());
            host && host->interstitialShown())
            host->closeInterstitial();
    };
    AppDelegate app;
    return desktop::measureScene(options, warmUp, frames, [&app] {
        app.applicationDidFinishLaunching();
        Director::instance().runWithScene(GamePlaySceneCleaning::createScene());
    });
}

void report(const char* what, const desktop::FrameStats& s) {
    std::printf("%-14s median %7.3f ms   p99 %7.3f ms   (%zu frames, %zu quads a frame, %s)\n",
                what, s.median(), s.percentile(99.0), s.frameMs.size(), s.quadsPerFrame,
                s.renderer.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    int sprites = 400, frames = 300;
    desktop::DesktopOptions options;
    options.title = "brightkeep frame bench";
    options.recordQuads = true;
    std::string image, assets = BRIGHTKEEP_ASSETS;
    bool level1 = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--level1")
            level1 = true;
        else if (a == "--assets" && more)
            assets = argv[++i];
        else if (a == "--sprites" && more)
            sprites = std::atoi(argv[++i]);
        else if (a == "--frames" && more)
            frames = std::atoi(argv[++i]);
        else if (a == "--driver" && more)
            options.renderDriver = argv[++i];
        else if (a == "--image" && more)
            image = argv[++i];
        else if (a == "--size" && more &&
                 std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) == 2) {
        } else {
            std::fputs(kUsage, a == "--help" ? stdout : stderr);
            return a == "--help" ? 0 : 2;
        }
    }
    if (sprites < 1 || frames < 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // a measured run needs no sound card
    if (!desktop::displayAvailable()) {
        std::fputs("brightkeep_framebench: no display (try: xvfb-run -a brightkeep_framebench)\n",
                   stderr);
        return 1;
    }
    const fs::path dir =
        fs::temp_directory_path() / ("brightkeep-framebench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    if (image.empty()) {
        image = (dir / "sprite.png").string();
        if (!writeSpriteImage(image)) {
            std::fprintf(stderr, "brightkeep_framebench: cannot write %s\n", image.c_str());
            return 1;
        }
    }
    FileUtils::instance().setWritablePath(dir.string());

    desktop::FrameStats engineRun;
    int warmUp = 30;
    if (level1) {
        if (!fs::is_directory(fs::path(assets) / "scenes")) {
            std::fprintf(stderr, "brightkeep_framebench: no asset pack at %s (--assets DIR)\n",
                         assets.c_str());
            fs::remove_all(dir);
            return 1;
        }
        FileUtils::instance().setAssetRoot(assets);
        warmUp = 90;  // 3 s of game time: the loading overlay has gone
        engineRun = measureLevel1(options, warmUp, frames);
    } else {
        engineRun =
            desktop::measureScene(options, warmUp, frames, [&] { spriteScene(image, sprites); });
    }
    const std::size_t nodesDrawn = desktop::lastFrameInfo().nodes;
    const std::vector<desktop::DrawnQuad> lastFrame = desktop::lastFrameInfo().drawn;
    Director::instance().reset();
    // Level 1 is compared with a bare loop of its own last frame's quads, the sprites with
    // as many copies of one picture.
    const auto bare =
        level1 ? desktop::measureBareReplay(options, lastFrame, warmUp, frames)
               : desktop::measureBareQuads(options, image, engineRun.quadsPerFrame, warmUp, frames);
    fs::remove_all(dir);

    if (level1)
        std::printf("level 1 (%zu nodes drawn in the last frame), %dx%d window\n", nodesDrawn,
                    options.width, options.height);
    else
        std::printf("%d sprites, %dx%d window\n", sprites, options.width, options.height);
    report(level1 ? "level 1" : "engine scene", engineRun);
    report("bare SDL loop", bare);
    if (bare.median() > 0.0 && bare.percentile(99.0) > 0.0)
        std::printf("ratio          median %7.2f      p99 %7.2f\n",
                    engineRun.median() / bare.median(),
                    engineRun.percentile(99.0) / bare.percentile(99.0));
    return engineRun.frameMs.empty() || bare.frameMs.empty() ? 1 : 0;
}
