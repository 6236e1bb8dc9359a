/*
 * Turns each frame's draw items into textured quads in device pixels and hands them to the page's
 * script in one call. A frame runs beginFrame, then drawItems or dropItems, then fillScreen if
 * wanted, then present. Vertices, runs and picture ids stay from frame to frame, so a changed item
 * is written over its own quads and the rest is left alone. Pictures and labels become textures at
 * their first draw, small pictures sharing large pages. A generation number ties textures, labels,
 * pages and kept quads to one drawing context: raising it makes each of them stale at its next
 * use.
 */
#include "engine/web/WebCanvas.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/PictureFile.h"
#include "engine/scene/TextureCache.h"
#include "engine/web/Gutter.h"

// clang-format off
EM_JS(int, bk_js_texture, (int width, int height, const unsigned char* rgba), {
    return Module.bk.texture(width, height, HEAPU8.subarray(rgba, rgba + width * height * 4));
});
EM_JS(int, bk_js_atlas_page, (int side), { return Module.bk.atlasPage(side); });
EM_JS(void, bk_js_atlas_put, (int id, int x, int y, int width, int height,
                              const unsigned char* rgba), {
    Module.bk.atlasPut(id, x, y, width, height,
                       HEAPU8.subarray(rgba, rgba + width * height * 4));
});
EM_JS(void, bk_js_decode_ahead, (const char* path, int shared), {
    Module.bk.decodeAhead(UTF8ToString(path), shared !== 0);
});
EM_JS(void, bk_js_forget_ahead, (), { Module.bk.forgetAhead(); });
// Answers 2 when the picture was decoded and no pixel shows, 1 when its pixels wait to be
// uploaded, and anything else when textureId has to read the file itself.
EM_JS(int, bk_js_ahead_shown, (const char* path, int width, int height), {
    return Module.bk.aheadShown(UTF8ToString(path), width, height);
});
EM_JS(int, bk_js_texture_ahead, (const char* path), {
    return Module.bk.textureAhead(UTF8ToString(path));
});
EM_JS(void, bk_js_atlas_put_ahead, (int id, int x, int y, int width, int height,
                                    const char* path), {
    Module.bk.atlasPutAhead(id, x, y, width, height, UTF8ToString(path));
});
// `size` is a byte address; shifted right by 2 it becomes an index into a view of 4-byte floats,
// so address 4096 is float 1024. The script leaves the width there and the height in the float
// after it.
EM_JS(int, bk_js_label, (const char* text, float* size), {
    return Module.bk.label(UTF8ToString(text), size >> 2);
});
// Addresses, not views: the page keeps its views of the vertices from frame to frame.
EM_JS(void, bk_js_draw, (const float* vertices, int quads, const int* runs, int runCount,
                        float x, float y, float w, float h, int firstChanged), {
    Module.bk.draw(vertices >> 2, quads, runs >> 2, runCount, x, y, w, h, firstChanged);
});
// clang-format on

