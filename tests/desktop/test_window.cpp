// The game in a real window (under a virtual X server): what a capture shows, the fade,
// input pushed through SDL's queue, background and closing the window.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "engine/core/Trace.h"
#include "engine/desktop/DesktopApp.h"
#include "engine/desktop/DesktopAudioPlayer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "support/RgbPicture.h"

using namespace engine;
namespace desk = engine::desktop;

namespace {

using test::Rgb;
using Picture = test::RgbPicture;

// Compares with the top left pixel. A picture without pixels counts as equal, so a caller
// expecting variety fails on it too.
bool allEqual(const Picture& p) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.at(x, y) != p.at(0, 0)) return false;
    return true;
}

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 40) {
    // The channels are judged one by one, not as a summed distance. With the default tolerance a
    // wanted 128 accepts 88 to 168, which leaves room for blending and scaling but also lets a
    // very dark grey pass as black; checks that must tell those apart give a smaller tolerance.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << "), want about (" << want.r
           << ", " << want.g << ", " << want.b << ")";
}

// The tests hold no handle to the window that desk::run creates, so it is looked up by trying
// SDL's ids from 1 to 63. The result is null while no such window exists.
SDL_Window* theWindow() {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

// Puts an event in SDL's own queue, so it takes the same way into the app as real input.
// Coordinates are window pixels counted from the top left, and they are used for button events
// only. SDL copies the event, so the local may go out of scope.
void push(Uint32 type, int x = 0, int y = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

void pushWindowEvent(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    // The event carries the id of the real window, as SDL's own window events do; with no window
    // the id stays 0.
    if (SDL_Window* w = theWindow()) e.window.windowID = SDL_GetWindowID(w);
    SDL_PushEvent(&e);
}

// Runs the app in a window of 480 x 320 pixels showing 960 x 640 design units, so a pixel is two
// units. Design y counts up and pixel y counts down: design (240, 160) is pixel (120, 320 - 80 =
// 240). Tests script their steps by frame number in run() and examine the captured files after it
// returns.
class Window : public test::DesktopTest {
  protected:
    void SetUp() override {
        // GTEST_SKIP returns from this function only, so a derived SetUp has to ask IsSkipped()
        // before it goes on.
        if (!desk::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
        DesktopTest::SetUp();
        options_.width = 480;
        options_.height = 320;
    }

    // A solid image file in the asset folder.
    void image(const std::string& name, Rgb c, int w = 16, int h = 16, int alpha = 255) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        // The fill stores the colour and alpha as they are, without blending, so an alpha of 0 or
        // 1 ends up in the file.
        SDL_FillRect(s, nullptr,
                     SDL_MapRGBA(s->format, static_cast<Uint8>(c.r), static_cast<Uint8>(c.g),
                                 static_cast<Uint8>(c.b), static_cast<Uint8>(alpha)));
        ASSERT_EQ(IMG_SavePNG(s, assetPath(name).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    // A sprite of `size` design units centred at `at`.
    static std::shared_ptr<Sprite> sprite(const std::string& file, Vec2 at, Size size) {
        auto s = Sprite::create(file);
        s->setPosition(at);
        const Size px = s->getContentSize();
        // A 16-pixel image asked to be 100 units wide is scaled by 6.25. A sprite whose picture is
        // missing has no width to divide by, so its node gets the size directly.
        if (px.width > 0.f)
            s->setScale(size.width / px.width, size.height / px.height);
        else
            s->setContentSize(size);
        return s;
    }
    // A scene of two 100-unit squares along the bottom half: red at (240, 160) and, at
    // (720, 160), white tinted blue.
    std::shared_ptr<Scene> redAndBlueSquares() {
        // The files are saved before the sprites that name them are created.
        image("red.png", {255, 0, 0});
        image("white.png", {255, 255, 255});
        auto scene = Scene::create();
        scene->addChild(sprite("red.png", {240, 160}, {100, 100}));
        auto tinted = sprite("white.png", {720, 160}, {100, 100});
        // The tint multiplies the picture's colour, so white comes out as pure blue.
        tinted->setColor({0, 0, 255});
        scene->addChild(tinted);
        return scene;
    }
    // Runs the window; `onFrame(n)` is called after frame n (1-based) has been shown.
    int run(std::function<void()> start, std::function<void(int)> onFrame) {
        int frame = 0;
        // The callback refers to the local counter and to onFrame, which works because desk::run
        // returns only after the last frame; it must not be called after that.
        options_.afterFrame = [&] { onFrame(++frame); };
        return desk::run(options_, [&] {
            // The interval is set before the test's own start, so a scene or fade started there
            // already counts 30 frames to a second of game time.
            Director::instance().setAnimationInterval(1.0 / 30.0);
            start();
        });
    }
    void capture(const std::string& file) {
        // The outcome arrives through the callback and is stored under the path it reports, which
        // the tests look up with writable(). Tests leave a frame or more before they change the
        // scene or end the run.
        platform().screenCapture->capture(
            file, [this](bool ok, const std::string& path) { captured_[path] = ok; });
    }

    desk::DesktopOptions options_;
    std::map<std::string, bool> captured_;
};

// Takes one capture at the starting size and one after a resize, then checks single pixels whose
// places are worked out from the design coordinates.
TEST_F(Window, ACaptureShowsTheSpritesTheBannerStandInAndAResizeKeepsTheShape) {
    options_.adPlaceholders = true;
    const int status = run(
        [&] {
            auto scene = redAndBlueSquares();
            auto faded = sprite("white.png", {720, 480}, {100, 100});
            faded->setRotation(45.f);
            faded->setOpacity(128);
            scene->addChild(faded);
            scene->addChild(sprite("not-drawn-yet.png", {240, 480}, {200, 100}));
            Director::instance().runWithScene(scene);
            platform().host->callStaticVoidInt("showAd", 1);
        },
        [&](int frame) {
            if (frame == 3) capture("shot.png");
            // The resize waits until the first capture is done, and the second capture follows
            // three frames later so that the window can take its new size.
            if (frame == 5) SDL_SetWindowSize(theWindow(), 900, 400);
            if (frame == 8) capture("resized.png");
            if (frame == 10) Director::instance().end(0);
        });
    EXPECT_EQ(status, 0);
    // The size is checked before the lookups below, because operator[] on the map would add a
    // missing entry.
    ASSERT_EQ(captured_.size(), 2u);
    EXPECT_TRUE(captured_[writable("shot.png")]);
    EXPECT_TRUE(captured_[writable("resized.png")]);

    const Picture shot = test::readRgbPicture(writable("shot.png"));
    ASSERT_TRUE(shot.loaded());
    ASSERT_EQ(shot.width, 480);
    ASSERT_EQ(shot.height, 320);
    EXPECT_FALSE(allEqual(shot));
    // Design (240, 160) is a quarter across and a quarter up: window pixel (120, 240).
    EXPECT_TRUE(near(shot.at(120, 240), {255, 0, 0}));
    // The square is 100 units, or 50 pixels, wide and spans x 95 to 145, so x 150 is just outside.
    EXPECT_TRUE(near(shot.at(120 + 30, 240), {0, 0, 0})) << "the red sprite is 50 pixels wide";
    EXPECT_TRUE(near(shot.at(360, 240), {0, 0, 255})) << "white tinted blue";
    EXPECT_TRUE(near(shot.at(360, 80), {128, 128, 128})) << "white at half opacity over black";
    // Turned by 45 degrees, the 50-pixel square reaches 25 * 1.414 = 35 pixels straight down, so
    // 32 is still inside.
    EXPECT_TRUE(near(shot.at(360, 80 + 32), {128, 128, 128}))
        << "turned 45 degrees, a corner reaches down";
    // The turned square covers the points whose horizontal and vertical distances add up to at
    // most 35; here they add up to 54.
    EXPECT_TRUE(near(shot.at(360 + 27, 80 + 27), {0, 0, 0}))
        << "turned 45 degrees, no corner there";
    // The box is centred at pixel (120, 80) and spans x 70 to 170 and y 55 to 105. This point lies
    // 5 pixels inside its corner, while x 60 in the check below lies outside.
    const Rgb box = shot.at(75, 60);  // inside the missing picture's 100 x 50 pixel box
    EXPECT_GT(box.r + box.g + box.b, 120) << "a missing picture is a visible box";
    EXPECT_TRUE(near(shot.at(60, 60), {0, 0, 0})) << "and only the size of its node";
    const Rgb banner = shot.at(10, 315), aboveBanner = shot.at(10, 280);
    EXPECT_GT(banner.r + banner.g + banner.b, 60) << "the banner placeholder along the bottom";
    EXPECT_TRUE(near(aboveBanner, {0, 0, 0}));

    // 900 x 400 shows the area at 600 x 400 from x = 150, dark borders on both sides.
    const Picture resized = test::readRgbPicture(writable("resized.png"));
    ASSERT_TRUE(resized.loaded());
    ASSERT_EQ(resized.width, 900);
    ASSERT_EQ(resized.height, 400);
    // The scale is the smaller of 900 / 960 and 400 / 640, that is 0.625. The red centre is then
    // 240 * 0.625 = 150 from the area's left edge and 100 above the bottom, at y 300.
    EXPECT_TRUE(near(resized.at(150 + 150, 300), {255, 0, 0}));
    // Half the square is now 50 * 0.625 = 31 pixels, so 28 is inside in both directions and 35 is
    // outside.
    EXPECT_TRUE(near(resized.at(150 + 150 + 28, 300), {255, 0, 0})) << "the sprite stays square";
    EXPECT_TRUE(near(resized.at(150 + 150, 300 + 28), {255, 0, 0}));
    EXPECT_TRUE(near(resized.at(150 + 150 + 35, 300), {0, 0, 0}));
    EXPECT_TRUE(near(resized.at(150 + 450, 300), {0, 0, 255}));
    // The area runs from x 150 to 750, so two of these columns lie in the left border and two in
    // the right one.
    for (int x : {5, 140, 760, 895}) {
        EXPECT_TRUE(near(resized.at(x, 200), {22, 22, 28}, 4)) << "border at x " << x;
        EXPECT_TRUE(near(resized.at(x, 398), {22, 22, 28}, 4))
            << "the banner strip stays inside the area, not in the border at x " << x;
    }
    // Two pixels inside the area. The tolerance of 4 is needed because the default of 40 would
    // accept the border's (22, 22, 28) as black.
    EXPECT_TRUE(near(resized.at(152, 200), {0, 0, 0}, 4)) << "the area's own black";
}

TEST_F(Window, WithStretchTheAreaFillsTheResizedWindowAndNoAdvertisementIsDrawnByDefault) {
    options_.stretch = true;
    const int status = run(
        [&] {
            auto scene = redAndBlueSquares();
            Director::instance().runWithScene(scene);
            // Both slots are requested while adPlaceholders keeps its default, so the checks at
            // the end show that a request alone draws nothing.
            platform().host->callStaticVoidInt("showAd", 1);
            platform().host->callStaticVoidInt("showAd", 2);
        },
        [&](int frame) {
            if (frame == 2) SDL_SetWindowSize(theWindow(), 900, 400);
            if (frame == 6) capture("stretched.png");
            if (frame == 8) Director::instance().end(0);
        });
    EXPECT_EQ(status, 0);
    const Picture stretched = test::readRgbPicture(writable("stretched.png"));
    ASSERT_TRUE(stretched.loaded());
    ASSERT_EQ(stretched.width, 900);
    ASSERT_EQ(stretched.height, 400);
    // The two axes scale on their own here: 900 / 960 = 0.9375 across and 400 / 640 = 0.625 down.
    // The red centre lands at 240 * 0.9375 = 225 and 400 - 100 = 300.
    EXPECT_TRUE(near(stretched.at(225, 300), {255, 0, 0})) << "exact fit after a resize";
    // Half the square is 47 pixels across but 31 down, so an offset of 40 is inside sideways and
    // outside downwards.
    EXPECT_TRUE(near(stretched.at(225 + 40, 300), {255, 0, 0})) << "wider than tall";
    EXPECT_TRUE(near(stretched.at(225, 300 + 40), {0, 0, 0}));
    EXPECT_TRUE(near(stretched.at(675, 300), {0, 0, 255}));
    EXPECT_TRUE(near(stretched.at(450, 100), {0, 0, 0}, 4))
        << "the host was asked for both slots, and without placeholders nothing covers the game";
    EXPECT_TRUE(near(stretched.at(10, 397), {0, 0, 0}, 4)) << "no banner strip";
}

TEST_F(Window, AFadeShowsTheOldSceneDarkeningThenTheNewOneBrightening) {
    image("red.png", {255, 0, 0});
    image("green.png", {0, 255, 0});
    options_.unpaced = true;
    // One sprite covers the whole design area, so the middle pixel shows nothing but that scene's
    // colour and the fade.
    auto full = [&](const char* file) {
        auto scene = Scene::create();
        scene->addChild(sprite(file, {480, 320}, {960, 640}));
        return scene;
    };
    const int status = run([&] { Director::instance().runWithScene(full("red.png")); },
                           [&](int frame) {
                               // A fade of 30 frames from frame 2; captures show the frame after.
                               if (frame == 2)
                                   Director::instance().replaceScene(full("green.png"), 1.0);
                               // The capture shows frame 11, about 9 frames into the fade and
                               // before its middle at 15. The one asked for at frame 24 shows
                               // about frame 23 of the fade, and the last one comes well after its
                               // end.
                               if (frame == 10) capture("first-half.png");
                               if (frame == 24) capture("second-half.png");
                               if (frame == 40) capture("after.png");
                               if (frame == 42) Director::instance().end(0);
                           });
    EXPECT_EQ(status, 0);
    const Picture first = test::readRgbPicture(writable("first-half.png")),
                  second = test::readRgbPicture(writable("second-half.png")),
                  after = test::readRgbPicture(writable("after.png"));
    ASSERT_TRUE(first.loaded() && second.loaded() && after.loaded());
    const Rgb a = first.at(240, 160), b = second.at(240, 160), c = after.at(240, 160);
    // The limits rule out black and full brightness, and the other channel must be near zero, so
    // the two scenes are not mixed: the old one is gone before the new one appears.
    EXPECT_TRUE(a.r > 40 && a.r < 200 && a.g < 10) << "dimmed red: " << a.r << "," << a.g;
    EXPECT_TRUE(b.g > 40 && b.g < 200 && b.r < 10) << "dimmed green: " << b.r << "," << b.g;
    EXPECT_TRUE(near(c, {0, 255, 0}, 10));
}

// Frame 1 goes to full screen, frame 10 measures and captures it, frame 12 goes back and frame 20
// measures the window again. The gaps give the X server time to resize.
TEST_F(Window, F11FillsTheScreenKeepingTheShapeAndBackGivesTheWindowItsSize) {
    image("red.png", {255, 0, 0});
    options_.title = "before the game starts";
    // Paced: the X server takes a few frames to give the window its new size.

    std::string title;
    Size fullFrame, backFrame;
    SDL_Rect screen{};
    auto pressF11 = [] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&e);
    };
    const int status = run(
        [&] {
            // The name given here has to replace options_.title in the window, which the title
            // read at frame 1 confirms.
            Director::instance().createView("thisGame");
            auto scene = Scene::create();
            scene->addChild(sprite("red.png", {240, 160}, {100, 100}));
            Director::instance().runWithScene(scene);
        },
        [&](int frame) {
            if (frame == 1) {
                title = SDL_GetWindowTitle(theWindow());
                pressF11();
            }
            if (frame == 10) {
                fullFrame = Director::instance().getFrameSize();
                // The screen's size is asked for at run time, so the expected pixels below are
                // computed instead of fixed.
                SDL_GetDisplayBounds(0, &screen);
                capture("full.png");
            }
            if (frame == 12) pressF11();
            if (frame == 20) {
                backFrame = Director::instance().getFrameSize();
                Director::instance().end(0);
            }
        });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(title, "thisGame");
    EXPECT_EQ(fullFrame, Size(static_cast<float>(screen.w), static_cast<float>(screen.h)));
    const Picture full = test::readRgbPicture(writable("full.png"));
    ASSERT_TRUE(full.loaded());
    ASSERT_EQ(full.width, screen.w);
    ASSERT_EQ(full.height, screen.h);
    // The area keeps its shape on the screen: as wide as it, centred top to bottom.
    const float scale = std::min(screen.w / 960.f, screen.h / 640.f);
    // On a screen of 1280 x 1024 the scale is 1.333, the area is 853 pixels high and top is 85.
    // The red centre is then at x 320 and y 85 + 640 = 725, where 480 is the design height 640
    // less 160.
    const int top = static_cast<int>((screen.h - 640.f * scale) / 2.f);
    const int redX = static_cast<int>(240.f * scale), redY = top + static_cast<int>(480.f * scale);
    EXPECT_TRUE(near(full.at(redX, redY), {255, 0, 0}));
    // The square reaches 50 units from its centre, so 45 is inside; the same distance is tried
    // downwards to show that both axes have one scale.
    EXPECT_TRUE(near(full.at(redX + static_cast<int>(45.f * scale), redY), {255, 0, 0}));
    EXPECT_TRUE(near(full.at(redX, redY + static_cast<int>(45.f * scale)), {255, 0, 0}))
        << "square, not stretched";
    // A screen of the area's own shape has no border to look at, so the check is left out there.
    if (top > 2) {
        EXPECT_TRUE(near(full.at(screen.w / 2, top / 2), {22, 22, 28}, 4)) << "border";
    }
    EXPECT_EQ(backFrame, Size(480.f, 320.f)) << "the window's own size again";
}

TEST_F(Window, AtLaunchTheFirstFrameComesBeforeTheSoundDeviceAndThePrivacyButtonIsOn) {
    std::ostringstream trace;
    // The trace writes into a local stream, so it is detached again after the run, before the
    // stream goes out of scope.
    trace::openStream(&trace);
    bool deviceAtFirstFrame = true, deviceLater = false;
    int framesUntilDevice = 0;
    const int status = run([] { Director::instance().runWithScene(Scene::create()); },
                           [&](int frame) {
                               auto* audio =
                                   dynamic_cast<desk::DesktopAudioPlayer*>(platform().audio.get());
                               const bool open = audio && audio->hasDevice();
                               // The state at frame 1 is kept apart from the later one, since the
                               // device may open at a later frame.
                               if (frame == 1) deviceAtFirstFrame = open;
                               if (open && !deviceLater) {
                                   deviceLater = true;
                                   framesUntilDevice = frame;
                               }
                               // At 30 frames a second the device has had 10 s to open.
                               if (deviceLater || frame == 300) Director::instance().end(0);
                           });
    trace::openStream(nullptr);
    EXPECT_EQ(status, 0);
    // The fallback is false, so true can come only from a stored value.
    EXPECT_TRUE(platform().store->getBool("cookiesShow", false))
        << "the host has the privacy button on from the start";
    EXPECT_FALSE(deviceAtFirstFrame);
    EXPECT_TRUE(deviceLater) << "the dummy driver's device opens in the background";
    EXPECT_GT(framesUntilDevice, 1);
    const std::string t = trace.str();
    const auto first = t.find("\"ev\":\"first_frame\",\"unix_ms\":");
    ASSERT_NE(first, std::string::npos) << t;
    // The word first_frame begins 6 characters into the match, so a search from 12 starts inside
    // it and can find only a second event.
    EXPECT_EQ(t.find("first_frame", first + 12), std::string::npos) << "once a run";
}

// Pixel for pixel the same picture.
::testing::AssertionResult samePicture(const Picture& a, const Picture& b) {
    // The sizes are compared first, so the loops below read both pictures within the same bounds.
    if (a.width != b.width || a.height != b.height)
        return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (a.at(x, y) != b.at(x, y))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs";
        }
    return ::testing::AssertionSuccess();
}

// Draws the same scene with and without a group of invisible nodes, and compares both the number
// of quads sent and the resulting pixels.
TEST_F(Window, WhatCannotBeSeenIsNotDrawnAndThePictureStaysTheSame) {
    options_.unpaced = true;
    image("red.png", {255, 0, 0});
    image("white.png", {255, 255, 255});
    image("cover.png", {255, 255, 255}, 32, 32, 0);  // see-through everywhere
    image("faint.png", {255, 255, 255}, 16, 16, 1);  // barely there, but there
    // Held outside the start function so that the frame callback can remove the whole group in the
    // middle of the run.
    std::shared_ptr<Node> hidden;
    std::size_t quadsWith = 0, quadsWithout = 0;
    const int status = run(
        [&] {
            auto scene = Scene::create();
            scene->addChild(sprite("red.png", {240, 160}, {300, 200}));
            scene->addChild(sprite("faint.png", {720, 480}, {200, 200}));
            hidden = Node::create();
            auto cover = sprite("cover.png", {480, 320}, {960, 640});
            // The cover lies in front of its siblings and its group in front of the scene, so it
            // would hide the pictures if its transparent pixels were painted as solid.
            hidden->addChild(cover, 30);
            auto zero = sprite("white.png", {720, 160}, {200, 200});
            zero->setOpacity(0);
            hidden->addChild(zero);
            auto faded = Node::create();
            faded->setOpacity(0);  // its child is fully opaque, but shown through it
            faded->addChild(sprite("white.png", {240, 480}, {200, 200}));
            hidden->addChild(faded);
            scene->addChild(hidden, 30);
            Director::instance().runWithScene(scene);
        },
        [&](int frame) {
            if (frame == 3) {
                quadsWith = desk::lastFrameInfo().quads;
                capture("with.png");
            }
            if (frame == 5) hidden->removeFromParent();
            // The group goes after the first capture, and the second measurement waits two more
            // frames, so each count belongs to the same scene as its picture.
            if (frame == 7) {
                quadsWithout = desk::lastFrameInfo().quads;
                capture("without.png");
            }
            if (frame == 9) Director::instance().end(0);
        });
    EXPECT_EQ(status, 0);
    const Picture with = test::readRgbPicture(writable("with.png")),
                  without = test::readRgbPicture(writable("without.png"));
    ASSERT_TRUE(with.loaded() && without.loaded());
    EXPECT_TRUE(samePicture(with, without));
    EXPECT_TRUE(near(with.at(120, 240), {255, 0, 0}, 4)) << "the cover hides nothing";
    // An alpha of 1 in 255 adds about one step of brightness, which stays within the tolerance of
    // 4; copied without blending, the pixel would be white.
    EXPECT_TRUE(near(with.at(360, 80), {0, 0, 0}, 4))
        << "the faint picture is blended, not copied: only a trace of its white shows";
    EXPECT_EQ(quadsWithout, 2u) << "the red picture and the faint one";
    // The group holds three sprites, one see-through and two at opacity 0, one of them through its
    // parent. None of them may add a quad.
    EXPECT_EQ(quadsWith, quadsWithout) << "nothing sent for the cover or the opacity-0 nodes";
    EXPECT_TRUE(TextureCache::instance().get("cover.png")->fullyTransparent);
    // An alpha of 1 is the nearest case to full transparency that must still be drawn.
    EXPECT_FALSE(TextureCache::instance().get("faint.png")->fullyTransparent);
    EXPECT_FALSE(TextureCache::instance().get("red.png")->fullyTransparent);
}

// Adds a listener that notes touches in whole design units, a recording of the session, and
// background handlers that note their call as well as stopping and starting the animation.
class WindowInput : public Window {
  protected:
    void SetUp() override {
        Window::SetUp();
        // The base SetUp may have skipped the test, which does not end this function.
        if (IsSkipped()) return;
        options_.unpaced = true;
        options_.recordPath = (dir() / "session.txt").string();
        options_.onBackground = [this] {
            seen_.push_back("background");
            Director::instance().stopAnimation();
        };
        options_.onForeground = [this] {
            seen_.push_back("foreground");
            Director::instance().startAnimation();
        };
    }
    void listen() {
        auto scene = Scene::create();
        auto l = TouchOneByOneListener::create();
        // The listener's functions outlive this call, so they capture note by value; it holds
        // nothing but the fixture's pointer.
        auto note = [this](const char* phase, const Touch& t) {
            seen_.push_back(std::string(phase) + " " + std::to_string(std::lround(t.location.x)) +
                            " " + std::to_string(std::lround(t.location.y)));
        };
        l->onTouchBegan = [note](Touch& t) {
            note("began", t);
            // Returning true claims the touch; without that the listener would get neither its end
            // nor its cancellation.
            return true;
        };
        l->onTouchEnded = [note](Touch& t) { note("ended", t); };
        l->onTouchCancelled = [note](Touch& t) { note("cancelled", t); };
        Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            l, scene.get());
        Director::instance().runWithScene(scene);
    }
    std::string recorded() const {
        std::ifstream in(options_.recordPath);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> seen_;
};

TEST_F(WindowInput, APressAndReleaseQueuedTogetherBothArriveAndClosingEndsTheRun) {
    const int status = run([&] { listen(); },
                           [&](int frame) {
                               if (frame == 2) {
                                   // Both events are queued before the next frame, so one pass
                                   // over the queue meets them together and must not drop either.
                                   // Pixel (120, 80) is design x 240 and y (320 - 80) * 2 = 480.
                                   push(SDL_MOUSEBUTTONDOWN, 120, 80);
                                   push(SDL_MOUSEBUTTONUP, 120, 80);
                               }
                               if (frame == 4) pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
                               // A fallback for a close that has no effect: the run still ends,
                               // and its status 7 fails the check for 0.
                               if (frame == 50) Director::instance().end(7);  // closing failed
                           });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(seen_, (std::vector<std::string>{"began 240 480", "ended 240 480"}));
    EXPECT_NE(recorded().find("down 240.00 480.00\nup 240.00 480.00\n"), std::string::npos)
        << recorded();
}

TEST_F(WindowInput, TheInterstitialPlaceholderTakesTheTapThatClosesIt) {
    options_.adPlaceholders = true;
    // Starts as true, so the test fails if the frame that reads the real state is not reached.
    bool shownAfterTap = true;
    const int status = run([&] { listen(); },
                           [&](int frame) {
                               if (frame == 2) {
                                   platform().host->callStaticVoidInt("showAd", 2);
                                   push(SDL_MOUSEBUTTONDOWN, 120, 80);
                                   push(SDL_MOUSEBUTTONUP, 120, 80);
                               }
                               if (frame == 4) {
                                   auto* host =
                                       dynamic_cast<RecordingHostActivity*>(platform().host.get());
                                   shownAfterTap = host && host->isShown(2);
                                   // The second tap comes after the placeholder has closed and
                                   // must reach the game. It uses another place, pixel (240, 160)
                                   // or design (480, 320), so the two taps can be told apart.
                                   push(SDL_MOUSEBUTTONDOWN, 240, 160);
                                   push(SDL_MOUSEBUTTONUP, 240, 160);
                               }
                               if (frame == 6) Director::instance().end(0);
                           });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(shownAfterTap);
    EXPECT_EQ(seen_, (std::vector<std::string>{"began 480 320", "ended 480 320"}));
    EXPECT_EQ(recorded().find("down 240.00"), std::string::npos)
        << "the swallowed tap is not recorded";
}

TEST_F(WindowInput, MinimisingCancelsTheTouchAndGoesToTheBackgroundUntilRestored) {
    const int status =
        run([&] { listen(); },
            [&](int frame) {
                if (frame == 2) push(SDL_MOUSEBUTTONDOWN, 120, 80);
                if (frame == 4) {
                    // Both window events wait in the queue together, so the app has to handle them
                    // in order within one run of the queue rather than look at the window's final
                    // state.
                    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
                    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
                    push(SDL_MOUSEBUTTONUP, 120, 80);  // belongs to the cancelled touch
                }
                if (frame == 6) Director::instance().end(0);
            });
    EXPECT_EQ(status, 0);
    // There is no "ended" entry: the late release finds its touch already cancelled. The
    // cancellation comes before "background", while the animation still runs and can deliver it.
    EXPECT_EQ(seen_, (std::vector<std::string>{"began 240 480", "cancelled 240 480", "background",
                                               "foreground"}));
    // The three lines follow each other without a wait, as leaving and returning happen at the
    // same game time.
    EXPECT_NE(recorded().find("cancel 240.00 480.00\nbackground\nforeground\n"), std::string::npos)
        << recorded();
}

}  // namespace
