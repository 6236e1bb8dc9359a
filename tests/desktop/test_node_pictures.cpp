// The pictures a screen that opens has decoded ahead: every kind of node that draws a picture
// gives it up, so none of them is decoded in the frame that first draws it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "DesktopFixture.h"
#include "engine/desktop/SdlCanvas.h"
#include "engine/desktop/StageView.h"
#include "engine/desktop/Viewport.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"

using namespace engine;
namespace desk = engine::desktop;

namespace {

class NodePictures : public test::DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        TextureCache::instance().removeAllTextures();
        pixels_ = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(pixels_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(pixels_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        canvas_ = std::make_unique<desk::SdlCanvas>(renderer_, "");
        canvas_->decodeAhead(true);
    }
    void TearDown() override {
        canvas_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (pixels_) SDL_FreeSurface(pixels_);
        TextureCache::instance().removeAllTextures();
        DesktopTest::TearDown();
    }

    void write(const std::string& name) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
        ASSERT_EQ(IMG_SavePNG(s, assetPath(name).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }

    SDL_Surface* pixels_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<desk::SdlCanvas> canvas_;
};

TEST_F(NodePictures, EveryNodeThatDrawsAPictureHasItDecodedAhead) {
    struct Case {
        const char* what;
        const char* file;  // the picture it draws; null: none
        std::function<std::shared_ptr<Node>()> make;
    };
    const Case cases[] = {
        {"a sprite", "sprite.png", [] { return Sprite::create("sprite.png"); }},
        {"a particle system", "spark.png",
         [] {
             ParticleSettings settings;
             settings.texture = "spark.png";
             return ParticleSystem::create(settings);
         }},
        {"a progress bar", "bar.png",
         [] { return ProgressBar::create(Sprite::create("bar.png")); }},
        {"a plain node", nullptr, [] { return Node::create(); }},
        {"a particle system drawn as squares", nullptr,
         [] { return ParticleSystem::create(ParticleSettings{}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.file) write(c.file);
        const auto node = c.make();
        const Texture* picture = desk::pictureOf(*node);
        if (!c.file) {
            EXPECT_EQ(picture, nullptr);
            continue;
        }
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->path, assetPath(c.file));

        const std::size_t ahead = canvas_->picturesDecodedAhead();
        const std::size_t atDraw = canvas_->picturesDecodedAtDraw();
        canvas_->beginPreparing();
        canvas_->prepare(*picture);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (canvas_->picturesDecodedAhead() == ahead &&
               std::chrono::steady_clock::now() < deadline) {
            canvas_->uploadPrepared(5.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        canvas_->beginFrame(desk::Viewport::fit({32.f, 32.f}, 32.f, 32.f, false));
        canvas_->drawImage(picture, picture->name, {}, {0.f, 0.f, 32.f, 32.f}, {0.f, 0.f, 1.f, 1.f},
                           {255, 255, 255}, 1.f);
        EXPECT_EQ(canvas_->picturesDecodedAhead(), ahead + 1);
        EXPECT_EQ(canvas_->picturesDecodedAtDraw(), atDraw);
    }
}

}  // namespace
