// The desktop run: a window showing the stage, mouse and touch screen as touches, sound,
// capture, links and (when asked for) stand-ins for the advertisements. Free of SDL types, so
// the game's entry can include it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine::desktop {

struct DesktopOptions {
    // The window's title until the game names its view.
    std::string title = "thisGame";
    // The window's largest first size in pixels: it opens at the largest size of the design
    // area's shape that fits this and the screen's usable area, and can be made no smaller
    // than the minimum.
    int width = 960;
    int height = 640;
    int minimumWidth = 480;
    int minimumHeight = 320;
    bool fullscreen = false;
    // Stretch the design area to the whole window (both axes) instead of fitting it whole
    // with its shape kept and a dark border around it.
    bool stretch = false;
    // Draw stand-ins for the advertisements the game asks the host to show: a banner strip
    // and a full-screen interstitial that a tap closes (for checking layouts). Off, the host
    // still answers and traces every call, and nothing is drawn.
    bool adPlaceholders = false;
    // When set, the session's input is written there as a script for the headless runner.
    std::string recordPath;
    // Font for labels (missing pictures, placeholders).
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // An SDL render driver ("software", "opengl", ...); empty lets SDL choose.
    std::string renderDriver;
    // The window is minimised or hidden / shown again. Empty: stop / restart the frame loop.
    std::function<void()> onBackground;
    std::function<void()> onForeground;
    // Frames run one after another without waiting for the frame interval (measured runs).
    bool unpaced = false;
    // Called after each frame has been drawn and shown.
    std::function<void()> afterFrame;
    // Keep the last frame's quads in lastFrameInfo().drawn (measured runs).
    bool recordQuads = false;
    // Each new scene's pictures are decoded on a worker thread during the fade that brings it
    // in, and a picture the scene before still shows is shared; off, every picture is decoded
    // on the main thread when it is first drawn (measured runs compare the two).
    bool decodeAhead = true;
    // The asset pack's layout files are parsed and its effects decoded on worker threads from
    // launch, so a screen's first frame neither parses its layout nor decodes the sound it
    // starts with; off, each is done on the main thread when first used.
    bool loadAhead = true;
};

// Opens the window, installs the desktop ports into engine::platform() (audio, screen capture,
// URL opener, web views, host; the store and the network the caller installed stay), has the
// host answer that the privacy button is on ("cookiesShow" true in the store), calls
// `startGame` to build the first scene, then runs frames until the director's run ends or the
// window is closed (closing ends it like Director::end(0)). The audio device is opened in the
// background after the first frame is shown; a "first_frame" trace event tells when that
// was. Returns the exit status: the director's, or 1 when no window could be opened (logged).
// On return the audio and capture ports are back to their silent stand-ins.
int run(const DesktopOptions& options, const std::function<void()>& startGame);

// Shows the director's current frame: drawn and presented, the window's events handled (its
// input left out), then, unless unpaced, held until the next frame is due.
using ShowFrame = std::function<void()>;
using DriveFrames = std::function<void(const ShowFrame& showFrame)>;
// run() with the frames driven by the caller (a measured run playing the game by itself):
// after `startGame`, `drive` steps the director and calls showFrame after each step; the run
// ends when drive returns. Returns the director's exit status.
int runDriven(const DesktopOptions& options, const std::function<void()>& startGame,
              const DriveFrames& drive);

// One quad as the canvas sent it to the renderer, in output pixels: what a bare loop needs
// to draw the same frame without the engine.
struct DrawnQuad {
    std::string image;  // the picture's file; empty for a plain box
    bool turned = false;
    // Unturned: the picture's source rectangle (pixels) and the output rectangle.
    int src[4] = {};
    float dst[4] = {};
    int flip = 0;  // SDL's flip bits
    // Turned: the four corners in output pixels and in picture coordinates (0..1).
    float corners[8] = {};
    float uv[8] = {};
    unsigned char rgba[4] = {};
};

// What the last frame drawn by run() held (measured runs report it).
struct FrameInfo {
    std::size_t nodes = 0;         // nodes in the draw list
    std::size_t quads = 0;         // quads sent to the renderer
    std::string renderer;          // SDL's name for the render driver in use
    std::vector<DrawnQuad> drawn;  // the quads themselves, with DesktopOptions::recordQuads
    // Pictures decoded so far in the run: ahead of their first draw, and when first drawn.
    std::size_t picturesDecodedAhead = 0;
    std::size_t picturesDecodedAtDraw = 0;
    // Effects decoded in the run: ahead on the worker, and at their first play (set at its end).
    std::size_t effectsDecodedAhead = 0;
    std::size_t effectsDecodedAtPlay = 0;
    // Its times: drawing (the renderer's work finished), held until its turn, then showing;
    // and how long after its turn it began to be shown (0 when unpaced).
    double drawMs = 0.0, heldMs = 0.0, presentMs = 0.0, lateMs = 0.0;
};
const FrameInfo& lastFrameInfo();

// Whether a window can be opened here: a display is named (DISPLAY or WAYLAND_DISPLAY) and
// SDL's video starts.
bool displayAvailable();

// A message box with one button, for what must stop the game before it opens (another copy
// already running on the same data folder); returns once it is dismissed.
void showMessage(const std::string& title, const std::string& text);

}  // namespace engine::desktop
