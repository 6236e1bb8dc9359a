// Draws what the director has on stage: the running scene (or, in the first half of a fade,
// the scene being left), the fade's black, and, when asked for, stand-ins for the host's
// advertisements on top.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/director/FadePhase.h"
#include "engine/scene/Pictures.h"
#include "engine/scene/Render.h"

namespace engine {
class Node;
class Scene;
struct Texture;
struct Viewport;
}  // namespace engine

namespace engine::desktop {

class DesktopHostActivity;
class SdlCanvas;

using engine::pictureOf;

class StageView {
  public:
    // `host` null: no advertisement stand-ins (the default: the host is asked, nothing shows).
    void draw(SdlCanvas& canvas, const Viewport& viewport, const DesktopHostActivity* host);
    std::size_t nodesDrawn() const { return items_.size(); }
    // Each scene that takes the stage has its pictures decoded ahead while the fade still
    // shows the one before (the canvas must decode ahead).
    void prepareScenes(bool on) { prepareScenes_ = on; }

  private:
    FadePhase fade_;
    bool prepareScenes_ = false;
    const Scene* prepared_ = nullptr;
    std::vector<DrawItem> items_;
};

}  // namespace engine::desktop
