// The canvas of the page: quads in device pixels, batched into one buffer per frame that the
// page's script draws with WebGL. Pictures are decoded here and uploaded once.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Canvas.h"

namespace engine::web {

// The design area in the canvas's device pixels: fitted whole with its shape kept, centred.
struct PageViewport {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    Size design;
    static PageViewport fit(Size design, float outputWidth, float outputHeight);
    bool contains(Vec2 pixel) const;
    Vec2 toDesign(Vec2 pixel) const;  // origin bottom left
};

class WebCanvas final : public Canvas {
  public:
    // Floats per quad: texture id, r, g, b, a, then four corners of x, y, u, v.
    static constexpr std::size_t kQuadFloats = 21;

    void beginFrame(const PageViewport& viewport);
    void drawImage(const Texture* texture, const std::string& name, const AffineTransform& world,
                   const Rect& local, const Rect& uv, Color3B color, float opacity) override;
    void drawRect(const AffineTransform& world, const Rect& local, Color3B color,
                  float opacity) override;
    void fillScreen(Color3B color, float opacity);
    // Hands the frame to the page's script.
    void present();

    std::size_t quadsThisFrame() const { return quads_.size() / kQuadFloats; }
    // The page lost its drawing context and got a new one: every upload is made again.
    void forgetUploads() { ++generation_; }

  private:
    int textureId(const Texture& texture);
    int labelId(const std::string& text, float& width, float& height);
    void quad(int texture, const AffineTransform& toScreen, const Rect& local, const Rect& uv,
              Color3B color, float opacity);
    void drawMissing(const std::string& name, const AffineTransform& world, const Rect& local,
                     float opacity);

    PageViewport viewport_;
    AffineTransform view_;
    std::vector<float> quads_;
    int generation_ = 0;
    struct Label {
        int id = 0;
        float width = 0.f, height = 0.f;
        int generation = -1;
    };
    std::unordered_map<std::string, Label> labels_;
};

}  // namespace engine::web
