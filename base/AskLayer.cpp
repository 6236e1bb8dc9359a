/*
 * Puts a question over the running scene and takes it off again. initAsk sets up the touch
 * listener, the backdrop and the timer; a new touch restarts the timer before the subclass sees
 * it. Answers and the timeout both end in finish, where only the first call has an effect. The
 * finished_ flag closes the question at once, while the node itself leaves the scene a little
 * later.
 */
#include "base/AskLayer.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"

using namespace engine;

bool AskLayer::initAsk(std::string name) {
    if (!Layer::init()) return false;
    name_ = std::move(name);
    setGlobalZOrder(kGlobalZ);
    listener_ = TouchOneByOneListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch& t) {
        if (finished_) return false;
        // Restarted before began, since began may finish the question and must then stop this new
        // timer.
        restartTimeout();
        began(convertToNodeSpace(t.getLocation()));
        return true;
    };
    listener_->onTouchMoved = [this](Touch& t) {
        if (!finished_) moved(convertToNodeSpace(t.getLocation()));
    };
    listener_->onTouchEnded = [this](Touch&) {
        if (!finished_) ended();
    };
    listener_->onTouchCancelled = listener_->onTouchEnded;
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_,
                                                                                     this);
    addPicture("family/backdrop.png", {480.f, 320.f}, name_ + "Backdrop", 0);
    restartTimeout();
    return true;
}

void AskLayer::onEnter() {
    Layer::onEnter();
    trace::emit("layer", {{"name", name_}});
}

Sprite* AskLayer::addPicture(const std::string& file, Vec2 at, const std::string& name, int z) {
    auto s = Sprite::create(file);
    s->setPosition(at);
    s->setName(name);
    s->setGlobalZOrder(kGlobalZ);
    Sprite* raw = s.get();
    addChild(s, z);
    return raw;
}

void AskLayer::restartTimeout() {
    if (timeout_) timeout_->stop();
    timeout_ = sequence({delayTime(kTimeoutSeconds), callFunc([this] { finish("timed out"); })});
    runAction(timeout_);
}

void AskLayer::finish(const char* how) {
    if (finished_) return;
    // Set before the rest, so a second call returns above and the touch handlers ignore the layer
    // until it is gone.
    finished_ = true;
    logInfo("%s: %s", name_.c_str(), how);
    setVisible(false);
    if (timeout_) timeout_->stop();
    Director::instance().getEventDispatcher().removeEventListener(listener_);
    // Taken off the scene once this frame's touch or action has run its course.
    if (Node* parent = getParent()) {
        // Holding self keeps the layer alive until the removal has run, so a subclass can still
        // use its members after finish returns.
        auto self = shared_from_this();
        parent->runAction(callFunc([self] { self->removeFromParent(); }));
    }
}

namespace game {

void showOverScene(const std::shared_ptr<AskLayer>& layer) {
    if (!layer) return;
    if (Scene* scene = Director::instance().getRunningScene()) scene->addChild(layer, 1000);
}

// A finished layer may still be a child for a moment, hence the isFinished test. Only direct
// children are searched, which is where showOverScene puts a question.
bool questionUp() {
    Scene* scene = Director::instance().getRunningScene();
    if (!scene) return false;
    for (const auto& child : scene->getChildren())
        if (auto* ask = dynamic_cast<const AskLayer*>(child.get()); ask && !ask->isFinished())
            return true;
    return false;
}

}  // namespace game
