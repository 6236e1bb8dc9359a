#include "engine/desktop/DesktopInput.h"

#include "engine/desktop/InputRecorder.h"
#include "engine/desktop/Viewport.h"
#include "engine/director/Director.h"

namespace engine::desktop {

namespace {
// Timestamps are whole milliseconds: a move a rounding early is still on time.
constexpr double kTickTolerance = 0.001;

Vec2 pixelOf(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}
double seconds(std::uint32_t ms) {
    return static_cast<double>(ms) / 1000.0;
}
}  // namespace

Viewport DesktopInput::view() const {
    const Director& d = Director::instance();
    const Size frame = d.getFrameSize();
    return Viewport::fit(d.getDesignResolution(), frame.width, frame.height, stretch_);
}

Vec2 DesktopInput::fingerToWindow(float nx, float ny) {
    // Finger positions come normalised to the window, 0..1 on both axes.
    const Size frame = Director::instance().getFrameSize();
    return {nx * frame.width, ny * frame.height};
}

bool DesktopInput::isActiveFinger(const SDL_TouchFingerEvent& f) const {
    return active_ && active_->source == Source::Finger && active_->touch == f.touchId &&
           active_->finger == f.fingerId;
}

void DesktopInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            if (!active_) begin(Source::Mouse, 0, 0, pixelOf(e.button.x, e.button.y));
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !active_ || active_->source != Source::Mouse)
                return;
            move(view().toDesign(pixelOf(e.motion.x, e.motion.y)), e.motion.timestamp);
            return;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            if (active_ && active_->source == Source::Mouse)
                end(TouchPhase::Ended, view().toDesign(pixelOf(e.button.x, e.button.y)));
            return;
        case SDL_FINGERDOWN:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || active_) return;
            begin(Source::Finger, e.tfinger.touchId, e.tfinger.fingerId,
                  fingerToWindow(e.tfinger.x, e.tfinger.y));
            return;
        case SDL_FINGERMOTION:
            if (isActiveFinger(e.tfinger))
                move(view().toDesign(fingerToWindow(e.tfinger.x, e.tfinger.y)),
                     e.tfinger.timestamp);
            return;
        case SDL_FINGERUP:
            if (isActiveFinger(e.tfinger))
                end(TouchPhase::Ended, view().toDesign(fingerToWindow(e.tfinger.x, e.tfinger.y)));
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

void DesktopInput::begin(Source source, SDL_TouchID touch, SDL_FingerID finger, Vec2 pixel) {
    const Viewport v = view();
    // The border is not part of the game: a press there starts nothing, and its gesture
    // (moves, release) is not followed either.
    if (!v.contains(pixel)) return;
    const Vec2 point = v.toDesign(pixel);
    const bool toOverlay = overlay_.capturesTouches && overlay_.capturesTouches();
    active_ = Active{source, touch, finger, toOverlay, point};
    nextMoveDue_ = 0.0;
    if (!toOverlay) queue(TouchPhase::Began, point);
}

void DesktopInput::move(Vec2 point, std::uint32_t ms) {
    if (point == active_->last) return;
    active_->last = point;
    if (active_->toOverlay) return;
    pendingMove_ = point;
    flushMoves(ms);
}

void DesktopInput::flushMoves(std::uint32_t nowMs) {
    if (!pendingMove_) return;
    const double now = seconds(nowMs);
    if (now + kTickTolerance < nextMoveDue_) return;
    // Slots follow one another at the interval, not the events' own times: a move that
    // came a little after its slot does not push the next slot back, so timestamp rounding
    // and events between the slots cost nothing, and no more than one a slot goes through.
    // After a pause, slots start again from now.
    nextMoveDue_ = (now < nextMoveDue_ + kMoveInterval ? nextMoveDue_ : now) + kMoveInterval;
    queuePendingMove();
}

void DesktopInput::end(TouchPhase phase, Vec2 point) {
    const bool toOverlay = active_->toOverlay;
    active_.reset();
    if (toOverlay) {
        if (phase == TouchPhase::Ended && overlay_.overlayTapped) overlay_.overlayTapped();
        return;
    }
    queuePendingMove();
    queue(phase, point);
}

void DesktopInput::cancelTouch() {
    if (active_) end(TouchPhase::Cancelled, active_->last);
}

void DesktopInput::queuePendingMove() {
    if (!pendingMove_) return;
    const Vec2 p = *pendingMove_;
    pendingMove_.reset();
    queue(TouchPhase::Moved, p);
}

void DesktopInput::queue(TouchPhase phase, Vec2 point) {
    Director& d = Director::instance();
    if (phase != TouchPhase::Moved) queuePendingMove();
    d.queueTouch(phase, 0, point);
    // Queued input is delivered at the start of the next frame, at the clock's present time.
    if (recorder_) recorder_->touch(phase, point, d.getTime(), d.getAnimationInterval());
}

void DesktopInput::queueBack(KeyCode key) {
    Director& d = Director::instance();
    queuePendingMove();
    d.queueKey(key, false);
    if (recorder_) recorder_->keyBack(d.getTime(), d.getAnimationInterval());
}

}  // namespace engine::desktop
