/*
 * Shows the dialog that ends a level: a timed celebration, then buttons that lead to another
 * scene. Initialisation builds the layout with its particles silent and touches off; showLevel
 * runs the celebration and turns touches on at its end. From then on a tap goes home, replays the
 * level, moves to the next or opens the more-games page, which blocks the dialog until it closes.
 * celebrateWholeHouse only sets a flag that showLevel reads, so it must be called first.
 */
#include "progress/LevelUp.h"

#include <string>
#include <vector>

#include "base/Factory.h"
#include "base/Navigation.h"
#include "base/NodeUtil.h"
#include "base/ScreenKit.h"
#include "base/Settings.h"
#include "engine/actions/Action.h"
#include "engine/core/Trace.h"
#include "engine/director/Director.h"
#include "engine/layout/Layout.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Menu.h"
#include "promotion/GamePlay.h"

using namespace engine;

std::shared_ptr<LevelUp> LevelUp::createLevelUp(Menu* menu, Node* parent, int level) {
    return create(menu, parent, level);
}

std::shared_ptr<LevelUp> LevelUp::create(Menu* menu, Node* parent, int level) {
    return game::createInitialised<LevelUp>(menu, parent, level);
}

bool LevelUp::init(Menu* menu, Node* parent, int level) {
    if (!Layer::init()) return false;
    parentLayer_ = parent;
    level_ = level;
    listener_ = TouchOneByOneListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch& t) { return onTouchBegan(t); };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_,
                                                                                     this);
    touchEnabled_ = false;
    moreGamesOpen_ = false;

    auto root = loadLayout("levelUpMenu.csb");
    // A plain pointer for later use; the node itself is handed to this layer as a child below.
    root_ = root.get();
    // The menu may be null. Nothing in this class shows or enables it again, so a caller that
    // wants it back must do that.
    if (menu) {
        menu->setEnabled(false);
        menu->setVisible(false);
    }
    root->setPosition(480.f, 320.f);
    root->setAnchorPoint({0.5f, 0.5f});
    root->setScale(1.f);
    addChild(root, 15);
    root->setGlobalZOrder(10.f);
    timeline_ = loadTimeline("levelUpMenu.csb");
    // The timeline is kept as well as run: showLevel later plays its named animations through the
    // same object.
    root_->runAction(timeline_);

    home_ = game::child(root_, "home");
    replay_ = game::child(root_, "replay");
    next_ = game::child(root_, "next");
    popup_ = game::child(root_, "popup");
    // Looked up under the popup, not the root, so popup_ has to be found first.
    text_ = game::child(popup_, "Text");
    moreGames_ = game::child(root_, "moreGames");
    heart0_ = game::child(root_, "heart0");
    heart1_ = game::child(root_, "heart1");
    star_ = game::child(root_, "star");
    // Silent until showLevel restarts them one at a time.
    for (Node* p : {heart0_, heart1_, star_}) game::stopEmitting(p);
    return true;
}

void LevelUp::onEnter() {
    Layer::onEnter();
    trace::emit("layer", {{"name", "LevelUp"}});
}

