// A desktop test drawing on an SDL software surface (no display needed), with decode-ahead on.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "DesktopFixture.h"
#include "engine/desktop/SdlCanvas.h"
#include "engine/scene/TextureCache.h"

namespace test {

struct Rgba {
    int r, g, b, a;
};

class SoftwareCanvasTest : public DesktopTest {
  protected:
    SoftwareCanvasTest(int width, int height) : width_(width), height_(height) {}

    void SetUp() override {
        DesktopTest::SetUp();
        engine::TextureCache::instance().removeAllTextures();
        pixels_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(pixels_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(pixels_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        canvas_ = std::make_unique<engine::desktop::SdlCanvas>(renderer_, "");
        canvas_->decodeAhead(true);
    }
    void TearDown() override {
        canvas_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (pixels_) SDL_FreeSurface(pixels_);
        engine::TextureCache::instance().removeAllTextures();
        DesktopTest::TearDown();
    }

    // An 8 x 8 PNG of one colour in the asset folder.
    void write(const std::string& name, Rgba c) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr,
                     SDL_MapRGBA(s->format, static_cast<Uint8>(c.r), static_cast<Uint8>(c.g),
                                 static_cast<Uint8>(c.b), static_cast<Uint8>(c.a)));
        ASSERT_EQ(IMG_SavePNG(s, assetPath(name).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }

    // Asks for `t` ahead and moves it to the GPU, waiting for the worker as the frames of a fade
    // do (at most 20 s); the caller checks what was decoded.
    void prepareAndUpload(const engine::Texture& t) {
        const std::size_t before = canvas_->picturesDecodedAhead();
        canvas_->beginPreparing();
        canvas_->prepare(t);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (canvas_->picturesDecodedAhead() == before &&
               std::chrono::steady_clock::now() < deadline) {
            canvas_->uploadPrepared(5.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    SDL_Surface* pixels_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::desktop::SdlCanvas> canvas_;

  private:
    int width_;
    int height_;
};

}  // namespace test
