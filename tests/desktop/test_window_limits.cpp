// A window that another X client resizes between two frames (xdotool on a bare X server, where
// no window manager holds the size hints) is brought back within its limits: never drawn past
// 8192 a side, so a drawable of gigabytes is never made, and never left below its 480 x 320
// minimum.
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

struct Forced {
    const char* name;
    unsigned width, height;  // what the other client makes the window
    int keptWidth, keptHeight;
};

class WindowLimits : public test::DesktopTest, public ::testing::WithParamInterface<Forced> {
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

TEST_P(WindowLimits, AWindowResizedBetweenTwoFramesIsKeptWithinThemFromTheNextFrame) {
    const Forced& row = GetParam();
    desk::DesktopOptions options;
    options.width = 720;
    options.height = 480;
    LogCapture logs;
    SDL_Window* window = nullptr;
    ::Window xwindow = 0;
    long peakAfter = -1;
    Geometry kept;
    int sdlW = 0, sdlH = 0;
    Size frameSize;
    int frame = 0;
    options.afterFrame = [&] {
        ++frame;
        if (frame == 3) {
            window = SDL_GL_GetCurrentWindow();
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
            XResizeWindow(other_, xwindow, row.width, row.height);
            XSync(other_, False);
        }
        if (frame == 12) {
            peakAfter = peakMb();
            kept = serverSize(other_, xwindow);
            SDL_GetWindowSize(window, &sdlW, &sdlH);
            frameSize = Director::instance().getFrameSize();
            Director::instance().end(0);
        }
    };
    const int status = desk::run(options, [] {
        Director::instance().setAnimationInterval(1.0 / 30.0);
        Director::instance().runWithScene(Scene::create());
    });
    ASSERT_EQ(status, 0) << "the window is not an X11 window";
    EXPECT_EQ(kept.width, static_cast<unsigned>(row.keptWidth)) << "on the X server";
    EXPECT_EQ(kept.height, static_cast<unsigned>(row.keptHeight)) << "on the X server";
    EXPECT_EQ(sdlW, row.keptWidth) << "as SDL has it";
    EXPECT_EQ(sdlH, row.keptHeight) << "as SDL has it";
    EXPECT_EQ(frameSize,
              Size(static_cast<float>(row.keptWidth), static_cast<float>(row.keptHeight)))
        << "the frame the design area is fitted into";
    const std::string said = "DESKTOP: the window was made " + std::to_string(row.width) + " x " +
                             std::to_string(row.height) + "; it is kept to " +
                             std::to_string(row.keptWidth) + " x " + std::to_string(row.keptHeight);
    EXPECT_TRUE(logs.contains(said)) << "no line \"" << said << "\"";
    // A 20000 x 20000 colour buffer alone is 1600 MB; 8192 x 8192 buffers take a few hundred.
    if (row.width * row.height > 8192u * 8192u) {
        EXPECT_LT(peakAfter, 1000) << "peak resident size " << peakAfter << " MB after the window "
                                   << "was made " << row.width << " x " << row.height;
    }
}

INSTANTIATE_TEST_SUITE_P(Forced, WindowLimits,
                         ::testing::Values(Forced{"PastTheCap", 20000, 20000, 8192, 8192},
                                           Forced{"WideAndLow", 20000, 150, 8192, 320},
                                           Forced{"Narrow", 300, 900, 480, 900},
                                           Forced{"Tiny", 200, 100, 480, 320}),
                         [](const ::testing::TestParamInfo<Forced>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
