#include "levels/ButtonColumn.h"

#include <memory>

#include "base/FamilySettings.h"
#include "base/LeaveCheck.h"
#include "base/Navigation.h"
#include "base/NodeUtil.h"
#include "base/ScreenKit.h"
#include "base/Settings.h"
#include "engine/director/Director.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "levels/CleaningLevel.h"
#include "promotion/GamePlay.h"

using namespace engine;

namespace {

// Leaving stops the whole room: a sequence on any of its nodes would go on playing its sounds
// through the fade into the next scene.
void stopRoom(Node& node) {
    node.stopAllActions();
    for (const auto& child : node.getChildren()) stopRoom(*child);
}

}  // namespace

void ButtonColumn::build() {
    const LevelSpec& def = level_.definition();
    const float x = def.buttonColumnX;
    auto more = Sprite::create("moreGames.png");
    more->setPosition(x, 37.f);
    more->setScale(0.85f);
    more->setScale(0.f);
    more->setVisible(false);
    state_.moreGames = more.get();
    level_.addChild(more, 1);
    auto home = Sprite::create("home.png");
    home->setPosition(x, 100.f);
    home->setName("home");  // for scripts and tests
    state_.home = home.get();
    level_.addChild(home, 1);
    level_.music().addSoundButton(x, 150.f, &level_);
    auto next = Sprite::create("next.png");
    next->setPosition(x, def.nextY);
    if (def.lastLevel) next->setScale(0.f);
    next->setName("next");  // for scripts and tests
    state_.next = next.get();
    level_.addChild(next, 1);
    auto camera = Sprite::create("camera.png");
    camera->setPosition(x, def.cameraY);
    camera->setScale(def.cameraScale);
    camera->setName("camera");  // for scripts and tests
    state_.camera = camera.get();
    level_.addChild(camera, 3);
}

bool ButtonColumn::touchBegan(Vec2 point, Vec2 gl) {
    // Home does not end the touch: its remaining tests run while the scene is being replaced.
    // Asked first, it ends it: the room must stay as it was if the answer is to stay.
    if (game::hits(state_.home, point)) {
        if (askBeforeLeaving()) {
            askToLeave([this] { goHome(); });
            return false;
        }
        goHome();
    }
    if (!level_.definition().lastLevel && game::hits(state_.next, point)) {
        if (askBeforeLeaving())
            askToLeave([this] { goNext(); });
        else
            goNext();
        return false;
    }
    // Once the dialog is up the button is the dialog's, which sees the same touch and opens the
    // page (once its celebration is over): a second page here would stack on it.
    if (!state_.dialogOpen &&
        game::hits(state_.moreGames, game::inParentSpace(state_.moreGames, gl)))
        openMoreGames();
    if (game::hits(state_.camera, point)) captureScreen();
    return true;
}

bool ButtonColumn::askBeforeLeaving() const {
    // A finished room has nothing to lose.
    return game::familySettings().askBeforeLeaving && !state_.dialogOpen;
}

void ButtonColumn::askToLeave(std::function<void()> leave) {
    game::showOverScene(LeaveCheck::create(std::move(leave)));
}

void ButtonColumn::goHome() {
    loadAd& music = level_.music();
    music.disableSceneTouch();
    stopRoom(level_);
    music.stopAllEffect();
    music.playEffect(kSelectionSound);
    settings::setHandPointerPosition(1);
    Director::instance().getEventDispatcher().removeAllEventListeners();
    music.runWithInterScene(navigation::levelSelection());
}

void ButtonColumn::goNext() {
    loadAd& music = level_.music();
    Director::instance().getEventDispatcher().removeAllEventListeners();
    stopRoom(level_);
    music.stopAllEffect();
    music.playEffect(kSelectionSound);
    music.runScene(navigation::level(level_.definition().number + 1));
}

void ButtonColumn::openMoreGames() {
    state_.promotionLock = true;
    level_.music().stopAllEffect();
    level_.music().playEffect(kSelectionSound);
    settings::setMoreAppClick(false);
    moreappCheck();
    if (auto layer = GamePlay::scene(1, 2)) level_.addChild(layer, 31);
}

void ButtonColumn::captureScreen() {
    loadAd& music = level_.music();
    music.disableSceneTouch();
    music.playEffect("sounds/camera.mp3");
    state_.home->setVisible(false);
    state_.camera->setVisible(false);
    state_.next->setVisible(false);
    music.hideSoundBtn();
    level_.setScale(1.f, 1.f);
    TextureCache::instance().removeAllTextures();
    // The capture reports a frame or more later: the level may be gone by then.
    std::weak_ptr<Node> self = level_.weak_from_this();
    CleaningLevel* level = &level_;
    platform().screenCapture->capture("GalleryImageName.png",
                                      [level, self](bool ok, const std::string& path) {
                                          if (self.lock()) level->onScreenShot(ok, path);
                                      });
}

void ButtonColumn::moreappCheck() {
    game::whenClosed(&level_, settings::moreAppClick, [this] { state_.promotionLock = false; });
}

void ButtonColumn::onScreenShot() {
    level_.music().enableSceneTouch();
    // The level ended while the picture was taken: its column is gone, the dialog is up.
    if (state_.dialogOpen) return;
    state_.home->setVisible(true);
    state_.camera->setVisible(true);
    state_.next->setVisible(true);
    level_.music().showSoundBtn();
}

void ButtonColumn::endOfLevel() {
    const LevelSpec& def = level_.definition();
    level_.music().playEffect("sounds/star-particles-2.mp3");
    settings::setRoomDone(def.number);
    const auto dialog = navigation::levelComplete(&level_, def.number, def.lastLevel);
    if (!dialog.dialog) return;
    state_.moreGames->setVisible(false);
    state_.moreGames = dialog.promotion;
    state_.dialogOpen = true;
    state_.dialogPageOpen = dialog.pageOpen;
    state_.next->setScale(0.f);
    state_.home->setScale(0.f);
    state_.camera->setScale(0.f);
    level_.music().hideSoundBtn();
}
