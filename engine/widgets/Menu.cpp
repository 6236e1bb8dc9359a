/*
 * Builds tappable items from a normal and a pressed sprite and routes touches to them. A menu adds
 * one swallowing touch listener when it enters the stage and drops it when it leaves. Between a
 * touch's start and end, tracked_ holds the item the touch began on, and that item is activated
 * only if the touch also ends over it. Items swap their pictures and call the handler, while hit
 * testing stays with the menu.
 */
#include "engine/widgets/Menu.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/Events.h"
#include "engine/scene/Scene.h"

namespace engine {

std::shared_ptr<MenuItemSprite> MenuItemSprite::create(std::shared_ptr<Sprite> normal,
                                                       std::shared_ptr<Sprite> pressed,
                                                       Handler handler) {
    auto item = std::make_shared<MenuItemSprite>();
    item->handler_ = std::move(handler);
    item->setNormalImage(std::move(normal));
    item->setSelectedImage(std::move(pressed));
    return item;
}

std::shared_ptr<MenuItemSprite> MenuItemSprite::createWithImages(std::string_view normal,
                                                                 std::string_view pressed,
                                                                 Handler handler) {
    return create(Sprite::create(normal), Sprite::create(pressed), std::move(handler));
}

MenuItemSprite::MenuItemSprite() {
    setAnchorPoint({0.5f, 0.5f});
}

void MenuItemSprite::setNormalImage(std::shared_ptr<Sprite> s) {
    // The old picture leaves the children first, or it would go on being drawn beside the new one.
    if (normal_) removeChild(normal_.get());
    normal_ = std::move(s);
    if (!normal_) return;
    normal_->setAnchorPoint({0.f, 0.f});
    normal_->setPosition(0.f, 0.f);
    addChild(normal_);
    // The item takes its size from the normal picture alone. After a null picture it keeps the
    // size it had.
    setContentSize(normal_->getContentSize());
}

void MenuItemSprite::setSelectedImage(std::shared_ptr<Sprite> s) {
    if (pressed_) removeChild(pressed_.get());
    pressed_ = std::move(s);
    if (!pressed_) return;
    pressed_->setAnchorPoint({0.f, 0.f});
    pressed_->setPosition(0.f, 0.f);
    pressed_->setVisible(false);
    addChild(pressed_);
}

void MenuItemSprite::setSelected(bool s) {
    // Without a pressed picture the normal one must stay visible, or the item would vanish under
    // the finger.
    if (!pressed_) return;
    pressed_->setVisible(s);
    if (normal_) normal_->setVisible(!s);
}

void MenuItemSprite::activate() {
    if (enabled_ && handler_) handler_(this);
}

std::shared_ptr<Menu> Menu::create(std::vector<std::shared_ptr<MenuItemSprite>> items) {
    auto m = std::make_shared<Menu>();
    for (auto& i : items) m->addChild(i);
    return m;
}

Menu::Menu() {
    setContentSize(Scene::stageSize());
    setAnchorPoint({0.f, 0.f});
}

MenuItemSprite* Menu::itemAt(Vec2 world) const {
    // Walked from the last child to the first, so the later child wins where two items overlap.
    for (auto it = getChildren().rbegin(); it != getChildren().rend(); ++it) {
        auto* item = dynamic_cast<MenuItemSprite*>(it->get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->getBoundingBox().containsPoint(convertToNodeSpace(world))) return item;
    }
    return nullptr;
}

void Menu::onEnter() {
    Node::onEnter();
    // A listener still in place is kept, so entering twice without an exit does not add a second
    // one.
    if (listener_) return;
    listener_ = TouchOneByOneListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch& t) {
        if (!enabled_ || !isVisible()) return false;
        // isVisible() is asked of every ancestor too, so a menu inside a hidden panel takes no
        // touches.
        for (const Node* p = getParent(); p; p = p->getParent())
            if (!p->isVisible()) return false;
        tracked_ = itemAt(t.location);
        if (tracked_) tracked_->setSelected(true);
        return tracked_ != nullptr;
    };
    listener_->onTouchMoved = [this](Touch& t) {
        // Sliding off the item releases it and sliding back presses it again. Sliding onto another
        // item selects nothing, as tracked_ does not change.
        if (tracked_) tracked_->setSelected(itemAt(t.location) == tracked_);
    };
    listener_->onTouchEnded = [this](Touch& t) {
        MenuItemSprite* item = tracked_;
        // Cleared before the handler runs, so the handler finds no touch in progress.
        tracked_ = nullptr;
        if (!item) return;
        item->setSelected(false);
        if (enabled_ && itemAt(t.location) == item) item->activate();
    };
    listener_->onTouchCancelled = [this](Touch&) {
        if (tracked_) tracked_->setSelected(false);
        tracked_ = nullptr;
    };
    dispatcher_ = EventDispatcher::forStage();
    if (dispatcher_) dispatcher_->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Menu::onExit() {
    if (listener_ && dispatcher_) dispatcher_->removeEventListener(listener_);
    listener_.reset();
    dispatcher_ = nullptr;
    tracked_ = nullptr;
    Node::onExit();
}

}  // namespace engine
