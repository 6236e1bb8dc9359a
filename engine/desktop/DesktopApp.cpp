#include "engine/desktop/DesktopApp.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#ifdef BRIGHTKEEP_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/desktop/DesktopAudioPlayer.h"
#include "engine/desktop/DesktopHostActivity.h"
#include "engine/desktop/DesktopInput.h"
#include "engine/desktop/DesktopScreenCapture.h"
#include "engine/desktop/DesktopUrlOpener.h"
#include "engine/desktop/FramePacer.h"
#include "engine/desktop/InputRecorder.h"
#include "engine/desktop/SdlCanvas.h"
#include "engine/desktop/StageView.h"
#include "engine/desktop/Viewport.h"
#include "engine/director/Director.h"
#include "engine/layout/Layout.h"
#include "engine/platform/Platform.h"

namespace engine::desktop {
namespace {

FrameInfo g_lastFrame;

// A stall longer than this (a dragged window, a debugger) is not caught up frame by frame.
constexpr double kMaxFrameDelta = 0.25;
// The window's largest side in pixels, that of the largest screens: its drawable (the colour,
// depth and stencil buffers) grows with its area.
constexpr int kMaxDrawableSide = 8192;
// A frame's turn is waited for with the window's events until this close to it, then slept
// for until kSpin before it, then spun for.
constexpr auto kWaitAhead = std::chrono::milliseconds(2);
constexpr auto kSpin = std::chrono::microseconds(200);

double millisecondsBetween(std::chrono::steady_clock::time_point from,
                           std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The asset names of the files ending in `extension` below the asset root's `folder` ("" for
// the whole pack); a folder's own files before those of its subfolders, each in name order.
std::vector<std::string> assetFiles(const std::string& folder, const std::string& extension) {
    namespace fs = std::filesystem;
    const fs::path root = FileUtils::instance().assetRoot();
    std::vector<std::pair<std::size_t, std::string>> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root / folder, error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_regular_file(error) || it->path().extension() != extension) continue;
        const std::string name = it->path().lexically_relative(root).generic_string();
        found.emplace_back(static_cast<std::size_t>(std::count(name.begin(), name.end(), '/')),
                           name);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (auto& [depth, name] : found) names.push_back(std::move(name));
    return names;
}

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// SDL's video, image and font libraries for the length of a run.
class SdlVideo {
  public:
    SdlVideo() {
        ok_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        if (!ok_) return;
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        if (TTF_Init() != 0) log("DESKTOP: the font library did not start: %s", TTF_GetError());
    }
    ~SdlVideo() {
        if (!ok_) return;
        if (TTF_WasInit()) TTF_Quit();
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    bool ok() const { return ok_; }

  private:
    bool ok_ = false;
};

void requestSurface() {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

// Whether a window manager looks after the window. Full screen is a request to it; with none
// (a bare X server, a kiosk) the window is made to cover the screen by hand.
bool windowManaged(SDL_Window* window) {
#ifdef BRIGHTKEEP_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int rc = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                      XA_WINDOW, &type, &format, &count, &after, &data);
    const bool managed = rc == Success && data && count == 1;
    if (data) XFree(data);
    return managed;
#else
    (void)window;
    return true;
#endif
}

// The window on the X server, when SDL drew it there.
#ifdef BRIGHTKEEP_HAVE_X11
struct X11Window {
    Display* display = nullptr;
    ::Window window = 0;
};
X11Window x11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return {info.info.x11.display, info.info.x11.window};
}
#else
struct X11Window {};
X11Window x11WindowOf(SDL_Window*) {
    return {};
}
#endif

class Session {
  public:
    Session(const DesktopOptions& options, SDL_Window* window, SDL_Renderer* renderer)
        : options_(options),
          window_(window),
          renderer_(renderer),
          canvas_(renderer, options.fontPath) {
        input_.setStretch(options.stretch);
        canvas_.recordQuads(options.recordQuads);
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) == 0 &&
            std::string(info.name).rfind("opengl", 0) == 0)
            glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
        // A screen that opens finds its pictures decoded during the fade that brings it in.
        canvas_.decodeAhead(options.decodeAhead);
        stage_.prepareScenes(options.decodeAhead);
        // Without placeholders nothing covers the game, so nothing takes its touches.
        if (options.adPlaceholders)
            input_.setOverlay({[] {
                                   auto* host = desktopHost();
                                   return host && host->interstitialShown();
                               },
                               [] {
                                   if (auto* host = desktopHost()) host->closeInterstitial();
                               }});
        if (!options.recordPath.empty() &&
            recorder_.open(options.recordPath, Director::instance().getTime()))
            input_.setRecorder(&recorder_);
    }

