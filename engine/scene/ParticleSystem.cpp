#include "engine/scene/ParticleSystem.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <unordered_set>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/TextureCache.h"

namespace engine {
namespace {
// The text between <tag> and </tag> after position `from`, or empty.
std::string_view elementAfter(std::string_view text, std::size_t from, std::size_t* end) {
    const auto open = text.find('<', from);
    if (open == std::string_view::npos) return {};
    const auto close = text.find('>', open);
    if (close == std::string_view::npos) return {};
    const auto stop = text.find("</", close);
    if (stop == std::string_view::npos) return {};
    *end = stop;
    return text.substr(close + 1, stop - close - 1);
}
}  // namespace

ParticleSettings ParticleSettings::fromPlist(std::string_view text) {
    ParticleSettings s;
    std::size_t pos = 0;
    int r = s.color.r, g = s.color.g, b = s.color.b;
    while ((pos = text.find("<key>", pos)) != std::string_view::npos) {
        const auto keyEnd = text.find("</key>", pos);
        if (keyEnd == std::string_view::npos) break;
        const std::string_view key = text.substr(pos + 5, keyEnd - pos - 5);
        std::size_t valueEnd = keyEnd + 6;
        const std::string value(elementAfter(text, keyEnd + 6, &valueEnd));
        const double v = std::atof(value.c_str());
        if (key == "maxParticles")
            s.maxParticles = std::max(1, static_cast<int>(v));
        else if (key == "duration")
            s.duration = v;
        else if (key == "particleLifespan")
            s.lifespan = std::max(0.05, v);
        else if (key == "speed")
            s.speed = static_cast<float>(v);
        else if (key == "speedVariance")
            s.speedVariance = static_cast<float>(v);
        else if (key == "angle")
            s.angle = static_cast<float>(v);
        else if (key == "angleVariance")
            s.angleVariance = static_cast<float>(v);
        else if (key == "startParticleSize")
            s.startSize = static_cast<float>(v);
        else if (key == "finishParticleSize")
            s.endSize = static_cast<float>(v);
        else if (key == "startColorRed")
            r = static_cast<int>(v * 255.0);
        else if (key == "startColorGreen")
            g = static_cast<int>(v * 255.0);
        else if (key == "startColorBlue")
            b = static_cast<int>(v * 255.0);
        else if (key == "textureFileName")
            s.texture = value;
        pos = valueEnd;
    }
    auto clampByte = [](int c) { return static_cast<std::uint8_t>(std::clamp(c, 0, 255)); };
    s.color = {clampByte(r), clampByte(g), clampByte(b)};
    return s;
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(std::string_view file) {
    ParticleSettings settings;
    if (auto text = FileUtils::instance().readText(file)) {
        settings = ParticleSettings::fromPlist(*text);
    } else {
        static std::unordered_set<std::string> reported;
        if (reported.emplace(file).second)
            log("PARTICLES: [%.*s] not found; using a plain emitter", static_cast<int>(file.size()),
                file.data());
    }
    auto p = create(settings);
    p->file_ = std::string(file);
    return p;
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(const ParticleSettings& settings) {
    auto p = std::make_shared<ParticleSystem>();
    p->settings_ = settings;
    if (!settings.texture.empty()) p->texture_ = TextureCache::instance().get(settings.texture);
    p->setAnchorPoint({0.5f, 0.5f});
    return p;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.0;
    emitDebt_ = 0.0;
    particles_.clear();
}

void ParticleSystem::stopSystem() {
    active_ = false;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

float ParticleSystem::random01() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::emitOne() {
    const double a = (settings_.angle + settings_.angleVariance * (random01() * 2.f - 1.f)) *
                     std::numbers::pi / 180.0;
    const float sp = settings_.speed + settings_.speedVariance * (random01() * 2.f - 1.f);
    particles_.push_back(
        {{0.f, 0.f},
         {static_cast<float>(std::cos(a)) * sp, static_cast<float>(std::sin(a)) * sp},
         0.0});
}

void ParticleSystem::update(double dt) {
    for (auto& p : particles_) {
        p.age += dt;
        p.pos = p.pos + p.vel * static_cast<float>(dt);
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= settings_.lifespan; });
    if (!active_) return;
    elapsed_ += dt;
    const double rate = settings_.maxParticles / settings_.lifespan;
    emitDebt_ += rate * dt;
    while (emitDebt_ >= 1.0 && static_cast<int>(particles_.size()) < settings_.maxParticles) {
        emitOne();
        emitDebt_ -= 1.0;
    }
    if (emitDebt_ > 1.0) emitDebt_ = 1.0;
    if (settings_.duration >= 0.0 && elapsed_ >= settings_.duration) active_ = false;
}

void ParticleSystem::draw(Canvas& canvas, const AffineTransform& world, float opacity) const {
    // Particles live in the emitter's own space, centred on its anchor.
    const Size cs = getContentSize();
    const Vec2 centre{cs.width * getAnchorPoint().x, cs.height * getAnchorPoint().y};
    for (const auto& p : particles_) {
        const double life = p.age / settings_.lifespan;
        const float size = static_cast<float>(settings_.startSize +
                                              (settings_.endSize - settings_.startSize) * life);
        const float alpha = opacity * static_cast<float>(1.0 - life);
        const Rect quad{centre.x + p.pos.x - size / 2, centre.y + p.pos.y - size / 2, size, size};
        if (texture_ && texture_->size.width > 0.f) {
            canvas.drawImage(texture_.get(), settings_.texture, world, quad, {0.f, 0.f, 1.f, 1.f},
                             settings_.color, alpha);
        } else {
            canvas.drawRect(world, quad, settings_.color, alpha);
        }
    }
}

}  // namespace engine
