/*
 * Drives the shared Director without a window: each input call queues its event before stepFrames
 * runs the single frame that delivers it. stepFrames stops early once the Director has ended, and
 * advance turns seconds into a frame count for it.
 */
#include "engine/headless/HeadlessBackend.h"

#include <cmath>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/director/Director.h"

namespace engine::headless {
namespace {
std::function<void()> g_afterFrame;
}

void setAfterEachFrame(std::function<void()> afterFrame) {
    g_afterFrame = std::move(afterFrame);
}

void stepFrames(int n) {
    Director& d = Director::instance();
    for (int i = 0; i < n && !d.hasEnded(); ++i) {
        if (d.isAnimating()) {
            d.stepFrame();
        } else {
            d.advanceClock(d.getAnimationInterval());
        }
        if (g_afterFrame) g_afterFrame();
    }
}

void advance(double seconds) {
    const double interval = Director::instance().getAnimationInterval();
    // The small subtraction absorbs division rounding: a quotient of 3.0000000001 gives 3 frames,
    // not 4, while 2.5 still rounds up to 3.
    stepFrames(static_cast<int>(std::ceil(seconds / interval - 1e-6)));
}

void touch(TouchPhase phase, Vec2 p, int id) {
    Director::instance().queueTouch(phase, id, p);
    stepFrames(1);
}

void keyReleased(KeyCode key) {
    Director::instance().queueKey(key, false);
    stepFrames(1);
}

void enterBackground() {
    Director::instance().stopAnimation();
}
void enterForeground() {
    Director::instance().startAnimation();
}

}  // namespace engine::headless
