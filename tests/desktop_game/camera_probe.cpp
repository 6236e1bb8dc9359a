// brightkeep_camera_probe: the real game in a window, started straight in level 1 with the
// level's camera button given the scale level 4 gives it, so a click in the window runs the
// level's own capture flow. Only the end-to-end test uses it; the game is not changed.
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/desktop/DesktopApp.h"
#include "engine/director/Director.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/store/SqliteStore.h"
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

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed || parsed->data.empty() || parsed->assets.empty()) {
        std::fprintf(stderr,
                     "brightkeep_camera_probe: %s\nusage: brightkeep_camera_probe --assets DIR "
                     "--data DIR [--trace FILE]\n",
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
    options.afterFrame = [&shown] {
        Director& d = Director::instance();
        if (shown || d.isInTransition()) return;
        if (Sprite* camera = findCamera(d.getRunningScene())) {
            camera->setScale(1.f);
            shown = true;
            log("PROBE: level 1's camera button shown at (%.0f, %.0f)", camera->getPosition().x,
                camera->getPosition().y);
        }
    };
    const int status = desktop::run(options, [&app] {
        app.applicationDidFinishLaunching();
        Director::instance().runWithScene(GamePlaySceneCleaning::createScene());
    });
    trace::emit("quit", {{"status", status}});
    trace::close();
    return status;
}
