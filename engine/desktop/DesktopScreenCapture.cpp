#include "engine/desktop/DesktopScreenCapture.h"

#include <SDL_image.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine::desktop {

void DesktopScreenCapture::captureTo(const std::string& path, Callback done) {
    requests_.push_back({path, std::move(done)});
}

bool writePng(SDL_Surface* frame, const std::string& path) {
    // Written beside the target and renamed, so a reader never sees half a picture.
    const std::string part = path + ".part";
    if (IMG_SavePNG(frame, part.c_str()) != 0) {
        log("CAPTURE: cannot write %s: %s", path.c_str(), IMG_GetError());
        std::remove(part.c_str());
        return false;
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        log("CAPTURE: cannot move the picture into place at %s", path.c_str());
        std::remove(part.c_str());
        return false;
    }
    return true;
}

void DesktopScreenCapture::serve(SDL_Renderer* renderer) {
    if (requests_.empty()) return;
    std::vector<Request> requests = std::move(requests_);
    requests_.clear();

    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    // RGB only: the frame's alpha is whatever blending left there, not transparency.
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    bool pixels = false;
    if (!frame) {
        log("CAPTURE: no memory for a %dx%d picture: %s", w, h, SDL_GetError());
    } else if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, frame->pixels,
                                    frame->pitch) != 0) {
        log("CAPTURE: cannot read the frame: %s", SDL_GetError());
    } else {
        pixels = true;
    }
    for (auto& r : requests) {
        const bool ok = pixels && writePng(frame, r.path);
        postToMainThread([done = std::move(r.done), ok, path = r.path] {
            if (done) done(ok, path);
        });
    }
    if (frame) SDL_FreeSurface(frame);
}

}  // namespace engine::desktop
