#include "engine/desktop/SdlCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/PictureFile.h"
#include "engine/scene/TextureCache.h"

namespace engine::desktop {
namespace {}  // namespace

// What Texture::gpu holds for this backend. A file that could not be loaded keeps a null
// texture, so it is tried once and then drawn as a missing picture.
struct GpuTexture {
    SDL_Texture* texture = nullptr;
    bool opaque = false;        // every pixel solid: drawn at full opacity it needs no blending
    bool transparent = false;   // every pixel clear: never drawn
    int width = 0, height = 0;  // as decoded
    FileStamp stamp;
    std::string why;  // why there is no texture, when there is none
    std::weak_ptr<int> owner;
    GpuTexture() = default;
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;
    ~GpuTexture() {
        if (texture && !owner.expired()) SDL_DestroyTexture(texture);
    }
};

namespace {

constexpr int kLabelPointSize = 16;
// The user data of a texture whose every pixel is solid.
int kOpaqueMark = 0;
constexpr Color3B kMissingFill{120, 60, 140};
// Around the design area when the window's shape is not the design's: dark, but not the
// game's own black, so the edge of the picture can be seen.
constexpr Color3B kBorder{22, 22, 28};

// A solid picture at full opacity covers what is under it: a plain copy, without reading the
// pixels behind it (software renderers pay for every blended pixel). The mode is a property
// of the texture, so it is set for every draw.
void useBlending(SDL_Texture* texture, Uint8 alpha) {
    const bool solid = alpha == 255 && SDL_GetTextureUserData(texture) == &kOpaqueMark;
    SDL_SetTextureBlendMode(texture, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

SDL_Color vertexColor(Color3B c, float opacity) {
    const float a = std::clamp(opacity, 0.f, 1.f) * 255.f + 0.5f;
    return {c.r, c.g, c.b, static_cast<Uint8>(a)};
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, const std::string& fontPath) : renderer_(renderer) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log("DESKTOP: text is off: the font library did not start: %s", TTF_GetError());
        return;
    }
    font_ = TTF_OpenFont(fontPath.c_str(), kLabelPointSize);
    if (!font_)
        log("DESKTOP: text is off: cannot open the font %s: %s", fontPath.c_str(), TTF_GetError());
}

SdlCanvas::~SdlCanvas() {
    for (auto& [text, l] : labels_) SDL_DestroyTexture(l.texture);
    if (font_) TTF_CloseFont(font_);
    life_.reset();
}

void SdlCanvas::beginFrame(const Viewport& v) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w != outputWidth_ || h != outputHeight_) {
        // The renderer follows a new window size only when it sees the window's event, and
        // going full screen without a window manager sends none.
        outputWidth_ = w;
        outputHeight_ = h;
        SDL_RenderSetViewport(renderer_, nullptr);
    }
    view_ = v.toOutput();
    quads_ = 0;
    drawn_.clear();
    const SDL_Rect inside{static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.width),
                          static_cast<int>(v.height)};
    clipped_ = inside.x > 0 || inside.y > 0 || inside.w < w || inside.h < h;
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!clipped_) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        return;
    }
    // Clearing fills everything in the border colour; only the design area is made black.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kBorder.r, kBorder.g, kBorder.b, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &inside);
    SDL_RenderSetClipRect(renderer_, &inside);
}

std::shared_ptr<GpuTexture> SdlCanvas::upload(const std::string& path, const DecodedFile& file,
                                              Size measured) {
    auto made = std::make_shared<GpuTexture>();
    made->owner = life_;
    made->stamp = file.stamp;
    const DecodedPicture& picture = file.picture;
    made->width = picture.check.width;
    made->height = picture.check.height;
    if (!picture.rgba) {
        made->why = picture.check.describe();
        return made;
    }
    if (picture.check.width != static_cast<int>(measured.width) ||
        picture.check.height != static_cast<int>(measured.height)) {
        made->why = "changed since it was measured";
        return made;
    }
    if (file.coverage == Coverage::Transparent) {
        made->transparent = true;
        return made;
    }
    if (SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(
            picture.rgba.get(), picture.check.width, picture.check.height, 32,
            picture.check.width * 4, SDL_PIXELFORMAT_RGBA32)) {
        made->texture = SDL_CreateTextureFromSurface(renderer_, pixels);
        SDL_FreeSurface(pixels);
    }
    made->opaque = file.coverage == Coverage::Opaque;
    if (!made->texture) {
        made->why = SDL_GetError();
        return made;
    }
    SDL_SetTextureBlendMode(made->texture, SDL_BLENDMODE_BLEND);
    texturePaths_[made->texture] = path;
    // Kept on the texture itself, so the mark goes with it.
    if (made->opaque) SDL_SetTextureUserData(made->texture, &kOpaqueMark);
    return made;
}

