#include "engine/director/Director.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Context.h"
#include "engine/core/MainThread.h"
#include "engine/scene/Scene.h"

namespace engine {

Director& Director::instance() {
    return context().director();
}

Director::Director() = default;
Director::~Director() = default;

void Director::runWithScene(std::shared_ptr<Scene> scene) {
    if (!scene) return;
    if (running_) {
        running_->onExit();
    }
    running_ = std::move(scene);
    dispatcher_.beginScene(running_.get());
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
}

void Director::replaceScene(std::shared_ptr<Scene> scene, double fadeSeconds) {
    if (!scene) return;
    if (outgoing_) finishTransition();  // one fade at a time: end the current one first
    if (!running_ || fadeSeconds <= 0.0) {
        runWithScene(std::move(scene));
        return;
    }
    outgoing_ = std::move(running_);
    running_ = std::move(scene);
    fadeDuration_ = fadeSeconds;
    fadeElapsed_ = 0.0;
    dispatcher_.beginScene(running_.get());
    running_->onEnter();
}

void Director::finishTransition() {
    std::shared_ptr<Scene> old = std::move(outgoing_);
    outgoing_.reset();
    old->onExit();
    old->removeAllChildren();
    old.reset();  // released before the new scene hears the fade has finished
    if (running_) running_->onEnterTransitionDidFinish();
}

float Director::transitionDarkness() const {
    if (!outgoing_ || fadeDuration_ <= 0.0) return 0.f;
    const double p = std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0);
    return static_cast<float>(p < 0.5 ? p * 2.0 : (1.0 - p) * 2.0);
}

void Director::stepFrame() {
    if (!animating_) return;
    // The clock reads the time this frame reaches, so what happens in it is stamped with it.
    time_ += interval_;
    // The fade advances before anything else, so one started during a frame counts from the
    // next and ends on the frame that completes its duration.
    if (outgoing_) {
        fadeElapsed_ += interval_;
        if (fadeElapsed_ >= fadeDuration_ - kTimeEpsilon) finishTransition();
    }
    runMainThreadTasks();
    deliverInput();
    actions_.tick(interval_);
    ++frames_;
}

void Director::setDesignResolution(Size design, ResolutionPolicy) {
    design_ = design;
    Scene::setStageSize(getVisibleSize());
}

Vec2 Director::convertToGL(Vec2 view) const {
    const float sx = frame_.width > 0.f ? design_.width / frame_.width : 1.f;
    const float sy = frame_.height > 0.f ? design_.height / frame_.height : 1.f;
    return {view.x * sx, design_.height - view.y * sy};
}

void Director::queueTouch(TouchPhase phase, int id, Vec2 p) {
    QueuedInput in;
    in.kind = QueuedInput::Kind::Touch;
    in.phase = phase;
    in.id = id;
    in.point = p;
    input_.push_back(in);
}

void Director::queueKey(KeyCode key, bool pressed) {
    QueuedInput in;
    in.kind = QueuedInput::Kind::Key;
    in.key = key;
    in.pressed = pressed;
    input_.push_back(in);
}

void Director::deliverInput() {
    while (!input_.empty()) {
        QueuedInput in = input_.front();
        input_.pop_front();
        // During a fade nothing is delivered: the old scene is leaving and the new one is
        // not yet in place. A touch that began then never reaches the new scene.
        const bool blocked = outgoing_ != nullptr;
        switch (in.kind) {
            case QueuedInput::Kind::Touch: {
                Touch t;
                t.id = in.id;
                t.location = in.point;
                auto it = lastTouch_.find(in.id);
                t.previousLocation = it != lastTouch_.end() ? it->second : in.point;
                if (in.phase == TouchPhase::Began) t.previousLocation = in.point;
                t.startLocation = t.previousLocation;
                lastTouch_[in.id] = in.point;
                if (in.phase == TouchPhase::Ended || in.phase == TouchPhase::Cancelled)
                    lastTouch_.erase(in.id);
                if (blocked) {
                    if (in.phase == TouchPhase::Began) dispatcher_.ignoreTouch(in.id);
                    break;
                }
                dispatcher_.dispatchTouch(in.phase, t);
                break;
            }
            case QueuedInput::Kind::Key:
                if (!blocked) dispatcher_.dispatchKey(in.key, in.pressed);
                break;
        }
    }
}

void Director::reset() {
    if (outgoing_) {
        outgoing_->onExit();
        outgoing_.reset();
    }
    if (running_) {
        running_->onExit();
        running_.reset();
    }
    dispatcher_.removeAllEventListeners();
    dispatcher_.beginScene(nullptr);
    input_.clear();
    lastTouch_.clear();
    actions_.reset();
    time_ = 0.0;
    frames_ = 0;
    animating_ = true;
    ended_ = false;
    exitStatus_ = 0;
    interval_ = 1.0 / 60.0;
}

}  // namespace engine
