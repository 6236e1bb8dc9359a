/*
 * Small pieces for screens to share: touch and tilt listeners tied to a layer, a black cover, and
 * waits and loops that run as actions on a host node.
 */
#include "base/ScreenKit.h"

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace game {

std::shared_ptr<TouchOneByOneListener> listenForTouches(Node* layer, TouchHandlers h) {
    auto l = TouchOneByOneListener::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = std::move(h.began);
    l->onTouchMoved = std::move(h.moved);
    // Copied here and moved only on the next line, because both events share the one handler.
    l->onTouchEnded = h.ended;
    l->onTouchCancelled = std::move(h.ended);
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, layer);
    return l;
}

void ignoreAccelerometer(Node* layer) {
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        AccelerationListener::create([](const Acceleration&) {}), layer);
}

void addBlackCover(Node* layer) {
    auto black = Sprite::create("black.png");
    // Hung by its top left corner from y 640. Its z-order of 30 is one below the level-complete
    // dialog's 31.
    black->setAnchorPoint({0.f, 1.f});
    black->setScale(1.f);
    black->setPosition(0.f, 640.f);
    layer->addChild(black, 30);
}

// Looks again every 2 seconds, so something closed after 3.1 seconds is noticed at about 4. If it
// is closed already, the callback runs within this call; it must not be empty.
void whenClosed(Node* host, bool (*closed)(), std::function<void()> then) {
    if (closed()) {
        then();
        return;
    }
    host->runAction(sequence({delayTime(2.0), callFunc([host, closed, then = std::move(then)] {
                                  whenClosed(host, closed, then);
                              })}));
}

// One cycle takes 6.666 seconds: ani1 starts at 1.0 and ani2 at 4.333.
void runIdleLoop(engine::Node* host, const std::shared_ptr<engine::Timeline>& girl) {
    host->runAction(repeatForever(sequence({
        delayTime(1.0),
        callFunc([&girl] { girl->play("ani1", false); }),
        delayTime(3.333),
        callFunc([&girl] { girl->play("ani2", false); }),
        delayTime(2.333),
    })));
}

}  // namespace game
