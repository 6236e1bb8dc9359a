/*
 * Tells a fade's two halves apart by remembering the darkness and the frame count of the last
 * draw.
 */
#include "engine/director/FadePhase.h"

#include "engine/director/Director.h"

namespace engine {

Scene* FadePhase::sceneToShow() {
    Director& d = Director::instance();
    Scene* outgoing = d.getOutgoingScene();
    if (!outgoing) {
        outgoing_ = nullptr;
        return d.getRunningScene();
    }
    const float darkness = d.transitionDarkness();
    if (outgoing != outgoing_) {
        outgoing_ = outgoing;
        secondHalf_ = false;
    } else if (!secondHalf_ && d.getFrameCount() != lastFrame_ && darkness <= lastDarkness_) {
        // A redraw within one frame repeats the darkness, so without the frame check it would pass
        // for a fall.
        secondHalf_ = true;
    }
    if (darkness >= 1.f) secondHalf_ = true;
    lastDarkness_ = darkness;
    lastFrame_ = d.getFrameCount();
    return secondHalf_ ? d.getRunningScene() : outgoing;
}

}  // namespace engine