    void updateFrameSize() {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (keepWithinLimits(w, h)) SDL_GetWindowSize(window_, &w, &h);
        if (w > 0 && h > 0)
            Director::instance().setFrameSize({static_cast<float>(w), static_cast<float>(h)});
    }

    // The session runs with its own audio player, which opens the device after frame one.
    void setAudio(DesktopAudioPlayer* audio) { audio_ = audio; }

    // The caller steps the director and shows each frame through the function it is given.
    void drive(const DriveFrames& drive) {
        driven_ = true;
        due_ = Clock::now();
        drive([this] { showDrivenFrame(); });
    }

    void loop() {
        Director& d = Director::instance();
        // The first frame is due at once: a window that opens empty for a frame looks broken.
        Clock::time_point due = Clock::now();
        int steps = 1;
        while (!d.hasEnded()) {
            const double interval = frameInterval();
            for (int i = 0; i < steps && !d.hasEnded(); ++i) {
                if (d.isAnimating()) {
                    input_.flushMoves(SDL_GetTicks());
                    d.stepFrame();
                } else {
                    d.advanceClock(interval);  // the clock runs on in the background
                }
            }
            const bool drawing = d.isAnimating() && !background_;
            if (drawing) renderFrame();
            if (options_.unpaced)
                pumpEvents(0);
            else
                waitUntil(due);
            if (d.hasEnded()) break;
            if (drawing) presentFrame(due);
            if (audio_ && shownFrames_ > 0 && audio_->poll()) audio_ = nullptr;
            steps = options_.unpaced ? 1 : nextTurn(due, interval);
        }
    }

  private:
    using Clock = PaceClock;

    double frameInterval() const {
        const double interval = Director::instance().getAnimationInterval();
        return interval > 0.0 ? interval : 1.0 / 60.0;
    }

    // Moves `due` on to the next frame's turn; returns the steps to take before it.
    static int nextTurn(Clock::time_point& due, double interval) {
        const auto step =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
        const Turn turn = desktop::nextTurn(
            due, step, Clock::now(), std::max(1, static_cast<int>(kMaxFrameDelta / interval)));
        due = turn.due;
        return turn.steps;
    }

    // Handles the window's events until `due`: waits for them while far from it, sleeps
    // when near, and spins the last moments, since a sleep ends late by up to the timer's
    // slack and the scheduler's delay.
    void waitUntil(Clock::time_point due) {
        Director& d = Director::instance();
        pumpEvents(0);
        for (auto now = Clock::now(); now < due && !d.hasEnded(); now = Clock::now()) {
            const auto left = due - now;
            if (left > kWaitAhead + std::chrono::milliseconds(1))
                pumpEvents(static_cast<int>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(left - kWaitAhead)
                        .count()));
            else if (left > kSpin)
                std::this_thread::sleep_until(due - kSpin);
            else
                std::this_thread::yield();
        }
    }

    // Drawn at once, then held until its turn and shown, so frames are shown at an even pace
    // whatever each took to draw; one that ran late is shown at once.
    void showDrivenFrame() {
        Director& d = Director::instance();
        pumpEvents(0);
        const bool drawing = d.isAnimating() && !background_;
        if (drawing) renderFrame();
        if (!options_.unpaced) waitUntil(due_);
        if (drawing) presentFrame(due_);
        if (audio_ && shownFrames_ > 0 && audio_->poll()) audio_ = nullptr;
        if (!options_.unpaced) nextTurn(due_, frameInterval());
    }