std::shared_ptr<GpuTexture> SdlCanvas::madeBefore(const Texture& texture) {
    std::shared_ptr<GpuTexture> made;
    if (!decoder_) return nullptr;
    if (auto it = prepared_.find(texture.path); it != prepared_.end()) {
        made = std::move(it->second);
        prepared_.erase(it);
    } else if (auto was = made_.find(texture.path); was != made_.end()) {
        made = was->second.lock();
    }
    // Only a picture of the very file this texture measured will do.
    if (!made || (!made->texture && !made->transparent) ||
        made->width != static_cast<int>(texture.size.width) ||
        made->height != static_cast<int>(texture.size.height) ||
        !(made->stamp == stampOf(texture.path)))
        return nullptr;
    return made;
}

bool SdlCanvas::hasGpuCopy(const Texture& texture) const {
    const auto* gpu = static_cast<const GpuTexture*>(texture.gpu.get());
    return gpu && gpu->owner.lock() == life_;
}

void SdlCanvas::decodeAhead(bool on) {
    if (on && !decoder_) decoder_ = std::make_unique<PictureDecoder>();
    if (!on) {
        decoder_.reset();
        prepared_.clear();
        made_.clear();
    }
}

void SdlCanvas::beginPreparing() {
    if (!decoder_) return;
    decoder_->dropQueued();
    prepared_.clear();
    for (auto it = made_.begin(); it != made_.end();)
        it = it->second.expired() ? made_.erase(it) : std::next(it);
}

void SdlCanvas::prepare(const Texture& texture) {
    if (!decoder_ || texture.path.empty() || texture.size.width <= 0.f || hasGpuCopy(texture))
        return;
    if (prepared_.count(texture.path)) return;
    // Still shown by the screen being left: the new one shares it when it is first drawn.
    if (auto was = made_.find(texture.path); was != made_.end() && !was->second.expired()) return;
    decoder_->request(texture.path);
}

void SdlCanvas::uploadPrepared(double budgetMs) {
    if (!decoder_) return;
    const Uint64 start = SDL_GetPerformanceCounter();
    const double perMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    while (static_cast<double>(SDL_GetPerformanceCounter() - start) / perMs < budgetMs) {
        auto finished = decoder_->takeFinished();
        if (!finished) return;
        ++decodedAhead_;
        // Its size is checked against the texture's when it is first drawn.
        const DecodedPicture& p = finished->second.picture;
        auto made = upload(finished->first, finished->second,
                           {static_cast<float>(p.check.width), static_cast<float>(p.check.height)});
        made_[finished->first] = made;
        prepared_[finished->first] = std::move(made);
    }
}

SDL_Texture* SdlCanvas::gpuTexture(const Texture& texture) {
    if (texture.path.empty() || texture.size.width <= 0.f) return nullptr;
    if (hasGpuCopy(texture)) return static_cast<GpuTexture*>(texture.gpu.get())->texture;
    // The GPU copy is a cache the drawing backend owns, filled on first use.
    std::shared_ptr<GpuTexture> made = madeBefore(texture);
    if (!made) {
        // Decoded by the reader that measured it, so the pixels are the size the layout was given.
        std::optional<DecodedFile> file;
        if (decoder_) file = decoder_->claim(texture.path);
        if (file) {
            ++decodedAhead_;
        } else {
            file = decodeFile(texture.path);
            ++decodedAtDraw_;
        }
        made = upload(texture.path, *file, texture.size);
        if (decoder_) made_[texture.path] = made;
    }
    if (made->transparent)
        const_cast<Texture&>(texture).fullyTransparent = true;
    else if (!made->texture)
        log("IMAGE: [%s] cannot be drawn: %s", texture.path.c_str(), made->why.c_str());
    SDL_Texture* result = made->texture;
    const_cast<Texture&>(texture).gpu = std::move(made);
    return result;
}

