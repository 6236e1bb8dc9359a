/*
 * Sets up the shared Director, the asset search paths and the voice file list, builds the loading
 * scene, resets the launch flags, starts the promotion calls and then runs that scene. The two
 * other handlers stop and restart the Director's animation.
 */
#include "app/AppDelegate.h"

#include <iterator>

#include "base/Music.h"
#include "base/Settings.h"
#include "engine/assets/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/platform/AudioMix.h"
#include "promotion/Promotion.h"
#include "ui/Splash.h"

using namespace engine;

bool AppDelegate::applicationDidFinishLaunching() {
    Director& director = Director::instance();
    // A view that already exists is kept, so a new one is made only when the Director has none.
    if (!director.hasView()) director.createView("thisGame");
    director.setDisplayStats(false);
    // Thirty frames per game second; Autoplay's waits divide by this interval to count frames.
    director.setAnimationInterval(1.0 / 30.0);
    director.setDesignResolution({960.f, 640.f}, ResolutionPolicy::ExactFit);

    for (const char* folder : {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"})
        FileUtils::instance().addSearchPath(folder);
    engine::mix::setVoiceFiles({std::begin(kVoiceFiles), std::end(kVoiceFiles)});

    // The loading screen writes its own keys while it is built, before the launch flags.
    auto scene = Splash::createScene();

    settings::setDownloadBigBanner(false);
    settings::setDownloadmoreapps(false);
    settings::setDDone(false);
    settings::setExitVisible(false);

    Promotion::getInstance()->callforMoreApps();
    Promotion::getInstance()->callForLinks();

    director.runWithScene(std::move(scene));
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    Director::instance().stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::instance().startAnimation();
}
