// The canvas of the page: quads in device pixels, batched into one buffer per frame that the
// page's script draws with WebGL. Pictures are decoded here and uploaded once.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/director/Viewport.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Render.h"
#include "engine/web/Gutter.h"
#include "engine/web/Shelves.h"

namespace engine::web {

class WebCanvas final : public Canvas {
  public:
    // A quad is two triangles of vertices of x, y, u, v, r, g, b, a: the page uploads the
    // frame's vertices as they are, in one buffer, and draws one run of quads per picture.
    static constexpr std::size_t kVertexFloats = 8;
    static constexpr std::size_t kQuadFloats = 6 * kVertexFloats;

    // The design area in the canvas's device pixels. Then drawItems or dropItems.
    void beginFrame(const Viewport& viewport);
    // The cache's items: all of them when it was made afresh or the last frame's quads cannot
    // be kept (another design area, pictures uploaded again), else only its changed items over
    // their own quads, and all again when one no longer draws the quads it drew. Then the
    // frame's other quads (fillScreen) follow.
    void drawItems(const DrawCache& cache, bool afresh);
    // Nothing from the last frame is kept.
    void dropItems();
    // How many floats of this frame's vertices differ from drawing `items` whole (a check).
    std::size_t differenceFrom(const std::vector<DrawItem>& items);
    void drawImage(const Texture* texture, const std::string& name, const AffineTransform& world,
                   const Rect& local, const Rect& uv, Color3B color, float opacity) override;
    void drawRect(const AffineTransform& world, const Rect& local, Color3B color,
                  float opacity) override;
    void fillScreen(Color3B color, float opacity);
    // Hands the frame to the page's script, with the first quad that may differ from the last
    // frame it was handed: the quads before it are the last frame's, float for float.
    void present();

    std::size_t quadsThisFrame() const { return vertices_.size() / kQuadFloats; }
    // Pairs of (picture id, quads in a row with it) this frame.
    const std::vector<int>& runsThisFrame() const { return runs_; }
    // The page lost its drawing context and got a new one: every upload is made again.
    void forgetUploads() { ++generation_; }

    // Pictures up to this side share large textures, so a frame binds few and draws in few
    // calls; each keeps a border of its own edge pixels.
    static constexpr int kSharedSide = 2048;
    static constexpr int kLargestShared = 1024;
    static constexpr int kGutter = web::kGutter;
    // Where the page mounts its asset pack: only its pictures are decoded ahead.
    static constexpr const char* kPackFolder = "/assets/";

    // A new screen's pictures are asked for ahead: what was decoded for the last one and not
    // drawn is let go, then each picture is handed to the page's decoding workers. A picture
    // first drawn before its answer is in is read at its draw, as without this.
    void beginPreparing();
    void prepare(const Texture& texture);
    // Pictures uploaded from the workers' pixels, and read at their first draw.
    std::size_t decodedAhead() const { return decodedAhead_; }
    std::size_t decodedAtDraw() const { return decodedAtDraw_; }
    // What a first draw uploads for the file (with the gutter when `shared`); empty when the
    // reader refuses it or no pixel shows. For the page's tests of the pictures decoded ahead.
    static std::vector<unsigned char> pixelsAtDraw(const std::string& path, bool shared);

  private:
    struct Upload;
    // The picture's texture id and where it sits in it (texture coordinates).
    int textureId(const Texture& texture, Rect& area);
    // `pixels` null: the page's pixels decoded ahead for `path`.
    void upload(Upload& up, const unsigned char* pixels, const std::string& path, int w, int h);
    static bool isAheadPath(const std::string& path);
    bool hasUpload(const Texture& texture) const;
    int labelId(const std::string& text, float& width, float& height);
    void quad(int texture, const AffineTransform& toScreen, const Rect& local, const Rect& uv,
              Color3B color, float opacity);
    void drawMissing(const std::string& name, const AffineTransform& world, const Rect& local,
                     float opacity);

    void drawAll(const std::vector<DrawItem>& items);
    bool redraw(const DrawItem& item, std::size_t index);

    Viewport viewport_;
    AffineTransform view_;
    std::vector<float> vertices_;
    std::vector<int> runs_;
    // Kept from frame to frame: each item's first quad (and the end), each quad's picture, the
    // quads and runs of the items alone, and what they were drawn for.
    std::vector<std::size_t> itemQuads_;
    std::vector<int> quadPictures_;
    std::size_t itemsEnd_ = 0;
    std::size_t firstChanged_ = 0;
    std::vector<int> itemRuns_;
    bool kept_ = false;
    Viewport keptViewport_;
    int keptGeneration_ = -1;
    // While an item is drawn again over its quads: where the next goes, where they end.
    bool rewriting_ = false, misfit_ = false;
    std::size_t writeQuad_ = 0, writeEnd_ = 0;
    int generation_ = 0;
    struct Label {
        int id = 0;
        float width = 0.f, height = 0.f;
        int generation = -1;
    };
    std::unordered_map<std::string, Label> labels_;
    Shelves shelves_{kSharedSide};
    std::vector<int> pages_;  // the shared textures' ids
    int shelvesGeneration_ = 0;
    std::size_t decodedAhead_ = 0, decodedAtDraw_ = 0;
};

}  // namespace engine::web
