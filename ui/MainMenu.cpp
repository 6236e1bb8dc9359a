/*
 * Builds the main menu from its layouts, plays the entrance and idle animations, and sends touches
 * to play, more games, privacy, the title and the rate panel. init loads the nodes with most
 * timelines held on their first frame, and onEnterTransitionDidFinish releases them in timed
 * steps. onTouchBegan does the hit testing: busy_ blocks the whole menu, while a flag per button
 * blocks single ones. Privacy and more games open an overlay and wait for it to close, after which
 * reopen restores the flags; play instead tears down the listeners and moves on to level
 * selection.
 */
#include "ui/MainMenu.h"

#include "base/Factory.h"
#include "base/Navigation.h"
#include "base/NodeUtil.h"
#include "base/ParentalGate.h"
#include "base/ScreenKit.h"
#include "base/Settings.h"
#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/layout/Layout.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "promotion/GamePlay.h"
#include "promotion/Promotion.h"
#include "promotion/Root.h"
#include "promotion/exitMenu.h"
#include "promotion/qoAppsPolicy.h"

using namespace engine;
using game::hits;

namespace {
constexpr const char* kStoreLink = "market://details?id=com.tamblor.brightkeep";

// Loads a timeline, attaches it to the node and holds it on frame 0 until somebody calls play. A
// null node is accepted: the timeline is still returned, so callers can play it without checking
// whether the layout had the node.
std::shared_ptr<Timeline> runHeld(Node* node, const char* file) {
    auto tl = loadTimeline(file);
    if (node) node->runAction(tl);
    tl->gotoFrameAndPause(0);
    return tl;
}
}  // namespace

std::shared_ptr<Scene> MainMenu::createScene() {
    return game::sceneWithLayer<MainMenu>("MainMenu");
}

std::shared_ptr<MainMenu> MainMenu::create() {
    return game::createInitialised<MainMenu>();
}

bool MainMenu::init() {
    if (!Layer::init()) return false;
    // Has to come before the layouts are loaded, or their fresh textures would be dropped from the
    // cache.
    TextureCache::instance().removeAllTextures();
    settings::setBannerAllowed(true);
    if (!settings::dDone()) {
        // Set before the call, so a menu built again later skips the request for as long as the
        // flag stays set.
        settings::setDDone(true);
        Promotion::getInstance()->callforMoreApps();
    }
    Root::getInstance()->showAds(1);

    game::ignoreAccelerometer(this);
    touchListener_ = game::listenForTouches(
        this, {[this](Touch& t) { return onTouchBegan(t); }, [this](Touch& t) { onTouchMoved(t); },
               [this](Touch& t) { onTouchEnded(t); }});
    game::addBlackCover(this);

    moreGamesEnabled_ = true;
    playEnabled_ = true;
    privacyEnabled_ = settings::cookiesShow();
    busy_ = false;
    // The title ignores taps until its entrance is over; a tap sooner would replace the inComing
    // animation with touchAni.
    titleTapEnabled_ = false;
    settings::setLevelCount(0);
    settings::setInternetoff(false);

    trail_ = ParticleSystem::create("particles/moveParticle.plist");

    auto root = loadLayout("mainMenu.csb");
    root_ = root.get();
    addChild(root, 0);
    rootTimeline_ = runHeld(root_, "mainMenu.csb");

    privacybtn_ = game::child(root_, "privacybtn");
    if (privacybtn_) {
        privacybtn_->setScale(0.f);
        privacybtn_->setVisible(false);
        privacybtn_->setOpacity(0);
    }
    playBtn_ = game::child(root_, "playBtn");
    playTimeline_ = runHeld(playBtn_, "MainplayBtn.csb");
    // The emitter sits two levels below the button, under play. It is silenced here and restarted
    // when play is tapped.
    playexp_ = game::child(game::child(playBtn_, "play"), "playexp");
    game::stopEmitting(playexp_);

    moreGames_ = game::child(root_, "moreGames");
    moreGamesTimeline_ = runHeld(moreGames_, "MainmoreFun.csb");
    if (moreGames_) {
        moreGames_->setVisible(false);
        moreGames_->setOpacity(0);
    }
    char1_ = game::child(root_, "char1");
    // Not held on frame 0 like the others, because charAni hands this timeline to the idle loop.
    charTimeline_ = loadTimeline("main_girl.csb");
    if (char1_) char1_->runAction(charTimeline_);

    title_ = game::child(root_, "title");
    titleTimeline_ = runHeld(title_, "Maintitle.csb");
    rateUs_ = game::child(root_, "rateUs");
    rateUsTimeline_ = runHeld(rateUs_, "Mainrateus.csb");

    auto panel = loadLayout("rateusland.csb");
    ratePanel_ = panel.get();
    panel->setPosition(480.f, 320.f);
    panel->setAnchorPoint({0.5f, 0.5f});
    addChild(panel, 2);
    // The panel is in the scene from the start, resting on frame 0. Its yes and no buttons
    // therefore need their own flags, which stay off until rateusShow has had time to run.
    ratePanelTimeline_ = runHeld(ratePanel_, "rateusland.csb");
    rateYes_ = game::child(ratePanel_, "yes");
    rateNo_ = game::child(ratePanel_, "no");
    rateYesEnabled_ = false;
    rateNoEnabled_ = false;
    return true;
}

