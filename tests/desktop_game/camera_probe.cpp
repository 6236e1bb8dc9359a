// brightkeep_camera_probe: the real game in a window, started straight in level 1 with the
// level's camera button given the scale level 4 gives it, so a click in the window runs the
// level's own capture flow. With --decorated it instead starts at the main menu and, inside
// its first frame there, lets the autoplay bot play level 1 up to the finished decoration
// (the tick on offer), which the window then shows. Only the end-to-end test uses it; the
// game is not changed.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/desktop/DesktopApp.h"
#include "engine/director/Director.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/sqlite/SqliteStore.h"
#include "levels/GamePlaySceneCleaning.h"

using namespace engine;

namespace {

// The level's camera: the one sprite of the level layer showing "camera.png".
Sprite* findCamera(Scene* scene) {
    if (!scene) return nullptr;
    for (const auto& layer : scene->getChildren()) {
        if (!dynamic_cast<CleaningLevel*>(layer.get())) continue;
        for (const auto& child : layer->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(child.get());
                s && s->getImageName() == "camera.png")
                return s;
    }
    return nullptr;
}

CleaningLevel* runningLevel() {
    Scene* scene = Director::instance().getRunningScene();
    if (!scene) return nullptr;
    for (const auto& layer : scene->getChildren())
        if (auto* level = dynamic_cast<CleaningLevel*>(layer.get())) return level;
    return nullptr;
}

// Plays level 1 up to its tick, once, from the first settled frame of the main menu.
void decorateOnce(bool& done) {
    Director& d = Director::instance();
    Scene* scene = d.getRunningScene();
    if (done || d.isInTransition() || !scene || scene->getName() != "MainMenu") return;
    done = true;
    Autoplay bot([](const std::string&) {});
    bot.stopWhen([] {
        CleaningLevel* level = runningLevel();
        return level && level->currentOffer().kind == CleaningLevel::Offer::Kind::Tick;
    });
    if (bot.run() && runningLevel())
        log("PROBE: level 1 decorated, the tick on offer");
    else
        log("PROBE: FAIL: level 1 was not decorated (%s)", bot.failure().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto flag = std::find(args.begin(), args.end(), "--decorated");
    const bool decorated = flag != args.end();
    if (decorated) args.erase(flag);
    std::string error;
    auto parsed = CommandLine::parse(args, error);
    if (!parsed || parsed->data.empty() || parsed->assets.empty()) {
        std::fprintf(stderr,
                     "brightkeep_camera_probe: %s\nusage: brightkeep_camera_probe [--decorated] "
                     "--assets DIR --data DIR [--trace FILE]\n",
                     parsed ? "--assets and --data are needed" : error.c_str());
        return 2;
    }
    const CommandLine& cl = *parsed;
    if (!cl.trace.empty() && !trace::open(cl.trace)) return 2;
    if (!desktop::displayAvailable()) {
        std::fputs("brightkeep_camera_probe: no display\n", stderr);
        return 1;
    }

    FileUtils& files = FileUtils::instance();
    files.setAssetRoot(cl.assets);
    files.setWritablePath(cl.data + "/files");
    platform().store = SqliteStore::open(cl.data + "/settings.sqlite3");

    AppDelegate app;
    desktop::DesktopOptions options;
    bool shown = false;
    options.afterFrame = [&shown, decorated] {
        if (decorated) return decorateOnce(shown);
        Director& d = Director::instance();
        if (shown || d.isInTransition()) return;
        if (Sprite* camera = findCamera(d.getRunningScene())) {
            camera->setScale(1.f);
            shown = true;
            log("PROBE: level 1's camera button shown at (%.0f, %.0f)", camera->getPosition().x,
                camera->getPosition().y);
        }
    };
    const int status = desktop::run(options, [&app, decorated] {
        app.applicationDidFinishLaunching();
        if (!decorated) Director::instance().runWithScene(GamePlaySceneCleaning::createScene());
    });
    trace::emit("quit", {{"status", status}});
    trace::close();
    return status;
}
