/*
 * Builds the quit dialog from two layouts and moves it between open and closed. init() stores the
 * menu and hooks up touches, then loadDefault() adds the key listener, the overlay and the dialog
 * and looks up its answers. Key releases open and close the dialog; touches on its answers close
 * it or end the run loop. Opening and closing change several things together: shown_, the
 * timeline, the overlay, the menu, and the touch and exit flags kept in settings.
 */
#include "promotion/exitMenu.h"

#include "base/AskLayer.h"
#include "base/Factory.h"
#include "base/NodeUtil.h"
#include "base/Settings.h"
#include "engine/actions/Action.h"
#include "engine/core/Trace.h"
#include "engine/director/Director.h"
#include "engine/layout/Layout.h"
#include "engine/layout/Timeline.h"
#include "engine/widgets/Menu.h"

using namespace engine;

namespace {
// Global z belongs to each node alone, so the whole of a picture is raised, not its root.
void drawAt(Node& n, float globalZ) {
    n.setGlobalZOrder(globalZ);
    for (const auto& c : n.getChildren()) drawAt(*c, globalZ);
}
}  // namespace

std::shared_ptr<exitMenu> exitMenu::createExitMenu(Menu* menu, Node* layer) {
    return create(menu, layer);
}

std::shared_ptr<exitMenu> exitMenu::create(Menu* menu, Node* layer) {
    return game::createInitialised<exitMenu>(menu, layer);
}

bool exitMenu::init(Menu* menu, Node* layer) {
    if (!Layer::init()) return false;
    menu_ = menu;
    parentLayer_ = layer;
    settings::isOnMain();
    settings::isOnLoading();
    const bool imagesDownloaded = settings::downloadExitImageComplete();

    touchListener_ = TouchOneByOneListener::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch& t) { return onTouchBegan(t); };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touchListener_,
                                                                                     this);

    shown_ = false;
    justCreated_ = true;
    runAction(sequence({delayTime(1.0), callFunc([this] { justCreated_ = false; })}));

    // With the exit image already downloaded init() still succeeds but builds nothing: there is no
    // key listener, and text_ stays null, so onTouchBegan() gives up at its first line.
    if (!imagesDownloaded) loadDefault();
    return true;
}

void exitMenu::onEnter() {
    Layer::onEnter();
    trace::emit("layer", {{"name", "exitMenu"}});
}

void exitMenu::loadDefault() {
    if (!settings::isOnMain()) settings::setTouchState(true);
    justCreated_ = false;
    shown_ = false;

    keyListener_ = KeyboardListener::create();
    keyListener_->onKeyReleased = [this](KeyCode k) { onKeyReleased(k); };
    Director::instance().getEventDispatcher().addEventListenerWithFixedPriority(keyListener_, 3);

    auto overlay = loadLayout("Armatures/black.csb");
    overlay_ = overlay.get();
    overlay->setPosition(480.f, 320.f);
    overlay->setAnchorPoint({0.5f, 0.5f});
    drawAt(*overlay, kGlobalZ);
    overlay->setVisible(false);
    addChild(overlay, 0);

    auto dialog = loadLayout("exitMenu.csb");
    dialog_ = dialog.get();
    dialog->setPosition(480.f, 320.f);
    dialog->setAnchorPoint({0.5f, 0.5f});
    drawAt(*dialog, kGlobalZ);
    // Overlay and dialog share local order 0 and the same global z, so the order of adding is what
    // tells them apart: the overlay goes in first, beneath.
    addChild(dialog, 0);
    dialogTimeline_ = loadTimeline("exitMenu.csb");
    dialog_->runAction(dialogTimeline_);
    // The dialog is never made invisible, unlike the overlay. Its timeline alone brings it in and
    // out of view, so frame 0 has to be the closed pose.
    dialogTimeline_->gotoFrameAndPause(0);

    text_ = game::child(dialog_, "text");
    yes_ = game::child(text_, "yes");
    no_ = game::child(text_, "no");
}

void exitMenu::onKeyReleased(KeyCode key) {
    if (key != KeyCode::Back && key != KeyCode::Backspace) return;
    // A question over the scene is answered or closed first; opened under it, the dialog
    // would darken the screen with nothing to answer.
    if (game::questionUp()) return;
    // Open when closed, otherwise close: one press never does both.
    if (!shown_) {
        shown_ = true;
        settings::setTouchState(false);
        dialogTimeline_->play("exitIn", false);
        if (overlay_) overlay_->setVisible(true);
        settings::setExitVisible(true);
        if (menu_) menu_->setEnabled(false);
        return;
    }
    shown_ = false;
    // The menu is enabled at once, but the touch state comes back 1.5 seconds later, after the
    // slide out has begun.
    runAction(sequence({delayTime(1.5), callFunc([] { settings::setTouchState(true); })}));
    dialogTimeline_->play("exitOut", false);
    if (overlay_) overlay_->setVisible(false);
    settings::setExitVisible(false);
    runAction(sequence({delayTime(0.1), callFunc([] { settings::setExitVisible(false); })}));
    if (menu_) menu_->setEnabled(true);
}

bool exitMenu::onTouchBegan(Touch& touch) {
    if (justCreated_ || !text_) return false;
    // The answers are children of text_, so the touch is turned into its space before it is
    // compared with them.
    const Vec2 p = text_->convertToNodeSpace(touch.getLocation());
    if (game::hits(no_, p)) {
        shown_ = false;
        runAction(sequence({delayTime(1.5), callFunc([] { settings::setTouchState(true); })}));
        dialogTimeline_->play("exitOut", false);
        if (overlay_) overlay_->setVisible(false);
        // The flag stays true 0.1 seconds longer, because this touch is not claimed and goes on to
        // other listeners, which can still read that the dialog was up.
        runAction(sequence({delayTime(0.1), callFunc([] { settings::setExitVisible(false); })}));
        if (menu_) menu_->setEnabled(true);
    }
    if (game::hits(yes_, p)) {
        // Cleared directly, since a delayed action might never run once the loop has been told to
        // end.
        settings::setExitVisible(false);
        // Everything is already in the store: ending the run loop is all quitting needs.
        Director::instance().end(0);
    }
    return false;
}
