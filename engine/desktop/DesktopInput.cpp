#include "engine/desktop/DesktopInput.h"

#include "engine/desktop/InputRecorder.h"
#include "engine/director/Director.h"

namespace engine::desktop {

Vec2 DesktopInput::windowToDesign(float x, float y) {
    return Director::instance().convertToGL({x, y});
}

Vec2 DesktopInput::fingerToDesign(float nx, float ny) {
    // Finger positions come normalised to the window, 0..1 on both axes.
    const Size frame = Director::instance().getFrameSize();
    return windowToDesign(nx * frame.width, ny * frame.height);
}

bool DesktopInput::isActiveFinger(const SDL_TouchFingerEvent& f) const {
    return active_ && active_->source == Source::Finger && active_->touch == f.touchId &&
           active_->finger == f.fingerId;
}

void DesktopInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            if (!active_)
                begin(
                    Source::Mouse, 0, 0,
                    windowToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !active_ || active_->source != Source::Mouse)
                return;
            move(windowToDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            if (active_ && active_->source == Source::Mouse)
                end(TouchPhase::Ended,
                    windowToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return;
        case SDL_FINGERDOWN:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || active_) return;
            begin(Source::Finger, e.tfinger.touchId, e.tfinger.fingerId,
                  fingerToDesign(e.tfinger.x, e.tfinger.y));
            return;
        case SDL_FINGERMOTION:
            if (isActiveFinger(e.tfinger)) move(fingerToDesign(e.tfinger.x, e.tfinger.y));
            return;
        case SDL_FINGERUP:
            if (isActiveFinger(e.tfinger))
                end(TouchPhase::Ended, fingerToDesign(e.tfinger.x, e.tfinger.y));
            return;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                queueBack(KeyCode::Back);
            else if (e.key.keysym.sym == SDLK_BACKSPACE)
                queueBack(KeyCode::Backspace);
            return;
        default:
            return;
    }
}

void DesktopInput::begin(Source source, SDL_TouchID touch, SDL_FingerID finger, Vec2 point) {
    const bool toOverlay = overlay_.capturesTouches && overlay_.capturesTouches();
    active_ = Active{source, touch, finger, toOverlay, point};
    if (!toOverlay) queue(TouchPhase::Began, point);
}

void DesktopInput::move(Vec2 point) {
    if (point == active_->last) return;
    active_->last = point;
    if (!active_->toOverlay) pendingMove_ = point;
}

void DesktopInput::end(TouchPhase phase, Vec2 point) {
    const bool toOverlay = active_->toOverlay;
    active_.reset();
    if (toOverlay) {
        if (phase == TouchPhase::Ended && overlay_.overlayTapped) overlay_.overlayTapped();
        return;
    }
    flushMoves();
    queue(phase, point);
}

void DesktopInput::cancelTouch() {
    if (active_) end(TouchPhase::Cancelled, active_->last);
}

void DesktopInput::flushMoves() {
    if (!pendingMove_) return;
    const Vec2 p = *pendingMove_;
    pendingMove_.reset();
    queue(TouchPhase::Moved, p);
}

void DesktopInput::queue(TouchPhase phase, Vec2 point) {
    Director& d = Director::instance();
    if (phase != TouchPhase::Moved) flushMoves();
    d.queueTouch(phase, 0, point);
    // Queued input is delivered at the start of the next frame, at the clock's present time.
    if (recorder_) recorder_->touch(phase, point, d.getTime(), d.getAnimationInterval());
}

void DesktopInput::queueBack(KeyCode key) {
    Director& d = Director::instance();
    flushMoves();
    d.queueKey(key, false);
    if (recorder_) recorder_->keyBack(d.getTime(), d.getAnimationInterval());
}

}  // namespace engine::desktop
