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

// Writes `frame` as a PNG at `path`, beside it first and then renamed, so a reader never sees
// half a picture. False (logged) on failure.
bool writePng(SDL_Surface* frame, const std::string& path);

}  // namespace engine::desktop
