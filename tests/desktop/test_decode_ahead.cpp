// Pictures decoded ahead of their first draw: on a software surface (no display needed), what
// a scene that opens draws must be its own files' pixels however they were decoded, shared
// from the scene before only while the file is unchanged.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "SoftwareCanvasFixture.h"
#include "engine/desktop/PictureDecoder.h"
#include "engine/desktop/SdlCanvas.h"
#include "engine/desktop/Viewport.h"
#include "engine/scene/TextureCache.h"

using namespace engine;
namespace desk = engine::desktop;

namespace {

using test::Rgba;

class DecodeAhead : public test::SoftwareCanvasTest {
  protected:
    DecodeAhead() : SoftwareCanvasTest(96, 64) {}

    // A new screen's texture of `name`, as a screen's init gets it after clearing the cache.
    static std::shared_ptr<Texture> newScreensTexture(const std::string& name) {
        TextureCache::instance().removeAllTextures();
        return TextureCache::instance().get(name);
    }

    // Prepares `t` and moves it to the GPU as the frames of a fade do.
    void prepareAndWait(const Texture& t) {
        const std::size_t before = canvas_->picturesDecodedAhead();
        prepareAndUpload(t);
        ASSERT_EQ(canvas_->picturesDecodedAhead(), before + 1) << "never decoded ahead";
    }

    // Draws `t` over the whole surface and gives the colour of its middle.
    Rgba draw(const Texture& t) {
        canvas_->beginFrame(desk::Viewport::fit({96.f, 64.f}, 96.f, 64.f, false));
        canvas_->drawImage(&t, t.name, {}, {0.f, 0.f, 96.f, 64.f}, {0.f, 0.f, 1.f, 1.f},
                           {255, 255, 255}, 1.f);
        SDL_RenderFlush(renderer_);
        const auto* p =
            static_cast<const unsigned char*>(pixels_->pixels) + 32 * pixels_->pitch + 48 * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

::testing::AssertionResult isColour(Rgba got, Rgba want) {
    if (std::abs(got.r - want.r) <= 2 && std::abs(got.g - want.g) <= 2 &&
        std::abs(got.b - want.b) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r << ", "
           << want.g << ", " << want.b << ")";
}

}  // namespace

TEST_F(DecodeAhead, APictureDecodedAheadIsDrawnWithoutADecodeInTheFrame) {
    write("red.png", {255, 0, 0, 255});
    auto red = TextureCache::instance().get("red.png");
    prepareAndWait(*red);
    EXPECT_TRUE(isColour(draw(*red), {255, 0, 0, 255}));
    EXPECT_EQ(canvas_->picturesDecodedAtDraw(), 0u);
}

TEST_F(DecodeAhead, ANewScreenSharesAPictureOnlyWhileItsFileIsUnchanged) {
    // Each row: a file the screen being left shows; what happens to it before the new screen,
    // made with a cleared cache, draws it; the colour it must show; decodes that takes.
    struct Case {
        const char* what;
        Rgba rewrite;  // alpha 0: the file is left as it is
        Rgba shown;
        std::size_t decodes;
    };
    const Case cases[] = {
        {"unchanged: shared, not decoded again", {0, 0, 0, 0}, {0, 0, 255, 255}, 0},
        {"rewritten with other pixels: decoded again", {0, 255, 0, 255}, {0, 255, 0, 255}, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "shared" + std::to_string(n++) + ".png";
        write(name, {0, 0, 255, 255});
        auto leaving = newScreensTexture(name);
        ASSERT_TRUE(isColour(draw(*leaving), {0, 0, 255, 255}));
        if (c.rewrite.a != 0) {
            // Another second on the clock, so the change shows even where times are coarse.
            std::this_thread::sleep_for(std::chrono::milliseconds(1100));
            write(name, c.rewrite);
        }
        auto opening = newScreensTexture(name);
        ASSERT_NE(opening.get(), leaving.get());
        const std::size_t before =
            canvas_->picturesDecodedAhead() + canvas_->picturesDecodedAtDraw();
        canvas_->beginPreparing();
        canvas_->prepare(*opening);
        EXPECT_TRUE(isColour(draw(*opening), c.shown));
        EXPECT_EQ(canvas_->picturesDecodedAhead() + canvas_->picturesDecodedAtDraw() - before,
                  c.decodes);
    }
}

TEST_F(DecodeAhead, AFileChangedAfterItsDecodeAheadIsDrawnAsItIsNow) {
    write("late.png", {255, 0, 0, 255});
    auto late = TextureCache::instance().get("late.png");
    prepareAndWait(*late);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    write("late.png", {0, 255, 0, 255});
    EXPECT_TRUE(isColour(draw(*late), {0, 255, 0, 255}));
    EXPECT_EQ(canvas_->picturesDecodedAtDraw(), 1u);
}

TEST_F(DecodeAhead, ASeeThroughPictureDecodedAheadIsNeverDrawn) {
    write("cover.png", {255, 255, 255, 0});
    auto cover = TextureCache::instance().get("cover.png");
    prepareAndWait(*cover);
    const std::size_t before = canvas_->quadsThisFrame();
    EXPECT_TRUE(isColour(draw(*cover), {0, 0, 0, 255}));
    EXPECT_TRUE(cover->fullyTransparent);
    EXPECT_EQ(canvas_->quadsThisFrame(), before);
}

TEST(PictureDecoder, AClaimTakesTheDecodedPictureOrLeavesAQueuedOneToTheCaller) {
    desk::PictureDecoder decoder;
    // Nothing asked for: the caller decodes.
    EXPECT_FALSE(decoder.claim("/nonexistent/never-asked.png").has_value());
    // Asked for, then claimed at once: either the worker's result (it got there first) or
    // none, and then it is no longer queued: it is decoded at most once.
    decoder.request("/nonexistent/a.png");
    const auto first = decoder.claim("/nonexistent/a.png");
    if (first) {
        EXPECT_FALSE(first->picture.rgba);
    }
    EXPECT_FALSE(decoder.claim("/nonexistent/a.png").has_value());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < deadline) {
        EXPECT_FALSE(decoder.takeFinished().has_value()) << "decoded after it was claimed";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