void SdlCanvas::quad(SDL_Texture* texture, const AffineTransform& m, const Rect& r, const Rect& uv,
                     Color3B color, float opacity) {
    const SDL_Color c = vertexColor(color, opacity);
    if (c.a == 0) return;
    ++quads_;
    // Unturned quads (nearly all of them) go through the plain copy and fill calls: SDL 2.26's
    // software renderer crashes in SDL_RenderGeometry on triangles that touch the window's
    // right or bottom edge, which full-screen pictures do.
    if (m.b == 0.f && m.c == 0.f) {
        const Vec2 a = m.apply({r.minX(), r.minY()});
        const Vec2 b = m.apply({r.maxX(), r.maxY()});
        const SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                            std::abs(b.y - a.y)};
        if (!texture) {
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer_, &dst);
            if (recording_) {
                DrawnQuad q;
                q.dst[0] = dst.x, q.dst[1] = dst.y, q.dst[2] = dst.w, q.dst[3] = dst.h;
                q.rgba[0] = c.r, q.rgba[1] = c.g, q.rgba[2] = c.b, q.rgba[3] = c.a;
                drawn_.push_back(q);
            }
            return;
        }
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        const SDL_Rect src{static_cast<int>(std::lround(uv.minX() * w)),
                           static_cast<int>(std::lround(uv.minY() * h)),
                           static_cast<int>(std::lround(uv.size.width * w)),
                           static_cast<int>(std::lround(uv.size.height * h))};
        // Design y points up and window y down: an unmirrored quad has its first corner lower.
        const int flip =
            (a.x > b.x ? SDL_FLIP_HORIZONTAL : 0) | (a.y < b.y ? SDL_FLIP_VERTICAL : 0);
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        useBlending(texture, c.a);
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0.0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
        if (recording_) {
            DrawnQuad q;
            q.image = texturePaths_[texture];
            q.src[0] = src.x, q.src[1] = src.y, q.src[2] = src.w, q.src[3] = src.h;
            q.dst[0] = dst.x, q.dst[1] = dst.y, q.dst[2] = dst.w, q.dst[3] = dst.h;
            q.flip = flip;
            q.rgba[0] = c.r, q.rgba[1] = c.g, q.rgba[2] = c.b, q.rgba[3] = c.a;
            drawn_.push_back(q);
        }
        return;
    }
    // uv has v pointing down the image, so the quad's top edge (max y) takes v = uv.minY.
    const Vec2 corners[4] = {
        {r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
    const SDL_FPoint tex[4] = {{uv.minX(), uv.maxY()},
                               {uv.maxX(), uv.maxY()},
                               {uv.maxX(), uv.minY()},
                               {uv.minX(), uv.minY()}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.apply(corners[i]);
        v[i] = {{p.x, p.y}, c, tex[i]};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    if (texture) useBlending(texture, c.a);
    SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
    if (recording_) {
        DrawnQuad q;
        q.image = texture ? texturePaths_[texture] : std::string();
        q.turned = true;
        for (int i = 0; i < 4; ++i) {
            q.corners[2 * i] = v[i].position.x, q.corners[2 * i + 1] = v[i].position.y;
            q.uv[2 * i] = v[i].tex_coord.x, q.uv[2 * i + 1] = v[i].tex_coord.y;
        }
        q.rgba[0] = c.r, q.rgba[1] = c.g, q.rgba[2] = c.b, q.rgba[3] = c.a;
        drawn_.push_back(q);
    }
}

void SdlCanvas::drawImage(const Texture* texture, const std::string& name,
                          const AffineTransform& world, const Rect& local, const Rect& uv,
                          Color3B color, float opacity) {
    if (opacity <= 0.f) return;
    SDL_Texture* gpu = texture ? gpuTexture(*texture) : nullptr;
    // Blending nothing over the frame still costs a pass over every pixel it covers.
    if (texture && texture->fullyTransparent) return;
    if (!gpu) {
        drawMissing(name, world, local, opacity);
        return;
    }
    quad(gpu, view_ * world, local, uv, color, opacity);
}

void SdlCanvas::drawRect(const AffineTransform& world, const Rect& local, Color3B color,
                         float opacity) {
    if (opacity <= 0.f) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    quad(nullptr, view_ * world, local, {0.f, 0.f, 1.f, 1.f}, color, opacity);
}

void SdlCanvas::drawMissing(const std::string& name, const AffineTransform& world,
                            const Rect& local, float opacity) {
    const AffineTransform m = view_ * world;
    Rect box = local;
    const Label* l = label(name);
    if (box.size.width <= 0.f || box.size.height <= 0.f) {
        // A missing picture leaves its sprite without a size: show a box the size of its name
        // around the node's anchor, in output pixels, so the node can still be found and tapped.
        const Vec2 c = m.apply(local.center());
        const float w = (l ? static_cast<float>(l->width) : 80.f) + 12.f;
        const float h = (l ? static_cast<float>(l->height) : 20.f) + 8.f;
        const SDL_FRect screen{c.x - w / 2.f, c.y - h / 2.f, w, h};
        const SDL_Color fill = vertexColor(kMissingFill, opacity * 0.8f);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, fill.a);
        SDL_RenderFillRectF(renderer_, &screen);
        drawLabel(name, screen, opacity);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    quad(nullptr, m, box, {0.f, 0.f, 1.f, 1.f}, kMissingFill, opacity * 0.8f);
    const Vec2 corners[4] = {m.apply({box.minX(), box.minY()}), m.apply({box.maxX(), box.minY()}),
                             m.apply({box.maxX(), box.maxY()}), m.apply({box.minX(), box.maxY()})};
    const SDL_FPoint outline[5] = {{corners[0].x, corners[0].y},
                                   {corners[1].x, corners[1].y},
                                   {corners[2].x, corners[2].y},
                                   {corners[3].x, corners[3].y},
                                   {corners[0].x, corners[0].y}};
    const SDL_Color edge = vertexColor({255, 255, 255}, opacity);
    SDL_SetRenderDrawColor(renderer_, edge.r, edge.g, edge.b, edge.a);
    SDL_RenderDrawLinesF(renderer_, outline, 5);
    const Rect bounds = m.applyToRect(box);
    drawLabel(name, {bounds.minX(), bounds.minY(), bounds.size.width, bounds.size.height}, opacity);
}

const SdlCanvas::Label* SdlCanvas::label(const std::string& text) {
    if (!font_ || text.empty()) return nullptr;
    if (auto it = labels_.find(text); it != labels_.end())
        return it->second.texture ? &it->second : nullptr;
    Label l;
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(font_, text.c_str(), {255, 255, 255, 255})) {
        l.texture = SDL_CreateTextureFromSurface(renderer_, s);
        l.width = s->w;
        l.height = s->h;
        SDL_FreeSurface(s);
    }
    if (l.texture) SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
    auto [it, added] = labels_.emplace(text, l);
    return it->second.texture ? &it->second : nullptr;
}

void SdlCanvas::drawLabel(const std::string& text, const SDL_FRect& screen, float opacity) {
    const Label* l = label(text);
    if (!l) return;
    // Full size when it fits, else shrunk to the box (never stretched, so it stays legible).
    const float room = std::max(1.f, screen.w - 6.f);  // a little margin inside the box
    const float fit = std::min(
        {1.f, room / static_cast<float>(l->width), screen.h / static_cast<float>(l->height)});
    const float w = static_cast<float>(l->width) * fit;
    const float h = static_cast<float>(l->height) * fit;
    const SDL_FRect dst{screen.x + (screen.w - w) / 2.f, screen.y + (screen.h - h) / 2.f, w, h};
    SDL_SetTextureAlphaMod(l->texture, vertexColor({}, opacity).a);
    SDL_RenderCopyF(renderer_, l->texture, nullptr, &dst);
}

void SdlCanvas::drawLabelledBox(const Rect& design, const std::string& text, Color3B fill,
                                float opacity) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    quad(nullptr, view_, design, {0.f, 0.f, 1.f, 1.f}, fill, opacity);
    const Rect r = view_.applyToRect(design);
    drawLabel(text, {r.minX(), r.minY(), r.size.width, r.size.height}, opacity);
}

void SdlCanvas::fillScreen(Color3B color, float opacity) {
    const SDL_Color c = vertexColor(color, opacity);
    if (c.a == 0) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    // Within the clip rectangle when there is a border, else the whole output.
    SDL_RenderFillRect(renderer_, nullptr);
}

}  // namespace engine::desktop
