#include "engine/web/WebApp.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/director/Director.h"
#include "engine/director/FadePhase.h"
#include "engine/director/Viewport.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Pictures.h"
#include "engine/scene/Render.h"
#include "engine/scene/Scene.h"
#include "engine/web/WebCanvas.h"
#include "engine/web/WebPorts.h"

// clang-format off
EM_JS(void, bk_js_start, (), { Module.bk.start(); });
EM_JS(double, bk_js_canvas_width, (), { return Module.bk.canvasWidth(); });
EM_JS(double, bk_js_canvas_height, (), { return Module.bk.canvasHeight(); });
EM_JS(void, bk_js_title, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(void, bk_js_ended, (), { Module.bk.ended(); });
// clang-format on

namespace engine::web {

namespace {

constexpr double kMaxFrameDelta = 0.25;
// A finger on a phone's screen reports at most this often; faster moves are held back.
constexpr double kMoveInterval = 1.0 / 60.0;
constexpr const char* kPrivacyButtonKey = "cookiesShow";

class Page {
  public:
    explicit Page(WebOptions options) : options_(std::move(options)) {}

    Viewport view() const {
        return Viewport::fit(Director::instance().getDesignResolution(), width_, height_);
    }

    void resize(float width, float height) {
        width_ = width;
        height_ = height;
        Director::instance().setFrameSize({width, height});
    }

    void tick(double nowMs) {
        Director& d = Director::instance();
        if (d.hasEnded()) {
            // A page cannot end its process: it is told once, so the screen does not freeze.
            if (!endedTold_) bk_js_ended();
            endedTold_ = true;
            return;
        }
        double interval = d.getAnimationInterval();
        if (interval <= 0.0) interval = 1.0 / 60.0;
        const double now = nowMs / 1000.0;
        if (last_ < 0.0) {
            last_ = now;
            pending_ = interval;  // the first frame is due at once
        }
        pending_ += std::min(now - last_, kMaxFrameDelta);
        last_ = now;
        int ticks = 0;
        while (pending_ >= interval) {
            pending_ -= interval;
            ++ticks;
        }
        if (ticks == 0) return;
        for (int i = 0; i < ticks && !d.hasEnded(); ++i) {
            if (d.isAnimating()) {
                flushMoves(now);
                d.stepFrame();
            } else {
                d.advanceClock(interval);
            }
        }
        prepareNewScene();
        if (d.isAnimating() && !background_) draw();
    }

    // Pointer input, in device pixels of the canvas. kind: 0 down, 1 move, 2 up, 3 cancel.
    // Whether a press became the game's touch: a finger the game did not take (on the border)
    // must not keep the next finger out.
    bool pointer(int kind, float x, float y, double nowMs) {
        const Viewport v = view();
        const Vec2 pixel{x, y};
        switch (kind) {
            case 0:
                // The border is not part of the game: a press there starts nothing.
                if (active_ || !v.contains(pixel)) return false;
                active_ = true;
                last_point_ = v.toDesign(pixel);
                nextMoveDue_ = 0.0;
                queue(TouchPhase::Began, last_point_);
                return true;
            case 1: {
                if (!active_) return false;
                const Vec2 p = v.toDesign(pixel);
                if (p == last_point_) return true;
                last_point_ = p;
                pendingMove_ = p;
                flushMoves(nowMs / 1000.0);
                return true;
            }
            default:
                if (!active_) return false;
                active_ = false;
                queue(kind == 2 ? TouchPhase::Ended : TouchPhase::Cancelled,
                      kind == 2 ? v.toDesign(pixel) : last_point_);
                return true;
        }
    }

    void back() {
        queuePendingMove();
        Director::instance().queueKey(KeyCode::Back, false);
    }

    void visibility(bool hidden) {
        Director& d = Director::instance();
        if (hidden == background_) return;
        background_ = hidden;
        if (hidden) {
            if (active_) {
                active_ = false;
                queue(TouchPhase::Cancelled, last_point_);
                if (d.isAnimating()) d.stepFrame();
            }
            if (options_.onBackground)
                options_.onBackground();
            else
                d.stopAnimation();
        } else {
            last_ = -1.0;  // no catching up on the time spent hidden
            if (options_.onForeground)
                options_.onForeground();
            else
                d.startAnimation();
        }
    }

    void contextRestored() { canvas_.forgetUploads(); }

    std::size_t picturesAhead() const { return canvas_.decodedAhead(); }
    std::size_t picturesAtDraw() const { return canvas_.decodedAtDraw(); }

    // How many of the shown frame's vertex floats differ from the scene drawn whole now.
    int drawDifference() {
        Scene* scene = fade_.sceneToShow();
        if (!scene) return 0;
        collectDrawList(*scene, fresh_);
        return static_cast<int>(canvas_.differenceFrom(fresh_));
    }

  private:
    // A screen's pictures are decoded ahead from the step that makes it: through a fade, while
    // the screen before still shows, so its first frame only uploads them.
    void prepareNewScene() {
        Scene* next = Director::instance().getRunningScene();
        if (!next || next == prepared_) return;
        prepared_ = next;
        canvas_.beginPreparing();
        forEachPicture(*next, [this](const Texture& texture) { canvas_.prepare(texture); });
    }

    void draw() {
        canvas_.beginFrame(view());
        if (Scene* scene = fade_.sceneToShow()) {
            // Only what changed since the last frame is walked and drawn again.
            canvas_.drawItems(cache_, cache_.update(*scene));
        } else {
            cache_.invalidate();
            canvas_.dropItems();
        }
        canvas_.fillScreen({0, 0, 0}, Director::instance().transitionDarkness());
        canvas_.present();
        if (const auto& capture = platform().screenCapture) capture->frameShown();
        if (++shown_ == 1)
            trace::emit("first_frame", {{"unix_ms", emscripten_get_now()},
                                        {"quads", static_cast<int>(canvas_.quadsThisFrame())}});
    }

    void flushMoves(double now) {
        if (!pendingMove_ || now + 0.001 < nextMoveDue_) return;
        nextMoveDue_ = (now < nextMoveDue_ + kMoveInterval ? nextMoveDue_ : now) + kMoveInterval;
        queuePendingMove();
    }

    void queuePendingMove() {
        if (!pendingMove_) return;
        const Vec2 p = *pendingMove_;
        pendingMove_.reset();
        hand(TouchPhase::Moved, p);
    }

    void queue(TouchPhase phase, Vec2 point) {
        queuePendingMove();
        hand(phase, point);
    }

    // Traced as the game gets it, so the page's tests see which finger became the touch.
    static void hand(TouchPhase phase, Vec2 point) {
        static constexpr const char* kPhase[] = {"began", "moved", "ended", "cancelled"};
        trace::emit("touch",
                    {{"phase", kPhase[static_cast<int>(phase)]}, {"x", point.x}, {"y", point.y}});
        Director::instance().queueTouch(phase, 0, point);
    }

    WebOptions options_;
    WebCanvas canvas_;
    FadePhase fade_;
    DrawCache cache_;
    const Scene* prepared_ = nullptr;
    std::vector<DrawItem> fresh_;
    float width_ = 0.f, height_ = 0.f;
    double last_ = -1.0, pending_ = 0.0;
    bool background_ = false;
    bool endedTold_ = false;
    std::uint64_t shown_ = 0;
    bool active_ = false;
    Vec2 last_point_;
    std::optional<Vec2> pendingMove_;
    double nextMoveDue_ = 0.0;
};

Page* g_page = nullptr;

}  // namespace

// clang-format off
bool inBrowser() {
    return EM_ASM_INT({ return typeof window === 'object' && typeof document === 'object'; }) != 0;
}
// clang-format on

void installPorts(Platform& platform) {
    platform.store = std::make_unique<LocalStore>();
    platform.http = std::make_unique<FetchHttpClient>();
    platform.makeDownloader = [] { return std::make_unique<FetchDownloader>(); };
}

int run(const WebOptions& options, const std::function<void()>& startGame) {
    Platform& ports = platform();
    ports.audio = std::make_unique<WebAudioPlayer>();
    ports.screenCapture = std::make_unique<DownloadScreenCapture>();
    ports.urlOpener = std::make_unique<TabUrlOpener>();
    ports.webViews = std::make_unique<TabWebViewFactory>();
    ports.host = std::make_unique<PageHostActivity>();
    ports.store->setBool(kPrivacyButtonKey, true);

    // The pack is read-only and never changes while the page runs.
    FileUtils::instance().setAssetsFixed(true);
    static Page page(options);
    g_page = &page;
    bk_js_start();
    page.resize(static_cast<float>(bk_js_canvas_width()),
                static_cast<float>(bk_js_canvas_height()));
    if (startGame) startGame();
    Director& d = Director::instance();
    if (d.hasView()) bk_js_title(d.getViewName().c_str());
    // The page's script calls bk_web_frame on each animation frame from here on.
    emscripten_exit_with_live_runtime();
    return 0;
}

}  // namespace engine::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void bk_web_frame(double nowMs) {
    if (engine::web::g_page) engine::web::g_page->tick(nowMs);
}
EMSCRIPTEN_KEEPALIVE void bk_web_resize(float width, float height) {
    if (engine::web::g_page) engine::web::g_page->resize(width, height);
}
EMSCRIPTEN_KEEPALIVE int bk_web_pointer(int kind, float x, float y, double nowMs) {
    return engine::web::g_page && engine::web::g_page->pointer(kind, x, y, nowMs) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void bk_web_back() {
    if (engine::web::g_page) engine::web::g_page->back();
}
EMSCRIPTEN_KEEPALIVE void bk_web_visibility(int hidden) {
    if (engine::web::g_page) engine::web::g_page->visibility(hidden != 0);
}
// A check for the page's tests: 0 when the frame kept from the last ones is the scene's own.
EMSCRIPTEN_KEEPALIVE int bk_web_draw_difference() {
    return engine::web::g_page ? engine::web::g_page->drawDifference() : -1;
}
// For the page's tests and measurements: pictures uploaded from the workers' pixels, and read
// on the main thread at their first draw.
EMSCRIPTEN_KEEPALIVE int bk_web_pictures_ahead() {
    return engine::web::g_page ? static_cast<int>(engine::web::g_page->picturesAhead()) : -1;
}
EMSCRIPTEN_KEEPALIVE int bk_web_pictures_at_draw() {
    return engine::web::g_page ? static_cast<int>(engine::web::g_page->picturesAtDraw()) : -1;
}
// The pixels a first draw of the file uploads, in a block the caller frees; its size in *bytes.
EMSCRIPTEN_KEEPALIVE unsigned char* bk_web_pixels_at_draw(const char* path, int shared,
                                                          int* bytes) {
    const std::vector<unsigned char> pixels = engine::web::WebCanvas::pixelsAtDraw(path, shared);
    *bytes = static_cast<int>(pixels.size());
    auto* out = static_cast<unsigned char*>(std::malloc(pixels.size() + 1));
    if (out) std::copy(pixels.begin(), pixels.end(), out);
    return out;
}
EMSCRIPTEN_KEEPALIVE void bk_web_context_restored() {
    if (engine::web::g_page) engine::web::g_page->contextRestored();
}
}
