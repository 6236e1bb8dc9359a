/*
 * Covers a layer with a picture and a filling bar while ad slot 2 loads, then asks for the ad to
 * be shown. loadInterAd() stores the layer and menu that showImage() works on. For use cases 1 and
 * 2 two separate timers then run: one on the bar, which ends by removing the cover, and one on the
 * layer, which shows the ad.
 */
#include "promotion/loadAd.h"

#include "base/Settings.h"
#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/ProgressBar.h"
#include "engine/widgets/Menu.h"
#include "promotion/Root.h"

using namespace engine;

void loadAd::loadInterAd(Node* layer, Menu* menu) {
    layer_ = layer;
    menu_ = menu;
    showImage();
}

void loadAd::showImage() {
    if (!layer_) return;
    auto overlay = Sprite::create("promotion/Adloading/bg.png");
    overlay->setPosition(0.f, 0.f);
    // Anchored and placed at the origin, the cover has the same coordinates as the layer, so
    // barPosition_ fits its children unchanged.
    overlay->setAnchorPoint({0.f, 0.f});
    overlay_ = overlay.get();
    layer_->addChild(overlay, 33);

    settings::setBigBannerload(false);
    if (menu_) menu_->setEnabled(false);
    Root::getInstance()->loadAds(2);

    const Size visible = Director::instance().getVisibleSize();
    // Centred, 34% of the height below the middle: 960 by 640 gives (480, 320 - 217.6 = 102.4).
    barPosition_ = {visible.width / 2.f, visible.height / 2.f - visible.height * 0.34f};
    settings::setIsOnLoading(true);

    auto strip = Sprite::create("promotion/Adloading/strip.png");
    strip->setPosition(barPosition_);
    strip_ = strip.get();
    overlay_->addChild(strip, 3);

    auto bar = ProgressBar::create(Sprite::create("promotion/Adloading/bar.png"));
    bar->setType(ProgressBar::Type::Bar);
    // Fixed at the left edge and changing in width alone, the bar grows rightwards.
    bar->setMidpoint({0.f, 0.5f});
    bar->setBarChangeRate({1.f, 0.f});
    bar->setPosition(barPosition_);
    bar->setPercentage(0.f);
    bar_ = bar.get();
    overlay_->addChild(bar, 5);

    const int useCase = settings::useCase();
    settings::setLoad(1);
    const int fillSeconds = settings::load();
    const int show = settings::show();
    if (useCase != 1 && useCase != 2) return;

    bar_->runAction(sequence({
        delayTime(1.0),
        progressTo(fillSeconds, 100.f),
        callFunc([] {
            settings::setIsOnLoading(false);
            logDebug("i am back form hell");
        }),
        delayTime(0.2),
        callFunc([this] {
            // Strip and bar are children of the cover and leave with it, so all three pointers are
            // cleared together. The bar runs this very sequence, so this stays its last step.
            if (overlay_) overlay_->removeFromParent();
            overlay_ = nullptr;
            strip_ = nullptr;
            bar_ = nullptr;
            if (menu_) menu_->setEnabled(true);
            settings::setBigBannerload(true);
        }),
    }));
    // Run on the layer because the bar is gone once the cover is removed. A show value of 4 asks
    // for the ad after 5 seconds.
    layer_->runAction(
        sequence({delayTime(show + 1.0), callFunc([] { Root::getInstance()->showAds(2); })}));
}