void MainMenu::onEnter() {
    Layer::onEnter();
    music_.playbackGroundMusic("bg.mp3");
    music_.addSoundButton(750.f, 35.f, this);
    trail_->setPosition(480.f, 320.f);
    addChild(trail_, 6);
    trail_->stopSystem();
    if (auto dialog = exitMenu::createExitMenu(nullptr, this)) {
        exitDialog_ = dialog.get();
        dialog->setGlobalZOrder(10.f);
        addChild(dialog, 30);
    }
}

void MainMenu::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    busy_ = false;
    // Counted from the end of the transition, the greeting sounds at 0.5 s, the entrance starts at
    // 0.9 s and the looping animations take over at 2.9 s. The 2.0 s delay has to cover the
    // inComing animations, since starting ani cuts them short.
    runAction(sequence({
        delayTime(0.5),
        callFunc([this] { music_.playEffect("sounds/welcome.mp3"); }),
        delayTime(0.4),
        callFunc([this] {
            moreGamesTimeline_->play("inComing", false);
            rateUsTimeline_->play("inComing", false);
            titleTimeline_->play("inComing", false);
            playTimeline_->play("inComing", false);
            rootTimeline_->play("ani", true);
            charAni();
        }),
        delayTime(2.0),
        callFunc([this] {
            playTimeline_->play("ani", true);
            moreGamesTimeline_->play("ani", true);
            rateUsTimeline_->play("ani", true);
            titleTimeline_->play("ani", true);
            titleTapEnabled_ = true;
        }),
    }));
}

void MainMenu::charAni() {
    game::runIdleLoop(this, charTimeline_);
}

