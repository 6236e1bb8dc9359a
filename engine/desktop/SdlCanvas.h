// The canvas over an SDL renderer: textured quads with tint and opacity, plain boxes, and a
// labelled box for a picture that is missing. Design coordinates map onto the frame's
// viewport; nothing is drawn outside it, and the rest of the output is a dark border.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/desktop/DesktopApp.h"
#include "engine/desktop/PictureDecoder.h"
#include "engine/desktop/Viewport.h"
#include "engine/scene/Canvas.h"

namespace engine::desktop {

struct GpuTexture;

class SdlCanvas final : public Canvas {
  public:
    // `fontPath` is the TrueType font for labels; without it labels are left out (logged).
    SdlCanvas(SDL_Renderer* renderer, const std::string& fontPath);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // Starts a frame: clears the viewport to black and the rest of the output to the border
    // colour, and maps the design area onto the viewport.
    void beginFrame(const Viewport& viewport);

    void drawImage(const Texture* texture, const std::string& name, const AffineTransform& world,
                   const Rect& local, const Rect& uv, Color3B color, float opacity) override;
    void drawRect(const AffineTransform& world, const Rect& local, Color3B color,
                  float opacity) override;

    // A rectangle in design space with text centred in it (placeholders, missing pictures).
    void drawLabelledBox(const Rect& design, const std::string& text, Color3B fill, float opacity);
    // Covers the viewport (the fade's black).
    void fillScreen(Color3B color, float opacity);

    // Pictures decoded ahead of their first draw on a worker thread (off: each is decoded when
    // first drawn). A screen about to open calls beginPreparing, then prepare for each of its
    // textures; uploadPrepared, once a frame, moves decoded ones to the GPU within a budget.
    void decodeAhead(bool on);
    void beginPreparing();
    void prepare(const Texture& texture);
    void uploadPrepared(double budgetMs);
    // Pictures decoded since the canvas was made: ahead on the worker, and on the main thread
    // when first drawn (the frame that draws it waits for it).
    std::size_t picturesDecodedAhead() const { return decodedAhead_; }
    std::size_t picturesDecodedAtDraw() const { return decodedAtDraw_; }

    SDL_Renderer* renderer() const { return renderer_; }
    // Quads sent to the renderer since beginFrame (the measured run reports it).
    std::size_t quadsThisFrame() const { return quads_; }
    // With recording on, the quads themselves since beginFrame.
    void recordQuads(bool on) { recording_ = on; }
    const std::vector<DrawnQuad>& drawnThisFrame() const { return drawn_; }

  private:
    struct Label {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    SDL_Texture* gpuTexture(const Texture& texture);
    bool hasGpuCopy(const Texture& texture) const;
    // A GPU copy made from the same file: uploaded ahead, or still held by another texture.
    std::shared_ptr<GpuTexture> madeBefore(const Texture& texture);
    std::shared_ptr<GpuTexture> upload(const std::string& path, const DecodedFile& file,
                                       Size measured);
    void drawMissing(const std::string& name, const AffineTransform& world, const Rect& local,
                     float opacity);
    void quad(SDL_Texture* texture, const AffineTransform& toScreen, const Rect& local,
              const Rect& uv, Color3B color, float opacity);
    const Label* label(const std::string& text);
    void drawLabel(const std::string& text, const SDL_FRect& screen, float opacity);

    SDL_Renderer* renderer_;
    TTF_Font* font_ = nullptr;
    AffineTransform view_;  // design space to output pixels
    bool clipped_ = false;
    int outputWidth_ = 0,
        outputHeight_ = 0;  // a border is there, so drawing is held inside the viewport
    std::size_t quads_ = 0;
    // Textures made here hold a weak reference to this: once the canvas (and with it the
    // renderer) is gone, a texture released later must not be destroyed again.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    std::unordered_map<std::string, Label> labels_;
    bool recording_ = false;
    std::vector<DrawnQuad> drawn_;
    std::unordered_map<const SDL_Texture*, std::string> texturePaths_;  // for recording
    std::unique_ptr<PictureDecoder> decoder_;
    // Uploaded ahead and not drawn yet, for the screen being prepared.
    std::unordered_map<std::string, std::shared_ptr<GpuTexture>> prepared_;
    // Every GPU copy made, by file, while some texture holds it.
    std::unordered_map<std::string, std::weak_ptr<GpuTexture>> made_;
    std::size_t decodedAhead_ = 0, decodedAtDraw_ = 0;
};

}  // namespace engine::desktop
