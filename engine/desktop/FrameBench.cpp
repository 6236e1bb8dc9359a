/*
 * Measures frame times in three ways, each returned as a FrameStats: a scene run through the
 * engine, a bare SDL loop drawing one picture over a grid, and a bare SDL loop redrawing recorded
 * quads. The scene is timed by a hook that runs after each frame and ends the run once enough
 * frames are counted. The bare loops open a BareWindow, load their textures and pass a draw
 * function to timeFrames, which clears, draws, presents and takes the times. If their setup fails,
 * frameMs stays empty and the percentiles read 0.
 */
#include "engine/desktop/FrameBench.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/director/Director.h"

namespace engine::desktop {
namespace {
double nowMs() {
    return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// The bare loops' own window and renderer (accelerated, else software), without the engine;
// torn down, with the video subsystem, when the measurement is over.
struct BareWindow {
    explicit BareWindow(const DesktopOptions& options) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log("FRAMEBENCH: no video: %s", SDL_GetError());
            return;
        }
        // Set before the window is tried, so the destructor gives the video subsystem back even
        // when no window or renderer could be made.
        videoUp = true;
        if (!options.renderDriver.empty())
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, options.renderDriver.c_str());
        // Both hints have to be in place early: the driver is chosen when the renderer is created,
        // the scale quality when a texture is.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        window = SDL_CreateWindow("bare SDL loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, SDL_WINDOW_RESIZABLE);
        if (!window) return;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    ~BareWindow() {
        // Reverse order of creation. Textures made from this renderer must be destroyed before
        // this point, as destroying the renderer frees them too.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    BareWindow(const BareWindow&) = delete;
    BareWindow& operator=(const BareWindow&) = delete;

    std::string rendererName() const {
        SDL_RendererInfo info;
        return SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "";
    }

    bool videoUp = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// warmUp + frames frames of `draw` on a cleared black target, each presented; the time from
// one present to the next is kept for the frames after the warm-up.
void timeFrames(SDL_Renderer* renderer, int warmUp, int frames, FrameStats& stats,
                const std::function<void()>& draw) {
    double last = nowMs();
    for (int f = 0; f < warmUp + frames; ++f) {
        SDL_Event e;
        // The events are dropped, but polling keeps the window responsive; closing it does not cut
        // the measurement short.
        while (SDL_PollEvent(&e)) {
        }
        // Set again each frame because draw may change the colour, as the replay does for its
        // filled quads; the clear would otherwise use the last fill's colour.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        draw();
        SDL_RenderPresent(renderer);
        const double t = nowMs();
        if (f >= warmUp) stats.frameMs.push_back(t - last);
        last = t;
    }
}
}  // namespace

double FrameStats::median() const {
    return percentile(50.0);
}

double FrameStats::percentile(double p) const {
    if (frameMs.empty()) return 0.0;
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank, counted from 1 and without interpolation: for 10 samples p = 95 gives
    // ceil(9.5) = 10, the largest, and for 4 samples the median is the 2nd. The clamp turns rank
    // 0, from p = 0, into the smallest sample.
    const auto rank =
        static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

FrameStats measureScene(DesktopOptions options, int warmUp, int frames,
                        const std::function<void()>& startScene) {
    FrameStats stats;
    int shown = 0;
    double last = 0.0;
    options.unpaced = true;
    // The caller's hook is copied into callerStep before the option is overwritten, so the new
    // hook does not call itself. Its time counts as part of the frame. With warmUp 2 and frames 3,
    // shown frames 3, 4 and 5 are recorded and the fifth asks the director to end. The first shown
    // frame has no earlier one to measure from, so warmUp should be at least 1.
    options.afterFrame = [&, callerStep = options.afterFrame] {
        if (callerStep) callerStep();
        const double t = nowMs();
        ++shown;
        if (shown > warmUp) stats.frameMs.push_back(t - last);
        last = t;
        stats.quadsPerFrame = lastFrameInfo().quads;
        if (shown >= warmUp + frames) Director::instance().end(0);
    };
    run(options, startScene);
    stats.renderer = lastFrameInfo().renderer;
    return stats;
}

FrameStats measureBareQuads(const DesktopOptions& options, const std::string& imagePath,
                            std::size_t quads, int warmUp, int frames) {
    FrameStats stats;
    stats.quadsPerFrame = quads;
    BareWindow bare(options);
    if (!bare.videoUp) return stats;
    SDL_Renderer* renderer = bare.renderer;
    SDL_Texture* texture = renderer ? IMG_LoadTexture(renderer, imagePath.c_str()) : nullptr;
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        stats.renderer = bare.rendererName();
        // The same spread as the sprite scene: a grid over the window, each quad turned.
        const int columns =
            std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(quads) * 1.5))));
        // Rounded up so that each quad has a cell: 100 quads give ceil(sqrt(150)) = 13 columns and
        // (100 + 12) / 13 = 8 rows, 104 cells.
        const int rows =
            std::max(1, static_cast<int>((quads + static_cast<std::size_t>(columns) - 1) /
                                         static_cast<std::size_t>(columns)));
        const float cw = static_cast<float>(options.width) / static_cast<float>(columns);
        const float ch = static_cast<float>(options.height) / static_cast<float>(rows);
        timeFrames(renderer, warmUp, frames, stats, [&] {
            for (std::size_t i = 0; i < quads; ++i) {
                const int c = static_cast<int>(i % static_cast<std::size_t>(columns));
                const int r = static_cast<int>(i / static_cast<std::size_t>(columns));
                // Each quad is 1.2 cells wide and high, so neighbours overlap, and alpha 230 makes
                // them really blend.
                const SDL_FRect dst{cw * static_cast<float>(c), ch * static_cast<float>(r),
                                    cw * 1.2f, ch * 1.2f};
                SDL_SetTextureAlphaMod(texture, 230);
                SDL_RenderCopyExF(renderer, texture, nullptr, &dst, static_cast<double>(i % 90),
                                  nullptr, SDL_FLIP_NONE);
            }
        });
        SDL_DestroyTexture(texture);
    } else {
        log("FRAMEBENCH: no window or texture for the bare loop: %s", SDL_GetError());
    }
    return stats;
}