    // The renderer's queued work done, so showing the frame on its turn costs only the
    // copy to the screen. OpenGL draws when it is flushed, so it is made to finish.
    void finishDrawing() {
        SDL_RenderFlush(renderer_);
        if (glFinish_) glFinish_();
    }

    static DesktopHostActivity* desktopHost() {
        return dynamic_cast<DesktopHostActivity*>(platform().host.get());
    }

    // Brings a window of `w` x `h` back within its limits; returns whether it had to. A window
    // manager holds them from the size hints, but with none any client can resize the window:
    // past the largest screen the drawable alone would take gigabytes, and below the minimum
    // the buttons are too small for a child's finger.
    bool keepWithinLimits(int w, int h) {
        const int minW = std::max(1, options_.minimumWidth);
        const int minH = std::max(1, options_.minimumHeight);
        const int keptW = std::clamp(w, minW, std::max(minW, kMaxDrawableSide));
        const int keptH = std::clamp(h, minH, std::max(minH, kMaxDrawableSide));
        if (keptW == w && keptH == h) return false;
        log("DESKTOP: the window was made %d x %d; it is kept to %d x %d", w, h, keptW, keptH);
        SDL_SetWindowSize(window_, keptW, keptH);
        return true;
    }

    // Under X11 any client may resize the window at any moment (with no window manager
    // nothing stops it), and the renderer takes its drawable at the size the server has when
    // the frame's first drawing reaches it; a size change still on its way to SDL's events
    // would be drawn at in full. So the server is held while the window's size is read (and
    // brought back within its limits) and the drawable taken by a clear, and SDL learns the
    // size before the frame is laid out. Elsewhere the drawable follows SDL's own size,
    // which the size-change event keeps within the limits.
    void takeDrawableWithinLimits() {
#ifdef BRIGHTKEEP_HAVE_X11
        if (!x11_.display) return;
        XGrabServer(x11_.display);
        ::Window root = 0;
        int x = 0, y = 0;
        unsigned w = 0, h = 0, border = 0, depth = 0;
        if (XGetGeometry(x11_.display, x11_.window, &root, &x, &y, &w, &h, &border, &depth) &&
            keepWithinLimits(static_cast<int>(w), static_cast<int>(h)))
            XSync(x11_.display, False);
        SDL_PumpEvents();
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderFlush(renderer_);
        XUngrabServer(x11_.display);
        XFlush(x11_.display);
#endif
    }

    // Draws the frame into the back buffer and has the renderer finish it; presentFrame
    // shows it.
    void renderFrame() {
        takeDrawableWithinLimits();
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        if (w != drawableWidth_ || h != drawableHeight_) {
            drawableWidth_ = w;
            drawableHeight_ = h;
            trace::emit("drawable", {{"width", w}, {"height", h}});
        }
        const Viewport view =
            Viewport::fit(Director::instance().getDesignResolution(), static_cast<float>(w),
                          static_cast<float>(h), options_.stretch);
        const auto start = Clock::now();
        stage_.draw(canvas_, view, options_.adPlaceholders ? desktopHost() : nullptr);
        g_lastFrame.nodes = stage_.nodesDrawn();
        g_lastFrame.quads = canvas_.quadsThisFrame();
        g_lastFrame.picturesDecodedAhead = canvas_.picturesDecodedAhead();
        g_lastFrame.picturesDecodedAtDraw = canvas_.picturesDecodedAtDraw();
        if (options_.recordQuads) g_lastFrame.drawn = canvas_.drawnThisFrame();
        if (auto* capture = dynamic_cast<DesktopScreenCapture*>(platform().screenCapture.get()))
            capture->serve(renderer_);
        finishDrawing();
        drawn_ = Clock::now();
        g_lastFrame.drawMs = millisecondsBetween(start, drawn_);
    }

