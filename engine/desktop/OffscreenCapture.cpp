/*
 * Draws the current stage into memory with a software renderer and writes the result as a PNG. A
 * capture takes the design size, makes or reuses a Surface of that size, lets the stage view draw
 * through its canvas, then converts the pixels to RGB and passes them to writePng. captureTo does
 * all this before it returns and only posts the callback.
 */
#include "engine/desktop/OffscreenCapture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/desktop/DesktopScreenCapture.h"
#include "engine/desktop/SdlCanvas.h"
#include "engine/desktop/StageView.h"
#include "engine/desktop/Viewport.h"
#include "engine/director/Director.h"

namespace engine::desktop {

// The surface, its software renderer and the drawing state, made at the first capture and
// kept while the design size stays the same.
struct OffscreenCapture::Surface {
    SDL_Surface* pixels = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlCanvas> canvas;
    StageView stage;
    int width = 0, height = 0;

    // A failed step logs and returns early, leaving canvas null; writeCurrentFrame tests just that
    // to know whether the surface is usable.
    Surface(int w, int h, const std::string& fontPath) : width(w), height(h) {
        pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!pixels) {
            log("CAPTURE: no memory for a %dx%d picture: %s", w, h, SDL_GetError());
            return;
        }
        renderer = SDL_CreateSoftwareRenderer(pixels);
        if (!renderer) {
            log("CAPTURE: no software renderer: %s", SDL_GetError());
            return;
        }
        canvas = std::make_unique<SdlCanvas>(renderer, fontPath);
    }
    ~Surface() {
        canvas.reset();  // its textures go with the renderer
        // The renderer draws into pixels, so it has to go before the surface does.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (pixels) SDL_FreeSurface(pixels);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
};

OffscreenCapture::OffscreenCapture(std::string fontPath) : fontPath_(std::move(fontPath)) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

// Defaulted here, where Surface is a complete type, because the unique_ptr needs that to delete
// it.
OffscreenCapture::~OffscreenCapture() = default;

bool OffscreenCapture::writeCurrentFrame(const std::string& path) {
    const Size design = Director::instance().getDesignResolution();
    const int w = static_cast<int>(std::lround(design.width));
    const int h = static_cast<int>(std::lround(design.height));
    if (w <= 0 || h <= 0) {
        log("CAPTURE: no design area to draw for %s", path.c_str());
        return false;
    }
    if (!surface_ || surface_->width != w || surface_->height != h)
        surface_ = std::make_unique<Surface>(w, h, fontPath_);
    if (!surface_->canvas) return false;
    // No host: a phone's advertisements are the host's views, not part of the game's picture.
    surface_->stage.draw(*surface_->canvas,
                         Viewport::fit(design, static_cast<float>(w), static_cast<float>(h), true),
                         nullptr);
    // SDL may still hold queued draw calls, and the next step reads the surface directly rather
    // than through the renderer.
    SDL_RenderFlush(surface_->renderer);
    // RGB only, as the window writes it.
    SDL_Surface* frame = SDL_ConvertSurfaceFormat(surface_->pixels, SDL_PIXELFORMAT_RGB24, 0);
    if (!frame) {
        log("CAPTURE: cannot read the frame: %s", SDL_GetError());
        return false;
    }
    // writePng leaves the frame to its caller, so it is freed here whether or not the write
    // succeeded.
    const bool ok = writePng(frame, path);
    SDL_FreeSurface(frame);
    return ok;
}

void OffscreenCapture::captureTo(const std::string& path, Callback done) {
    const bool ok = writeCurrentFrame(path);
    // The path is copied, since the caller's string may be gone when the callback runs. A failed
    // capture is reported too, with ok false.
    postToMainThread([done = std::move(done), ok, path] {
        if (done) done(ok, path);
    });
}

}  // namespace engine::desktop
