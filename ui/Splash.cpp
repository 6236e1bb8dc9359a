/*
 * Shows the loading animation and then replaces itself with the main menu. init resets the
 * promotion settings to their starting values and calls showLoading, which locks touches and
 * attaches the animation, and makeLoad then runs the timed sequence that unlocks them and changes
 * the scene.
 */
#include "ui/Splash.h"

#include "base/Factory.h"
#include "base/Navigation.h"
#include "base/Settings.h"
#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/layout/Layout.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/TextureCache.h"

using namespace engine;

namespace {
constexpr const char* kLoadingFile = "promotion/loadingSc.csb";
}

std::shared_ptr<Scene> Splash::createScene() {
    return game::sceneWithLayer<Splash>("Splash");
}

std::shared_ptr<Splash> Splash::create() {
    return game::createInitialised<Splash>();
}

bool Splash::init() {
    if (!Layer::init()) return false;
    TextureCache::instance().removeAllTextures();
    // This is the text NULL and not a null pointer, so a reader of these settings has to compare
    // strings.
    settings::setRulesMetaResponce("NULL");
    settings::setRulesExitMetaResponce("NULL");
    settings::setExitImagePath("NULL");
    settings::setAdImagePath("NULL");
    settings::setNewImagePath("NULL");
    settings::setLaodingImages(true);
    settings::setDownloadAdImageComplete(false);
    settings::setDownloadExitImageComplete(false);
    settings::setDownloadThumbImageComplete(false);
    settings::setStatus(false);
    showLoading();
    return true;
}

void Splash::showLoading() {
    music_.disableSceneTouch();
    auto node = loadLayout(kLoadingFile);
    loadingNode_ = node.get();
    loadingTimeline_ = loadTimeline(kLoadingFile);
    loadingNode_->runAction(loadingTimeline_);
    addChild(node, 20);
    // Called last because the sequence plays loadingTimeline_, which must be loaded and attached
    // by then.
    makeLoad();
}

void Splash::makeLoad() {
    runAction(sequence({
        callFunc([this] { loadingTimeline_->play("loadingAni", true); }),
        delayTime(3.0),
        callFunc([this] { loadingTimeline_->play("Empty", false); }),
        delayTime(0.5),
        callFunc([this] {
            // Undoes the lock taken in showLoading before this scene is left.
            music_.enableSceneTouch();
            // Removed before the menu is built, so the menu's own listeners survive.
            Director::instance().getEventDispatcher().removeAllEventListeners();
            music_.runScene(navigation::mainMenu());
        }),
    }));
}