    void presentFrame(Clock::time_point due) {
        const auto shown = Clock::now();
        g_lastFrame.lateMs =
            options_.unpaced ? 0.0 : std::max(0.0, millisecondsBetween(due, shown));
        SDL_RenderPresent(renderer_);
        g_lastFrame.heldMs = millisecondsBetween(drawn_, shown);
        g_lastFrame.presentMs = millisecondsBetween(shown, Clock::now());
        if (++shownFrames_ == 1) {
            // Wall-clock time, so a launcher can tell how long it took from exec.
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            trace::emit("first_frame",
                        {{"unix_ms", std::chrono::duration<double, std::milli>(now).count()}});
        }
        if (options_.afterFrame) options_.afterFrame();
    }

    void pumpEvents(int waitMs) {
        SDL_Event e;
        const bool got =
            waitMs > 0 ? SDL_WaitEventTimeout(&e, waitMs) != 0 : SDL_PollEvent(&e) != 0;
        if (!got) return;
        handle(e);
        while (SDL_PollEvent(&e)) handle(e);
    }

    void handle(const SDL_Event& e) {
        Director& d = Director::instance();
        switch (e.type) {
            case SDL_QUIT:
                d.end(0);
                return;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        d.end(0);
                        return;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        updateFrameSize();
                        return;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        input_.cancelTouch();
                        return;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        enterBackground();
                        return;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        enterForeground();
                        return;
                    default:
                        return;
                }
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
                return;
            default:
                // Driven frames take their input from the caller alone.
                if (!driven_) input_.handle(e);
                return;
        }
    }

    void enterBackground() {
        if (background_) return;
        background_ = true;
        Director& d = Director::instance();
        if (input_.touchInProgress()) {
            // The game hears of the cancelled touch in one last frame, as a replay has it.
            input_.cancelTouch();
            if (d.isAnimating()) d.stepFrame();
        }
        recorder_.background(d.getTime(), d.getAnimationInterval());
        if (options_.onBackground)
            options_.onBackground();
        else
            d.stopAnimation();
    }

    void enterForeground() {
        if (!background_) return;
        background_ = false;
        Director& d = Director::instance();
        recorder_.foreground(d.getTime(), d.getAnimationInterval());
        if (options_.onForeground)
            options_.onForeground();
        else
            d.startAnimation();
    }

    void toggleFullscreen() {
        if (!windowManaged(window_)) {
            toggleCoveringScreen();
            return;
        }
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            log("DESKTOP: cannot switch full screen: %s", SDL_GetError());
        updateFrameSize();
    }

    // Full screen by hand: borderless over the whole display, then back to the window's
    // place and size.
    void toggleCoveringScreen() {
        if (!coveringScreen_) {
            SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
            SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
            SDL_Rect screen{};
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) !=
                0) {
                log("DESKTOP: cannot switch full screen: %s", SDL_GetError());
                return;
            }
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, screen.x, screen.y);
            SDL_SetWindowSize(window_, screen.w, screen.h);
            SDL_RaiseWindow(window_);
            coveringScreen_ = true;
        } else {
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
            coveringScreen_ = false;
        }
        updateFrameSize();
    }

    const DesktopOptions& options_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SdlCanvas canvas_;
    StageView stage_;
    DesktopInput input_;
    InputRecorder recorder_;
    DesktopAudioPlayer* audio_ = nullptr;
    std::uint64_t shownFrames_ = 0;
    SDL_Rect windowed_{};
    bool coveringScreen_ = false;
    bool background_ = false;
    bool driven_ = false;
    Clock::time_point due_;
    void (*glFinish_)() = nullptr;
    Clock::time_point drawn_;  // when the frame waiting to be shown was finished
    int drawableWidth_ = 0, drawableHeight_ = 0;
    const X11Window x11_ = x11WindowOf(window_);
};

// The largest window of the design's shape that fits the screen the window will open on.
Size firstSize(const DesktopOptions& options) {
    SDL_Rect usable{};
    Size room;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        room = {static_cast<float>(usable.w), static_cast<float>(usable.h)};
    return firstWindowSize(
        {960.f, 640.f}, room,
        {static_cast<float>(std::max(1, options.width)),
         static_cast<float>(std::max(1, options.height))},
        {static_cast<float>(options.minimumWidth), static_cast<float>(options.minimumHeight)});
}

