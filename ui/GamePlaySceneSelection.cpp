/*
 * Builds the room selection screen from the Selection.csb layout and turns a touch on a room
 * button into a scene change. init loads the nodes and timelines into vectors, onEnter adds the
 * sprites and the dialog laid over the layout, and onEnterTransitionDidFinish starts the
 * animations and unlocks the rooms a second later. From then on onTouchBegan decides what a touch
 * does, guarded by busy_ for the whole screen and by levelEnabled_ for each room. Leaving removes
 * the event listeners and stops this layer's actions before the next scene is asked for.
 */
#include "ui/GamePlaySceneSelection.h"

#include <string>

#include "base/Factory.h"
#include "base/Navigation.h"
#include "base/NodeUtil.h"
#include "base/ScreenKit.h"
#include "base/Settings.h"
#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/layout/Layout.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "promotion/GamePlay.h"
#include "promotion/exitMenu.h"

using namespace engine;

std::shared_ptr<Scene> GamePlaySceneSelection::createScene() {
    return game::sceneWithLayer<GamePlaySceneSelection>("GamePlaySceneSelection");
}

std::shared_ptr<GamePlaySceneSelection> GamePlaySceneSelection::create() {
    return game::createInitialised<GamePlaySceneSelection>();
}

bool GamePlaySceneSelection::init() {
    if (!Layer::init()) return false;
    // Emptied before Selection.csb is loaded; doing it later would throw out the textures this
    // screen has just brought in.
    TextureCache::instance().removeAllTextures();
    game::ignoreAccelerometer(this);
    touchListener_ = game::listenForTouches(
        this, {[this](Touch& t) { return onTouchBegan(t); }, [this](Touch& t) { onTouchMoved(t); },
               [this](Touch& t) { onTouchEnded(t); }});
    game::addBlackCover(this);

    auto root = loadLayout("Selection.csb");
    root_ = root.get();
    addChild(root, 0);
    rootTimeline_ = loadTimeline("Selection.csb");
    root_->runAction(rootTimeline_);
    rootTimeline_->gotoFrameAndPause(0);

    apppromotionbtn_ = game::child(root_, "apppromotionbtn");
    if (apppromotionbtn_) {
        apppromotionbtn_->setScale(0.f);
        apppromotionbtn_->setVisible(false);
    }
    const int rooms = navigation::levelCount();
    // Filled with nulls first, so a button or girl missing from the layout leaves a gap instead of
    // shifting the later rooms. Room 3 uses index 2, the child select3 and the file Select3.csb.
    buttons_.assign(rooms, nullptr);
    buttonTimelines_.assign(rooms, nullptr);
    girls_.assign(rooms, nullptr);
    girlTimelines_.assign(rooms, nullptr);
    for (int n = 1; n <= rooms; ++n) {
        buttons_[n - 1] = game::child(root_, "select" + std::to_string(n));
        buttonTimelines_[n - 1] = loadTimeline("Select" + std::to_string(n) + ".csb");
        // The timeline is kept even when its button is missing, so the loop that starts the
        // blinking can call play without testing the node.
        if (buttons_[n - 1]) buttons_[n - 1]->runAction(buttonTimelines_[n - 1]);
        buttonTimelines_[n - 1]->gotoFrameAndPause(0);
        addRoomStar(n, settings::roomDone(n));
    }
    for (int n = 1; n <= rooms; ++n) {
        girls_[n - 1] = game::child(root_, "char" + std::to_string(n));
        girlTimelines_[n - 1] = loadTimeline("selection_girl" + std::to_string(n) + ".csb");
        if (girls_[n - 1]) girls_[n - 1]->runAction(girlTimelines_[n - 1]);
    }
    busy_ = false;
    levelEnabled_.assign(rooms, false);
    trail_ = ParticleSystem::create("particles/moveParticle.plist");
    return true;
}

// A finished room's button wears a star in its top right corner, blinking with it.
void GamePlaySceneSelection::addRoomStar(int n, bool done) {
    Node* button = buttons_[n - 1];
    if (!button) return;
    auto star = Sprite::create("family/star.png");
    const Size size = button->getContentSize();
    // Measured back from the button's far corner: a 100 by 60 button puts the star at 86, 46.
    star->setPosition(size.width - 14.f, size.height - 14.f);
    star->setName("roomStar" + std::to_string(n));
    // Unfinished rooms get the star too, only hidden, so the child exists under its name whatever
    // the room's state.
    star->setVisible(done);
    button->addChild(star, 10);
}

