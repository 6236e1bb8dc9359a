/*
 * Shows the privacy page in a web view framed by sprites, and takes it down on a tap. init() hides
 * the menu and starts listening for touches; the popup itself appears when showpolicyBg() is
 * called. Closing hides the sprites and destroys the web view but leaves the layer in place, and
 * the news travels through the privacyload setting.
 */
#include "promotion/qoAppsPolicy.h"

#include "base/Factory.h"
#include "base/NodeUtil.h"
#include "base/Settings.h"
#include "engine/core/Trace.h"
#include "engine/director/Director.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Menu.h"
#include "promotion/PromotionConfig.h"

using namespace engine;

// Defined here and not in the header, where WebView is just a forward declaration: the unique_ptr
// member needs the complete type to destroy it.
qoAppsPolicy::qoAppsPolicy() = default;

qoAppsPolicy::~qoAppsPolicy() {
    // Covers a layer destroyed with its page still open. After the close button webView_ is null,
    // so the view is not closed twice.
    if (webView_) webView_->close();
}

std::shared_ptr<qoAppsPolicy> qoAppsPolicy::createqoAppsPolicy(Menu* menu, Node* layer) {
    return create(menu, layer);
}

std::shared_ptr<qoAppsPolicy> qoAppsPolicy::create(Menu* menu, Node* layer) {
    return game::createInitialised<qoAppsPolicy>(menu, layer);
}

bool qoAppsPolicy::init(Menu* menu, Node* layer) {
    if (!Layer::init()) return false;
    parentLayer_ = layer;
    listener_ = TouchOneByOneListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch& t) { return onTouchBegan(t); };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_,
                                                                                     this);
    if (menu) {
        // Nothing in this class turns the menu on again, not even the close button.
        menu->setEnabled(false);
        menu->setVisible(false);
    }
    return true;
}

void qoAppsPolicy::onEnter() {
    Layer::onEnter();
    trace::emit("layer", {{"name", "qoAppsPolicy"}});
}

void qoAppsPolicy::showpolicyBg() {
    auto panel = Sprite::create("privecypolicy/backPenal.png");
    panel->setPosition(480.f, 320.f);
    panel->setName("panel");
    panel_ = panel.get();
    addChild(panel, 4);

    auto backdrop = Sprite::create("privecypolicy/white.png");
    backdrop->setPosition(480.f, 320.f);
    backdrop->setName("backdrop");
    backdrop_ = backdrop.get();
    // The z orders decide the stacking: backdrop 0, panel 4, close button 8. The backdrop
    // therefore lies under the panel though it is added later.
    addChild(backdrop, 0);

    // Once privacyload is set the page is not loaded again and webView_ stays null, which is why
    // its users check it.
    if (!settings::privacyload()) {
        webView_ = platform().webViews->create();
        webView_->loadUrl(PromotionConfig::privacyUrl());
        webView_->setFrame({475.26f, 304.47f}, {800.f, 400.f});
        webView_->setScalesPageToFit(true);
    }

    auto close = Sprite::create("privecypolicy/cross.png");
    close->setPosition(926.2f, 45.63f);
    close->setScale(0.72f);
    close->setName("close");
    close_ = close.get();
    addChild(close, 8);
}

bool qoAppsPolicy::onTouchBegan(Touch& touch) {
    const Vec2 p = convertToNodeSpace(touch.getLocation());
    // The button is hidden on closing, so a second tap on the same spot does not run this again.
    if (game::hitsIfVisible(close_, p)) {
        settings::setPrivacyload(true);
        if (panel_) panel_->setVisible(false);
        if (webView_) {
            webView_->close();
            webView_.reset();
        }
        close_->setVisible(false);
        if (backdrop_) backdrop_->setVisible(false);
    }
    return false;
}
