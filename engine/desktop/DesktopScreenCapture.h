// Screen capture on the desktop: a request is served after the next frame has been drawn and
// before it is shown, by reading the renderer's pixels into a PNG.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/platform/ScreenCapture.h"

namespace engine::desktop {

class DesktopScreenCapture final : public ScreenCapture {
  public:
    // Writes every waiting request from what `renderer` has drawn; each callback is posted to
    // the main thread (it runs at the start of the next frame).
    void serve(SDL_Renderer* renderer);
    bool hasRequests() const { return !requests_.empty(); }

  protected:
    void captureTo(const std::string& path, Callback done) override;

  private:
    struct Request {
        std::string path;
        Callback done;
    };
    std::vector<Request> requests_;
};

}  // namespace engine::desktop