// Opens the window and its renderer, installs the ports, starts the game and hands the session
// to `body`, which runs its frames.
int openAndRun(const DesktopOptions& options, const std::function<void()>& startGame,
               const std::function<void(Session&)>& body) {
    SdlVideo video;
    if (!video.ok()) {
        logError("DESKTOP: no window can be opened: %s", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (!options.renderDriver.empty())
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, options.renderDriver.c_str());
    requestSurface();
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const Size size = firstSize(options);
    std::unique_ptr<SDL_Window, WindowDeleter> window(
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         static_cast<int>(size.width), static_cast<int>(size.height), flags));
    if (!window) {
        logError("DESKTOP: no window can be opened: %s", SDL_GetError());
        return 1;
    }
    SDL_SetWindowMinimumSize(window.get(), std::max(1, options.minimumWidth),
                             std::max(1, options.minimumHeight));
    SDL_SetWindowMaximumSize(window.get(), kMaxDrawableSide, kMaxDrawableSide);
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(
        SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED));
    if (!renderer) {
        log("DESKTOP: no accelerated renderer (%s); drawing in software", SDL_GetError());
        renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer) {
        logError("DESKTOP: no renderer for the window: %s", SDL_GetError());
        return 1;
    }
    SDL_StopTextInput();
    SDL_RendererInfo info;
    g_lastFrame = {};
    if (SDL_GetRendererInfo(renderer.get(), &info) == 0) g_lastFrame.renderer = info.name;
    // Making the renderer may hide and show the window again; that is not the app leaving.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);

    Platform& ports = platform();
    auto audio = std::make_unique<DesktopAudioPlayer>(DesktopAudioPlayer::Opening::InBackground);
    DesktopAudioPlayer* audioPlayer = audio.get();
    ports.audio = std::move(audio);
    ports.screenCapture = std::make_unique<DesktopScreenCapture>();
    ports.urlOpener = std::make_unique<DesktopUrlOpener>();
    ports.webViews = std::make_unique<BrowserWebViewFactory>();
    ports.host = std::make_unique<DesktopHostActivity>();
    DesktopHostActivity::announceAtLaunch(*ports.store);
    if (options.loadAhead) {
        prepareLayouts(assetFiles("", ".csb"));
        audioPlayer->prepareEffects(assetFiles("sounds", ".mp3"));
    }

    Director& d = Director::instance();
    int status = 0;
    {
        Session session(options, window.get(), renderer.get());
        session.setAudio(audioPlayer);
        session.updateFrameSize();
        if (startGame) startGame();
        if (d.hasView()) SDL_SetWindowTitle(window.get(), d.getViewName().c_str());
        session.updateFrameSize();
        body(session);
        status = d.exitStatus();
        g_lastFrame.effectsDecodedAhead = audioPlayer->effectsDecodedAhead();
        g_lastFrame.effectsDecodedAtPlay = audioPlayer->effectsDecodedAtPlay();
    }
    // Nothing may touch the mixer or the renderer once they are gone.
    ports.audio = std::make_unique<SilentAudioPlayer>();
    ports.screenCapture = std::make_unique<NullScreenCapture>();
    return status;
}

}  // namespace

int run(const DesktopOptions& options, const std::function<void()>& startGame) {
    return openAndRun(options, startGame, [](Session& session) { session.loop(); });
}

int runDriven(const DesktopOptions& options, const std::function<void()>& startGame,
              const DriveFrames& drive) {
    return openAndRun(options, startGame, [&drive](Session& session) { session.drive(drive); });
}

const FrameInfo& lastFrameInfo() {
    return g_lastFrame;
}

bool displayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
    // Video stays initialised for the window that follows: quitting it here would let a bare X
    // server reset between this check and the window.
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

void showMessage(const std::string& title, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) != 0)
        log("DESKTOP: cannot show the message \"%s\": %s", text.c_str(), SDL_GetError());
}

}  // namespace engine::desktop
