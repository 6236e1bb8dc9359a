/*
 * Builds the more-games page from a layout file and answers its touches by hit-testing the
 * layout's nodes. init() asks Promotion for the feed, hides the slot 1 ad, starts the opening
 * animation and reads the download flag once, so pictures that finish later are not put on a page
 * already built. A touch acts when it begins; moves, ends and cancels only update the stored
 * point. The close button brings the ad back and plays the "Empty" animation, and the layer itself
 * is not removed here.
 */
#include "promotion/GamePlay.h"

#include <string>

#include "base/Factory.h"
#include "base/NodeUtil.h"
#include "base/ParentalGate.h"
#include "base/Settings.h"
#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/director/Director.h"
#include "engine/layout/Layout.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Sprite.h"
#include "promotion/Promotion.h"
#include "promotion/Root.h"

using namespace engine;

std::shared_ptr<GamePlay> GamePlay::scene(int, int) {
    return create();
}

std::shared_ptr<GamePlay> GamePlay::create() {
    return game::createInitialised<GamePlay>();
}

bool GamePlay::init() {
    if (!Layer::init()) return false;
    listener_ = TouchAllAtOnceListener::create();
    listener_->onTouchesBegan = [this](const std::vector<Touch>& t) { onTouchesBegan(t); };
    listener_->onTouchesMoved = [this](const std::vector<Touch>& t) { onTouchesMoved(t); };
    // Ended and cancelled touches share the moved handler: they refresh touchPoint_ and trigger
    // nothing, since the press was already acted on.
    listener_->onTouchesEnded = [this](const std::vector<Touch>& t) { onTouchesMoved(t); };
    listener_->onTouchesCancelled = [this](const std::vector<Touch>& t) { onTouchesMoved(t); };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_,
                                                                                     this);

    Promotion::getInstance()->callforMoreApps();
    // This setting and the hidden ad are a pair that the close button undoes in onTouchesBegan.
    settings::setHidetestbaanner(true);
    Root::getInstance()->hideAds(1);

    auto root = loadLayout("promotion/moreappPromotionland.csb");
    root_ = root.get();
    root->setPosition(480.f, 320.f);
    root->setAnchorPoint({0.5f, 0.5f});
    root->setGlobalZOrder(3.f);
    addChild(root, 0);
    timeline_ = loadTimeline("promotion/moreappPromotionland.csb");
    // The timeline runs on root_ once and is kept, because the close and arrow buttons later play
    // other named animations on it.
    root_->runAction(timeline_);
    timeline_->gotoFrameAndPause(0);
    timeline_->play("showScreen", false);

    crossbtn_ = game::child(root_, "crossbtn");
    nextbtn_ = game::child(root_, "nextbtn");
    backbtn_ = game::child(root_, "backbtn");
    for (int i = 0; i < kSlots; ++i) slots_[i] = game::child(root_, "exitAd_" + std::to_string(i));

    downloaded_ = settings::downloadmoreapps();
    logDebug("check 99 : %d", downloaded_);
    if (downloaded_) {
        // A slot the feed had no picture for keeps the layout's own.
        for (int i = 0; i < kSlots; ++i) {
            const std::string path = settings::imagePathMoregameName(i);
            // The cast gives null for a slot that is absent or not a Sprite, and that slot is
            // passed over.
            if (auto* s = dynamic_cast<Sprite*>(slots_[i]); s && !path.empty()) s->setTexture(path);
        }
    }
    return true;
}

void GamePlay::onEnter() {
    Layer::onEnter();
    trace::emit("layer", {{"name", "GamePlay"}});
}

void GamePlay::onTouchesBegan(const std::vector<Touch>& touches) {
    if (touches.empty() || !root_) return;
    // Only the first touch of a batch counts, converted into the layout's own space before the hit
    // tests.
    touchPoint_ = root_->convertToNodeSpace(touches.front().getLocation());
    logDebug("check internet : %d", downloaded_);
    const Vec2 p = touchPoint_;
    if (game::hitsIfVisible(crossbtn_, p)) {
        settings::setMoreAppClick(true);
        Root::getInstance()->loadAds(1);
        Root::getInstance()->showAds(1);
        settings::setHidetestbaanner(false);
        runAction(sequence({delayTime(0.5), callFunc([] { settings::setTouchState(true); })}));
        timeline_->play("Empty", false);
    }
    if (game::hitsIfVisible(nextbtn_, p)) timeline_->play("nextScreen", false);
    if (game::hitsIfVisible(backbtn_, p)) timeline_->play("showScreen", false);
    for (int i = 0; i < kSlots; ++i) {
        // Until the pictures are downloaded the slots show the layout's own art and ignore
        // presses.
        if (downloaded_ && game::hitsIfVisible(slots_[i], p)) {
            // The link is captured by value, so the callback does not depend on this local string
            // still existing.
            const std::string link = settings::moregamelinkget(i);
            if (!link.empty()) game::askParent([link] { platform().urlOpener->open(link); });
        }
    }
}

void GamePlay::onTouchesMoved(const std::vector<Touch>& touches) {
    if (!touches.empty() && root_)
        touchPoint_ = root_->convertToNodeSpace(touches.front().getLocation());
}