void GamePlaySceneSelection::onEnter() {
    Layer::onEnter();
    music_.loadInterAd(this, nullptr);
    trail_->setPosition(480.f, 320.f);
    addChild(trail_, 6);
    // Kept quiet until a touch restarts it with resetSystem.
    trail_->stopSystem();
    auto home = Sprite::create("home.png");
    home->setPosition(460.f, 35.f);
    home->setName("home");  // for scripts and tests
    home_ = home.get();
    addChild(home, 1);
    music_.addSoundButton(510.f, 35.f, this);
    music_.showSoundBtn();
    if (auto dialog = exitMenu::createExitMenu(nullptr, this)) {
        exitDialog_ = dialog.get();
        dialog->setGlobalZOrder(10.f);
        addChild(dialog, 30);
    }
}

void GamePlaySceneSelection::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // Takes the room number counted from 1 and indexes without a check, so the numbers 1 to 4 used
    // below need at least four rooms.
    auto play = [this](int n, const char* name) { girlTimelines_[n - 1]->play(name, false); };
    // Girls 1 and 3 take turns with girls 2 and 4. One round lasts 1.0 + 3.333 + 2.333 = 6.666 s:
    // the first pair moves at 1.0 s, the second at 4.333 s, and the first again at 7.666 s, so
    // each turn lasts 3.333 s. The closing delay and the next round's opening delay together make
    // up the second turn.
    runAction(repeatForever(sequence({
        delayTime(1.0),
        callFunc([play] {
            play(1, "ani1");
            play(3, "ani1");
            play(2, "breathing");
            play(4, "breathing");
        }),
        delayTime(3.333),
        callFunc([play] {
            play(1, "breathing");
            play(3, "breathing");
            play(2, "ani1");
            play(4, "ani1");
        }),
        delayTime(2.333),
    })));
    runAction(sequence({delayTime(1.0), callFunc([this] {
                            music_.playEffect("sounds/game-mode-choose.mp3");
                            rootTimeline_->play("duck", true);
                            levelEnabled_.assign(levelEnabled_.size(), true);
                            for (auto& tl : buttonTimelines_) tl->play("blink", true);
                        })}));
}

bool GamePlaySceneSelection::onTouchBegan(Touch& touch) {
    logDebug(" __ %d  __ e = %d", settings::touchState(), busy_);
    if (busy_) return false;
    const Vec2 p = convertToNodeSpace(touch.getLocation());
    trail_->setPosition(p);
    trail_->resetSystem();

    if (game::hits(apppromotionbtn_, p)) {
        busy_ = true;
        music_.stopAllEffect();
        music_.playEffect(kSelectionSound);
        // Cleared before moreappCheck starts its watch, so a value left from an earlier opening is
        // not taken for this one.
        settings::setMoreAppClick(false);
        moreappCheck();
        if (auto layer = GamePlay::scene(1, 2)) addChild(layer, 31);
    }
    if (game::hits(home_, p)) {
        Director::instance().getEventDispatcher().removeAllEventListeners();
        // Ends the endless girl loop, and the pending unlock too if home is touched within the
        // first second.
        stopAllActions();
        music_.stopAllEffect();
        music_.playEffect(kSelectionSound);
        music_.runScene(navigation::mainMenu());
        return false;
    }
    for (int n = 1; n <= static_cast<int>(buttons_.size()); ++n) {
        if (levelEnabled_[n - 1] && game::hits(buttons_[n - 1], p)) {
            // Locks the chosen room as well as the screen, so a second touch cannot ask for the
            // same scene twice.
            levelEnabled_[n - 1] = false;
            busy_ = true;
            Director::instance().getEventDispatcher().removeAllEventListeners();
            stopAllActions();
            music_.stopAllEffect();
            music_.playEffect(kSelectionSound);
            music_.runScene(navigation::level(n));
            return false;
        }
    }
    return true;
}

void GamePlaySceneSelection::onTouchMoved(Touch& touch) {
    trail_->setPosition(convertToNodeSpace(touch.getLocation()));
}

void GamePlaySceneSelection::onTouchEnded(Touch&) {
    trail_->stopSystem();
}

void GamePlaySceneSelection::moreappCheck() {
    // The getter itself is passed, not its present value, so the setting can be read again later;
    // busy_ holds touches back until the callback runs.
    game::whenClosed(this, settings::moreAppClick, [this] { busy_ = false; });
}
