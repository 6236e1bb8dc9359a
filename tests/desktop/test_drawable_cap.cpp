// A window that another X client makes far larger than any screen, between two frames, is
// never drawn at that size: the very next frame is drawn within 8192 a side, so the drawable
// of the forced size (gigabytes) is never made.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "DesktopFixture.h"
#include "engine/core/Log.h"
#include "engine/desktop/DesktopApp.h"

// Last: Xlib's macros (None, Status, Bool) clash with names in the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

using namespace engine;
namespace desk = engine::desktop;

namespace {

// The process's peak resident size since the last resetPeak(), in MB.
long peakMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long kb = -1;
    while (status >> key) {
        if (key == "VmHWM:") {
            status >> kb;
            break;
        }
        status.ignore(1 << 16, '\n');
    }
    return kb / 1024;
}

bool resetPeak() {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    return static_cast<bool>(refs.flush());
}

struct Geometry {
    unsigned width = 0, height = 0;
};

// The window's size as the X server has it, asked over a connection of our own.
Geometry serverSize(Display* display, ::Window window) {
    ::Window root = 0;
    int x = 0, y = 0;
    Geometry g;
    unsigned border = 0, depth = 0;
    XGetGeometry(display, window, &root, &x, &y, &g.width, &g.height, &border, &depth);
    return g;
}

class DrawableCap : public test::DesktopTest {
  protected:
    void SetUp() override {
        if (!desk::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
        DesktopTest::SetUp();
        other_ = XOpenDisplay(nullptr);
        ASSERT_NE(other_, nullptr) << "no second connection to the X server";
    }
    void TearDown() override {
        if (other_) XCloseDisplay(other_);
        DesktopTest::TearDown();
    }
    Display* other_ = nullptr;
};

TEST_F(DrawableCap, AWindowForcedPastTheCapBetweenTwoFramesIsNeverDrawnAtThatSize) {
    desk::DesktopOptions options;
    options.width = 480;
    options.height = 320;
    LogCapture logs;
    ::Window xwindow = 0;
    long peakAfter = -1;
    Geometry kept;
    int sdlW = 0, sdlH = 0;
    int frame = 0;
    options.afterFrame = [&] {
        ++frame;
        if (frame == 3) {
            SDL_Window* window = SDL_GL_GetCurrentWindow();
            if (!window) window = SDL_GetWindowFromID(1);
            SDL_SysWMinfo info;
            SDL_VERSION(&info.version);
            if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
                Director::instance().end(2);
                return;
            }
            xwindow = info.info.x11.window;
            ASSERT_TRUE(resetPeak()) << "cannot reset the peak resident size";
            // Applied by the server before the next frame starts, as when xdotool does it
            // while the game is still showing this frame.
            XResizeWindow(other_, xwindow, 20000, 20000);
            XSync(other_, False);
        }
        if (frame == 12) {
            peakAfter = peakMb();
            kept = serverSize(other_, xwindow);
            SDL_GetWindowSize(SDL_GetWindowFromID(1), &sdlW, &sdlH);
            Director::instance().end(0);
        }
    };
    const int status = desk::run(options, [] {
        Director::instance().setAnimationInterval(1.0 / 30.0);
        Director::instance().runWithScene(Scene::create());
    });
    ASSERT_EQ(status, 0) << "the window is not an X11 window";
    EXPECT_EQ(kept.width, 8192u);
    EXPECT_EQ(kept.height, 8192u);
    EXPECT_EQ(sdlW, 8192);
    EXPECT_EQ(sdlH, 8192);
    EXPECT_TRUE(
        logs.contains("DESKTOP: the window was made 20000 x 20000; it is kept to 8192 x "
                      "8192"));
    // A 20000 x 20000 colour buffer alone is 1600 MB; 8192 x 8192 buffers take a few hundred.
    EXPECT_LT(peakAfter, 1000) << "peak resident size " << peakAfter
                               << " MB after the window was forced to 20000 x 20000";
}

}  // namespace