void LevelUp::showLevel() {
    // The delays add up from the call: the first heart at 0.33 s, the second at 0.48 s, the star,
    // the looping text and the touches at 1.48 s.
    runAction(sequence({
        callFunc([this] {
            music_.playEffect("sounds/when-sparkles-drop.mp3");
            timeline_->play("ToyRewardGiven", false);
        }),
        delayTime(0.33),
        callFunc([this] { game::restartEmitting(heart0_); }),
        delayTime(0.15),
        callFunc([this] { game::restartEmitting(heart1_); }),
        delayTime(1.0),
        callFunc([this] {
            game::restartEmitting(star_);
            music_.playEffect("sounds/congratulation.mp3");
            timeline_->play("TextAni", true);
            touchEnabled_ = true;
        }),
    }));
    // What follows is a second sequence running beside the first, not after it; its 1.6 s delay
    // puts the confetti just behind the 1.48 s where the first one ends.
    if (!wholeHouse_) return;
    // The house's stars, one per room, pop in one by one, confetti falls, and the game says
    // goodbye.
    const int rooms = navigation::levelCount();
    std::vector<ActionPtr> steps = {delayTime(1.6), callFunc([this] {
                                        auto confetti =
                                            ParticleSystem::create("particles/confetti.plist");
                                        confetti->setPosition(480.f, 660.f);
                                        confetti->setName("confetti");
                                        confetti->setGlobalZOrder(11.f);
                                        addChild(confetti, 20);
                                        confetti->resetSystem();
                                    })};
    for (int room = 1; room <= rooms; ++room) {
        // Each room's own record picks its picture, so the row also shows a room that is not done.
        auto star = Sprite::create(settings::roomDone(room) ? "family/starBig.png"
                                                            : "family/starEmpty.png");
        // Centres the row on x = 480 for any count: five rooms have their middle at 3 and stand at
        // 220, 350, 480, 610 and 740; four have it at 2.5 and start at 285.
        star->setPosition(480.f + (room - (rooms + 1) / 2.f) * 130.f, 560.f);
        star->setName("houseStar" + std::to_string(room));
        star->setGlobalZOrder(11.f);
        // Added at once but invisible at scale 0, until its own step below scales it up.
        star->setScale(0.f);
        // The step captures a plain pointer; the star is this layer's child, so it must not be
        // removed while the sequence runs.
        Node* raw = star.get();
        addChild(star, 21);
        // Star n starts at 1.6 + 0.4 n seconds: the first at 2.0, a fifth at 3.6. The closing
        // sound follows 0.6 s after the last.
        steps.push_back(delayTime(0.4));
        steps.push_back(callFunc([this, raw] {
            raw->runAction(scaleTo(0.25, 1.f));
            music_.playEffect("sounds/family/starPop.mp3");
        }));
    }
    steps.push_back(delayTime(0.6));
    steps.push_back(callFunc([this] { music_.playEffect("sounds/family/wholeHouse.mp3"); }));
    runAction(sequence(std::move(steps)));
}

void LevelUp::celebrateWholeHouse() {
    wholeHouse_ = true;
}

// Makes the button visible before handing it out; null when there is no such node.
Node* LevelUp::returnAppppromotion() {
    if (moreGames_) moreGames_->setVisible(true);
    return moreGames_;
}

// Swaps the popup's text for its other one and hides the next button. Hiding is enough to disable
// it, because onTouchBegan tests that button only while it is visible.
void LevelUp::returncapture() {
    if (text_) text_->setVisible(false);
    if (Node* last = game::child(popup_, "Text1")) last->setVisible(true);
    if (next_) next_->setVisible(false);
}

void LevelUp::runSceneNumber(int level) {
    // A number for which navigation gives no scene changes nothing.
    if (auto scene = navigation::level(level)) music_.runScene(scene);
}

bool LevelUp::onTouchBegan(Touch& touch) {
    // The more-games page over the dialog has the screen: its taps must not reach the
    // buttons hidden under it.
    if (moreGamesOpen_ || !root_) return false;
    // The buttons are children of the root, so the tap is tested in the root's space.
    const Vec2 p = root_->convertToNodeSpace(touch.getLocation());
    if (!touchEnabled_) {
        // The more-games button has scaled in before the celebration ends; it answers at once.
        if (game::hitsIfVisible(moreGames_, p)) openMoreGames();
        return false;
    }
    // Sounds for any tap once touches are on, whether or not it hits a button.
    music_.playEffect(kSelectionSound);
    auto& dispatcher = Director::instance().getEventDispatcher();
    if (game::hits(home_, p)) {
        // Listeners go before the scene is changed, here and for the other two buttons, so a
        // second tap cannot start another change.
        dispatcher.removeAllEventListeners();
        music_.runScene(navigation::mainMenu());
    } else if (game::hits(replay_, p)) {
        dispatcher.removeAllEventListeners();
        runSceneNumber(level_);
    } else if (game::hitsIfVisible(next_, p)) {
        dispatcher.removeAllEventListeners();
        runSceneNumber(level_ + 1);
    }
    if (game::hits(moreGames_, p)) openMoreGames();
    return false;
}

void LevelUp::openMoreGames() {
    settings::levelCount();
    // Set first, so onTouchBegan ignores taps from here until moreappCheck's callback clears it.
    moreGamesOpen_ = true;
    music_.stopAllEffect();
    music_.playEffect(kSelectionSound);
    // Cleared before moreappCheck starts to watch it, so a value left from an earlier visit is not
    // taken for this page closing.
    settings::setMoreAppClick(false);
    // Order 31 puts the page above the dialog at 15, the confetti at 20 and the house stars at 21.
    if (auto layer = GamePlay::scene(1, 2)) addChild(layer, 31);
    moreappCheck();
}

void LevelUp::moreappCheck() {
    game::whenClosed(this, settings::moreAppClick, [this] { moreGamesOpen_ = false; });
}