namespace engine::web {

namespace {

constexpr Color3B kMissingFill{200, 60, 160};

}  // namespace

// Hung on Texture::gpu and good only while its generation equals the canvas's. It is stored even
// with id 0, so a picture that cannot be drawn is not decoded and logged again every frame.
struct WebCanvas::Upload {
    int id = 0;  // 0: nothing to draw
    int generation = 0;
    // Where the picture sits in its texture, in texture coordinates.
    Rect area{0.f, 0.f, 1.f, 1.f};
};

void WebCanvas::beginFrame(const Viewport& viewport) {
    viewport_ = viewport;
    view_ = viewport.toOutput();
    // Kept vertices are already in device pixels and carry texture ids and coordinates, so a moved
    // or resized area, or a new generation, makes them useless.
    if (kept_ && (viewport.x != keptViewport_.x || viewport.y != keptViewport_.y ||
                  viewport.width != keptViewport_.width ||
                  viewport.height != keptViewport_.height || keptGeneration_ != generation_))
        kept_ = false;
    // The vertices stay: drawItems keeps the items' part of them, or starts again.
}

// With kept_ false the next drawItems draws whole, and firstChanged_ 0 tells the page that nothing
// matches the last frame. quadPictures_ can stay as it is, because drawAll clears it before redraw
// reads it again.
void WebCanvas::dropItems() {
    kept_ = false;
    firstChanged_ = 0;
    vertices_.clear();
    runs_.clear();
}

// Rebuilds every list from nothing. itemQuads_ gets one entry more than there are items, so item i
// owns the quads from itemQuads_[i] up to itemQuads_[i + 1]. Items drawing 1, 0 and 2 quads give
// 0, 1, 1, 3.
void WebCanvas::drawAll(const std::vector<DrawItem>& items) {
    firstChanged_ = 0;
    vertices_.clear();
    runs_.clear();
    quadPictures_.clear();
    itemQuads_.resize(items.size() + 1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        itemQuads_[i] = quadsThisFrame();
        items[i].node->draw(*this, items[i].world, items[i].opacity);
    }
    itemsEnd_ = itemQuads_[items.size()] = quadsThisFrame();
    // Copied now, before fillScreen can add its quads or lengthen the last run; later frames start
    // again from this copy.
    itemRuns_ = runs_;
    kept_ = true;
    keptViewport_ = viewport_;
    keptGeneration_ = generation_;
}

// Puts quad() into its overwriting mode for one item. A false result can leave the item partly
// overwritten, so the caller must then draw everything afresh.
bool WebCanvas::redraw(const DrawItem& item, std::size_t index) {
    rewriting_ = true;
    misfit_ = false;
    writeQuad_ = itemQuads_[index];
    writeEnd_ = itemQuads_[index + 1];
    item.node->draw(*this, item.world, item.opacity);
    rewriting_ = false;
    // Too many quads or another picture set misfit_; too few leave writeQuad_ short of the end.
    return !misfit_ && writeQuad_ == writeEnd_;
}

void WebCanvas::drawItems(const DrawCache& cache, bool afresh) {
    const std::vector<DrawItem>& items = cache.items();
    // The size test also covers a list that gained or lost items, for which the kept quad ranges
    // no longer line up.
    bool whole = afresh || !kept_ || itemQuads_.size() != items.size() + 1;
    if (!whole) {
        // The last frame's vertices of the items, with its other quads cut off.
        vertices_.resize(itemsEnd_ * kQuadFloats);
        // The quads after the items (fillScreen) are written anew every frame.
        firstChanged_ = itemsEnd_;
        for (std::size_t i : cache.changed()) {
            // The lowest first quad among the changed items wins: with 10 item quads and changes
            // starting at quads 7 and 4, the page is told 4. With no change it stays 10, so only
            // what follows the items counts as new.
            firstChanged_ = std::min(firstChanged_, itemQuads_[i]);
            if (!redraw(items[i], i)) {
                whole = true;
                break;
            }
        }
        // Each redrawn quad kept its picture, so the runs of the last whole draw still hold.
        // Restoring them also drops what fillScreen added last frame.
        runs_ = itemRuns_;
        quadPictures_.resize(itemsEnd_);
    }
    if (whole) drawAll(items);
}

// Draws the items whole, restores the kept lists and counts the floats that disagree.
// firstChanged_ stays 0 as drawAll left it, so a present after this counts the whole frame as
// changed.
std::size_t WebCanvas::differenceFrom(const std::vector<DrawItem>& items) {
    const std::vector<float> shown = vertices_;
    const std::size_t items_end = itemsEnd_;
    std::vector<float> fresh;
    {
        // Drawn whole into the same buffers, then put back as they were.
        auto keptQuads = itemQuads_;
        auto keptPictures = quadPictures_;
        auto keptRuns = itemRuns_;
        auto runs = runs_;
        drawAll(items);
        fresh = vertices_;
        vertices_ = shown;
        runs_ = runs;
        itemQuads_ = keptQuads;
        quadPictures_ = keptPictures;
        itemRuns_ = keptRuns;
        itemsEnd_ = items_end;
    }
    // Floats that exist on one side only count as different: 3 fresh quads against 2 kept ones
    // start the count at 48. The loop then compares the 96 they share.
    std::size_t differ = fresh.size() > items_end * kQuadFloats
                             ? fresh.size() - items_end * kQuadFloats
                             : items_end * kQuadFloats - fresh.size();
    const std::size_t n = std::min(fresh.size(), items_end * kQuadFloats);
    // Compares bits, not values: 0 and -0 differ, while a NaN equals the same NaN.
    for (std::size_t i = 0; i < n; ++i)
        if (std::memcmp(&fresh[i], &shown[i], sizeof(float)) != 0) ++differ;
    return differ;
}

// Gives the id and area from the texture's current upload, or makes one. Id 0 means there is
// nothing to draw, either because it failed or because no pixel shows; fullyTransparent tells the
// two apart.
int WebCanvas::textureId(const Texture& texture, Rect& area) {
    area = {0.f, 0.f, 1.f, 1.f};
    if (texture.path.empty() || texture.size.width <= 0.f) return 0;
    if (auto* up = static_cast<Upload*>(texture.gpu.get()); up && up->generation == generation_) {
        area = up->area;
        return up->id;
    }
    auto made = std::make_shared<Upload>();
    made->generation = generation_;
    const int w = static_cast<int>(texture.size.width), h = static_cast<int>(texture.size.height);
    // Decoded ahead by the page's workers from the same file with the same reader; anything
    // else (not asked for, not done yet, refused there) is read here, as it always was.
    const int ahead = isAheadPath(texture.path) ? bk_js_ahead_shown(texture.path.c_str(), w, h) : 0;
    if (ahead == 2) {
        // The mark goes on the caller's texture, so drawImage skips it instead of drawing the
        // missing box, and prepare no longer asks for it.
        const_cast<Texture&>(texture).fullyTransparent = true;
    } else if (ahead == 1) {
        // Null pixels tell upload to use what the script holds for this path.
        upload(*made, nullptr, texture.path, w, h);
        ++decodedAhead_;
    } else {
        ++decodedAtDraw_;
        // The same reader and bounds as every backend: a picture is decoded only as what it
        // was measured to be.
        const DecodedPicture picture = decodePicture(texture.path);
        if (!picture.rgba) {
            log("IMAGE: [%s] cannot be drawn: %s", texture.path.c_str(),
                picture.check.describe().c_str());
        } else if (picture.check.width != w || picture.check.height != h) {
            log("IMAGE: [%s] cannot be drawn: changed since it was measured", texture.path.c_str());
        } else if (!anyPixelShows(picture.rgba.get(), w, h)) {
            const_cast<Texture&>(texture).fullyTransparent = true;
        } else {
            upload(*made, picture.rgba.get(), texture.path, w, h);
        }
    }
    // Read before `made` is moved into the texture, after which it is empty.
    const int id = made->id;
    area = made->area;
    const_cast<Texture&>(texture).gpu = std::move(made);
    return id;
}

void WebCanvas::upload(Upload& up, const unsigned char* pixels, const std::string& path, int w,
                       int h) {
    // Shared pages belong to the context they were made in. After a new generation their ids mean
    // nothing, so packing starts again with empty shelves.
    if (shelvesGeneration_ != generation_) {
        shelves_.clear();
        pages_.clear();
        shelvesGeneration_ = generation_;
    }
    // The place asked for includes the gutter on both sides. Without a place the picture gets a
    // texture of its own and keeps the default area, which is the whole texture.
    const auto spot = w <= kLargestShared && h <= kLargestShared
                          ? shelves_.place(w + 2 * kGutter, h + 2 * kGutter)
                          : std::nullopt;
    if (!spot) {
        up.id = pixels ? bk_js_texture(w, h, pixels) : bk_js_texture_ahead(path.c_str());
        return;
    }
    // Pages are made on demand, up to the one the spot lies on, so that index `page` in pages_ is
    // always filled before it is read.
    while (static_cast<int>(pages_.size()) <= spot->page)
        pages_.push_back(bk_js_atlas_page(shelves_.side()));
    up.id = pages_[spot->page];
    if (up.id == 0) return;
    if (pixels) {
        const std::vector<unsigned char> padded = withGutter(pixels, w, h);
        bk_js_atlas_put(up.id, spot->x, spot->y, w + 2 * kGutter, h + 2 * kGutter, padded.data());
    } else {
        bk_js_atlas_put_ahead(up.id, spot->x, spot->y, w + 2 * kGutter, h + 2 * kGutter,
                              path.c_str());
    }
    const float side = static_cast<float>(shelves_.side());
    // The area leaves the gutter out: it starts kGutter pixels inside the spot and spans the
    // picture alone. A picture 512 pixels wide on a page of 2048 gets a width of 0.25.
    up.area = {(spot->x + kGutter) / side, (spot->y + kGutter) / side, w / side, h / side};
}

std::vector<unsigned char> WebCanvas::pixelsAtDraw(const std::string& path, bool shared) {
    const DecodedPicture picture = decodePicture(path);
    const int w = picture.check.width, h = picture.check.height;
    if (!picture.rgba || !anyPixelShows(picture.rgba.get(), w, h)) return {};
    if (shared) return withGutter(picture.rgba.get(), w, h);
    // 4LL makes the byte count a 64-bit product, so large sides do not overflow int.
    return {picture.rgba.get(), picture.rgba.get() + 4LL * w * h};
}

bool WebCanvas::isAheadPath(const std::string& path) {
    // The pack's files never change while the page runs; downloaded ones may.
    return path.rfind(kPackFolder, 0) == 0;
}

bool WebCanvas::hasUpload(const Texture& texture) const {
    const auto* up = static_cast<const Upload*>(texture.gpu.get());
    return up && up->generation == generation_;
}

void WebCanvas::beginPreparing() {
    bk_js_forget_ahead();
}

void WebCanvas::prepare(const Texture& texture) {
    if (texture.path.empty() || texture.size.width <= 0.f || texture.fullyTransparent ||
        hasUpload(texture) || !isAheadPath(texture.path))
        return;
    // Uses the same size limit as upload, so the workers know whether the picture is meant for a
    // shared page with its gutter.
    const bool shared =
        texture.size.width <= kLargestShared && texture.size.height <= kLargestShared;
    bk_js_decode_ahead(texture.path.c_str(), shared ? 1 : 0);
}

// One label per text, made at first use and again after a new generation. A new entry starts at
// generation -1, which the canvas's count from 0 does not match, so it is always filled here.
int WebCanvas::labelId(const std::string& text, float& width, float& height) {
    Label& l = labels_[text];
    if (l.generation != generation_) {
        float size[2] = {0.f, 0.f};
        l.id = bk_js_label(text.c_str(), size);
        l.width = size[0];
        l.height = size[1];
        l.generation = generation_;
    }
    width = l.width;
    height = l.height;
    return l.id;
}

void WebCanvas::quad(int texture, const AffineTransform& m, const Rect& r, const Rect& uv,
                     Color3B color, float opacity) {
    // A quad that cannot be seen is not written, so an item fading in from 0 gains quads. redraw
    // then finds no room for them and the frame is drawn whole.
    if (opacity <= 0.f) return;
    const Vec2 corners[4] = {m.apply({r.minX(), r.minY()}), m.apply({r.maxX(), r.minY()}),
                             m.apply({r.maxX(), r.maxY()}), m.apply({r.minX(), r.maxY()})};
    // v runs down the picture while y runs up the node.
    const float us[4] = {uv.minX(), uv.maxX(), uv.maxX(), uv.minX()};
    const float vs[4] = {uv.maxY(), uv.maxY(), uv.minY(), uv.minY()};
    const float red = color.r / 255.f, green = color.g / 255.f, blue = color.b / 255.f;
    const float alpha = std::min(opacity, 1.f);
    if (rewriting_) {
        // Over the item's own quad, which must have shown the same picture.
        if (writeQuad_ >= writeEnd_ || quadPictures_[writeQuad_] != texture) {
            misfit_ = true;
            return;
        }
        // Each quad takes 48 floats, so quad 3 starts at float 144. Writing in place leaves the
        // quads of all other items where they are.
        float* out = vertices_.data() + writeQuad_++ * kQuadFloats;
        for (int i : {0, 1, 2, 0, 2, 3}) {
            const float v[kVertexFloats] = {corners[i].x, corners[i].y, us[i], vs[i],
                                            red,          green,        blue,  alpha};
            out = std::copy_n(v, kVertexFloats, out);
        }
        return;
    }
    // Corners 0, 1, 2 and 0, 2, 3 are two triangles sharing a diagonal. The overwriting branch
    // uses the same order, so a redrawn quad matches a fresh one float for float.
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices_.insert(vertices_.end(),
                         {corners[i].x, corners[i].y, us[i], vs[i], red, green, blue, alpha});
    quadPictures_.push_back(texture);
    // Runs are pairs, so the last picture sits two from the end. Quads with pictures 5, 5, 7, 5
    // give {5, 2, 7, 1, 5, 1}: draw order matters, so equal pictures apart from each other are not
    // joined.
    if (!runs_.empty() && runs_[runs_.size() - 2] == texture)
        ++runs_.back();
    else
        runs_.insert(runs_.end(), {texture, 1});
}

void WebCanvas::drawImage(const Texture* texture, const std::string& name,
                          const AffineTransform& world, const Rect& local, const Rect& uv,
                          Color3B color, float opacity) {
    Rect area;
    const int id = texture ? textureId(*texture, area) : 0;
    // Tested after textureId, since the first draw is what may find out that no pixel shows.
    if (texture && texture->fullyTransparent) return;
    if (id == 0) {
        drawMissing(name, world, local, opacity);
        return;
    }
    // `uv` is relative to the picture and is mapped into its area of the texture. With an area
    // from 0.5, 0.25 wide, a uv from 0.2, 0.5 wide, lands at 0.55 and is 0.125 wide.
    const Rect shared{area.origin.x + uv.origin.x * area.size.width,
                      area.origin.y + uv.origin.y * area.size.height,
                      uv.size.width * area.size.width, uv.size.height * area.size.height};
    quad(id, view_ * world, local, shared, color, opacity);
}

// Id 0 stands for no picture: a quad of plain colour.
void WebCanvas::drawRect(const AffineTransform& world, const Rect& local, Color3B color,
                         float opacity) {
    quad(0, view_ * world, local, {0.f, 0.f, 1.f, 1.f}, color, opacity);
}

void WebCanvas::drawMissing(const std::string& name, const AffineTransform& world,
                            const Rect& local, float opacity) {
    const AffineTransform m = view_ * world;
    float lw = 0.f, lh = 0.f;
    const int label = labelId(name, lw, lh);
    Rect box;
    if (local.size.width <= 0.f || local.size.height <= 0.f) {
        // No size: a box the size of the name around the anchor, in device pixels.
        const Vec2 c = m.apply(local.center());
        // Leaves a margin around the name. Without a label the box is 92 by 28 pixels.
        const float w = (label ? lw : 80.f) + 12.f, h = (label ? lh : 20.f) + 8.f;
        box = {c.x - w / 2.f, c.y - h / 2.f, w, h};
        quad(0, {}, box, {0.f, 0.f, 1.f, 1.f}, kMissingFill, opacity * 0.8f);
    } else {
        quad(0, m, local, {0.f, 0.f, 1.f, 1.f}, kMissingFill, opacity * 0.8f);
        box = m.applyToRect(local);
    }
    if (!label || lw <= 0.f || lh <= 0.f) return;
    // The name shrinks to fit and is not enlarged: 200 by 20 in a box of 100 by 40 scales by 0.5,
    // to 100 by 10.
    const float scale = std::min({1.f, box.size.width / lw, box.size.height / lh});
    const float w = lw * scale, h = lh * scale;
    const Vec2 c = box.center();
    // Device pixels run down: the label's top row is its v = 0.
    quad(label, {}, {c.x - w / 2.f, c.y - h / 2.f, w, h}, {0.f, 1.f, 1.f, -1.f}, {255, 255, 255},
         opacity);
}

// The viewport is already in device pixels, so no transform is applied. Call it after drawItems,
// which would otherwise cut this quad off or clear it.
void WebCanvas::fillScreen(Color3B color, float opacity) {
    quad(0, {}, {viewport_.x, viewport_.y, viewport_.width, viewport_.height}, {0.f, 0.f, 1.f, 1.f},
         color, opacity);
}

// The script gets addresses into these vectors, so they must not be changed between this call and
// the script's reading of them.
void WebCanvas::present() {
    bk_js_draw(vertices_.data(), static_cast<int>(quadsThisFrame()), runs_.data(),
               static_cast<int>(runs_.size() / 2), viewport_.x, viewport_.y, viewport_.width,
               viewport_.height, static_cast<int>(firstChanged_));
}

}  // namespace engine::web
