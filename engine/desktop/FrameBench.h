// Frame-time measurement: a scene shown through the desktop backend, and a bare SDL loop
// drawing the same number of textured quads, or the very quads of the scene's last frame,
// for comparison. Free of SDL types.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/desktop/DesktopApp.h"

namespace engine::desktop {

struct FrameStats {
    std::vector<double> frameMs;  // one entry per measured frame
    std::size_t quadsPerFrame = 0;
    std::string renderer;
    double median() const;
    double percentile(double p) const;  // p in 0..100, nearest rank
};

// Runs `startScene` in a window (unpaced, so frames follow each other as fast as they can)
// and times `frames` frames after `warmUp` frames, from one shown frame to the next. An
// `afterFrame` already in the options still runs after each frame.
FrameStats measureScene(DesktopOptions options, int warmUp, int frames,
                        const std::function<void()>& startScene);

// A window of the same size drawing `quads` copies of `imagePath` (turned, scaled, spread
// over the window) per frame with nothing else: what the renderer costs without the engine.
FrameStats measureBareQuads(const DesktopOptions& options, const std::string& imagePath,
                            std::size_t quads, int warmUp, int frames);

// A window of the same size drawing exactly `quads` (a frame the engine drew, recorded with
// DesktopOptions::recordQuads) each frame with plain SDL calls: the pictures loaded as SDL
// loads them, one call a quad, nothing else.
FrameStats measureBareReplay(const DesktopOptions& options, const std::vector<DrawnQuad>& quads,
                             int warmUp, int frames);

}  // namespace engine::desktop
