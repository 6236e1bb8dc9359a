// Which scene a fade shows, for a backend that draws the stage. The director reports only the
// darkness, which rises to 1 and falls back; a fall after a new frame means the fade has
// reached its second half.
#pragma once

#include <cstdint>

namespace engine {

class Scene;

class FadePhase {
  public:
    // Call once per drawn frame; returns the scene to draw (null when there is none).
    Scene* sceneToShow();

  private:
    const Scene* outgoing_ = nullptr;
    float lastDarkness_ = 0.f;
    std::uint64_t lastFrame_ = 0;
    bool secondHalf_ = false;
};

}  // namespace engine
