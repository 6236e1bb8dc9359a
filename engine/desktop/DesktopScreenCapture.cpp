#include "engine/desktop/DesktopScreenCapture.h"

#include <SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine::desktop {

void DesktopScreenCapture::captureTo(const std::string& path, Callback done) {
    requests_.push_back({path, std::move(done)});
}

bool writePng(SDL_Surface* frame, const std::string& path) {
    // Only a regular file is replaced, or a new name taken: renaming over a device, a FIFO or a
    // link would put the picture in its place.
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        log("CAPTURE: cannot write %s: it is not a regular file", path.c_str());
        return false;
    }
    // Written beside the target under a new name of its own and renamed, so a reader never sees
    // half a picture and nothing already there is followed or overwritten.
    std::string part = path + ".part-XXXXXX";
    const int fd = mkstemp(part.data());
    if (fd < 0) {
        log("CAPTURE: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    fchmod(fd, 0644);
    std::FILE* file = fdopen(fd, "wb");
    SDL_RWops* out = file ? SDL_RWFromFP(file, SDL_TRUE) : nullptr;
    if (!out) {
        log("CAPTURE: cannot write %s: %s", path.c_str(), SDL_GetError());
        if (file)
            std::fclose(file);
        else
            ::close(fd);
        std::remove(part.c_str());
        return false;
    }
    if (IMG_SavePNG_RW(frame, out, 1) != 0) {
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