FrameStats measureBareReplay(const DesktopOptions& options, const std::vector<DrawnQuad>& quads,
                             int warmUp, int frames) {
    FrameStats stats;
    stats.quadsPerFrame = quads.size();
    BareWindow bare(options);
    if (!bare.videoUp) return stats;
    SDL_Renderer* renderer = bare.renderer;
    if (!renderer) {
        log("FRAMEBENCH: no window for the bare loop: %s", SDL_GetError());
        return stats;
    }
    stats.renderer = bare.rendererName();
    std::map<std::string, SDL_Texture*> textures;
    std::vector<SDL_Texture*> byQuad;
    for (const auto& q : quads) {
        // One load per image name, shared by its quads. A quad with no image, or one that failed
        // to load, keeps a null texture. byQuad spares the timed loop the map lookup.
        SDL_Texture*& t = textures[q.image];
        if (!t && !q.image.empty()) t = IMG_LoadTexture(renderer, q.image.c_str());
        byQuad.push_back(t);
    }
    // Lets the alpha of filled quads take effect; timeFrames resets only the colour, so setting it
    // once is enough.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    timeFrames(renderer, warmUp, frames, stats, [&] {
        for (std::size_t i = 0; i < quads.size(); ++i) {
            const DrawnQuad& q = quads[i];
            SDL_Texture* t = byQuad[i];
            if (q.turned) {
                SDL_Vertex v[4];
                // Corners and uv are flat x, y pairs: corner 1 is at entries 2 and 3. The two
                // triangles share the diagonal from corner 0 to corner 2, so the corners must
                // follow the outline.
                for (int k = 0; k < 4; ++k)
                    v[k] = {{q.corners[2 * k], q.corners[2 * k + 1]},
                            {q.rgba[0], q.rgba[1], q.rgba[2], q.rgba[3]},
                            {q.uv[2 * k], q.uv[2 * k + 1]}};
                static const int indices[6] = {0, 1, 2, 0, 2, 3};
                SDL_RenderGeometry(renderer, t, v, 4, indices, 6);
                continue;
            }
            const SDL_FRect dst{q.dst[0], q.dst[1], q.dst[2], q.dst[3]};
            if (!t) {
                SDL_SetRenderDrawColor(renderer, q.rgba[0], q.rgba[1], q.rgba[2], q.rgba[3]);
                SDL_RenderFillRectF(renderer, &dst);
                continue;
            }
            const SDL_Rect src{q.src[0], q.src[1], q.src[2], q.src[3]};
            // Colour and alpha stay on the texture, which other quads may share, so they are set
            // for every quad.
            SDL_SetTextureColorMod(t, q.rgba[0], q.rgba[1], q.rgba[2]);
            SDL_SetTextureAlphaMod(t, q.rgba[3]);
            SDL_RenderCopyExF(renderer, t, &src, &dst, 0.0, nullptr,
                              static_cast<SDL_RendererFlip>(q.flip));
        }
    });
    for (auto& [image, t] : textures)
        if (t) SDL_DestroyTexture(t);
    return stats;
}

}  // namespace engine::desktop