// The tests run in order and only the play branch returns early, so a branch that changes a flag
// also affects the tests after it for the same touch.
bool MainMenu::onTouchBegan(Touch& touch) {
    logDebug(" __ %d  __ e = %d", settings::touchState(), busy_);
    if (busy_) return false;
    const Vec2 p = convertToNodeSpace(touch.getLocation());
    trail_->setPosition(p);
    trail_->resetSystem();

    // The page opens in the browser, out of the game: a grown-up's gate first.
    if (privacyEnabled_ && hits(privacybtn_, p)) game::askParent([this] { openPrivacy(); });
    if (moreGamesEnabled_ && hits(moreGames_, p)) {
        music_.stopAllEffect();
        music_.playEffect(kSelectionSound);
        moreGamesEnabled_ = false;
        // Also makes the play test further down fail for this touch, should the two buttons
        // overlap.
        playEnabled_ = false;
        privacyEnabled_ = false;
        // Reset before morefunload begins watching this setting, so the wait starts from a cleared
        // flag.
        settings::setMoreAppClick(false);
        if (auto layer = GamePlay::scene(1, 2)) addChild(layer, 31);
        morefunload();
    }
    if (playEnabled_ && hits(playBtn_, p)) {
        music_.stopAllEffect();
        music_.playEffect(kSelectionSound);
        game::restartEmitting(playexp_);
        busy_ = true;
        playTimeline_->play("outGoing", false);
        settings::setFirstLoad(false);
        Director::instance().getEventDispatcher().removeAllEventListeners();
        // Must come before the delayed scene change is queued on this same layer; the other way
        // round it would cancel the change and leave the menu stuck with busy_ set.
        stopAllActions();
        music_.stopAllEffect();
        // The 1.5 s wait leaves the outGoing animation time to be seen before the scene is
        // replaced.
        runAction(sequence({delayTime(1.5), callFunc([this] {
                                music_.playEffect(kSelectionSound);
                                music_.runScene(navigation::levelSelection());
                            })}));
        return false;
    }
    if (hits(title_, p) && titleTapEnabled_) {
        // Off for the 1.0 s of touchAni, so repeated taps cannot restart it or queue a second
        // return to ani.
        titleTapEnabled_ = false;
        music_.playEffect("welcome.mp3");
        titleTimeline_->play("touchAni", false);
        title_->runAction(sequence({delayTime(1.0), callFunc([this] {
                                        titleTimeline_->play("ani", true);
                                        titleTapEnabled_ = true;
                                    })}));
    }
    if (hits(rateUs_, p)) {
        ratePanelTimeline_->play("rateusShow", false);
        // Touches are ignored for 0.5 s while the panel comes in, and only then do yes and no
        // start to answer.
        busy_ = true;
        runAction(sequence({delayTime(0.5), callFunc([this] {
                                busy_ = false;
                                rateYesEnabled_ = true;
                                rateNoEnabled_ = true;
                            })}));
    }
    if (rateYesEnabled_ && hits(rateYes_, p)) {
        // The store opens only through the parent gate. The callback captures nothing, so it does
        // not depend on this menu still being there.
        game::askParent([] { platform().urlOpener->open(kStoreLink); });
        ratePanelTimeline_->play("rateusout", false);
        busy_ = true;
        rateYesEnabled_ = false;
        runAction(sequence({delayTime(0.5), callFunc([this] { busy_ = false; })}));
    }
    if (rateNoEnabled_ && hits(rateNo_, p)) {
        ratePanelTimeline_->play("rateusout", false);
        busy_ = true;
        rateNoEnabled_ = false;
        runAction(sequence({delayTime(0.5), callFunc([this] { busy_ = false; })}));
    }
    return true;
}

void MainMenu::onTouchMoved(Touch& touch) {
    trail_->setPosition(convertToNodeSpace(touch.getLocation()));
}

void MainMenu::onTouchEnded(Touch&) {
    trail_->stopSystem();
}

void MainMenu::openPrivacy() {
    music_.stopAllEffect();
    busy_ = true;
    // Paired with enableSceneTouch in reopen, which runs once the overlay has closed.
    music_.disableSceneTouch();
    moreGamesEnabled_ = false;
    playEnabled_ = false;
    music_.playEffect(kSelectionSound);
    // Cleared before privacyload starts to watch it, for the same reason as the more games flag.
    settings::setPrivacyload(false);
    if (auto popup = qoAppsPolicy::createqoAppsPolicy(nullptr, this)) {
        addChild(popup, 3);
        popup->showpolicyBg();
    }
    privacyEnabled_ = false;
    privacyload();
}

void MainMenu::privacyload() {
    busy_ = true;
    // settings::privacyload is the reader of the setting, passed as a function, and not this
    // method of the same name.
    game::whenClosed(this, settings::privacyload, [this] { reopen(); });
}

void MainMenu::morefunload() {
    busy_ = true;
    // Shares reopen with the privacy overlay, though touches are held back here by busy_ alone.
    game::whenClosed(this, settings::moreAppClick, [this] { reopen(); });
}

// An overlay has closed: the menu answers again.
void MainMenu::reopen() {
    busy_ = false;
    music_.enableSceneTouch();
    moreGamesEnabled_ = true;
    playEnabled_ = true;
    privacyEnabled_ = true;
}
