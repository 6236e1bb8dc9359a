/*
 * Reads emitter settings from a plist text, then emits, ages and draws particles by them. A file
 * that is missing or holds an unusable number still gives a working emitter with default settings.
 * Entering the stage registers the system for updates; each update moves the live particles, drops
 * the expired ones and, while the system is active, emits new ones up to the limit. Drawing
 * derives size and fade from a particle's age and changes nothing.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <unordered_set>

#include "engine/assets/FileUtils.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/TextureCache.h"

namespace engine {
namespace {
// The text between <tag> and </tag> after position `from`, or empty.
std::string_view elementAfter(std::string_view text, std::size_t from, std::size_t* end) {
    // The tag's name is not checked; whichever element comes next gives the value. The end
    // position is written only on success, so the caller's fallback stands otherwise.
    const auto open = text.find('<', from);
    if (open == std::string_view::npos) return {};
    const auto close = text.find('>', open);
    if (close == std::string_view::npos) return {};
    const auto stop = text.find("</", close);
    if (stop == std::string_view::npos) return {};
    *end = stop;
    return text.substr(close + 1, stop - close - 1);
}

// The value as a number, or nothing when it is not wholly one or not finite.
std::optional<double> plistNumber(const std::string& value) {
    const char* begin = value.c_str();
    while (std::isspace(static_cast<unsigned char>(*begin))) ++begin;
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin) return std::nullopt;
    while (std::isspace(static_cast<unsigned char>(*end))) ++end;
    // Trailing text as in 12px is refused, and so are inf, nan and 1e999, which strtod reads as
    // values that are not finite.
    if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The text as one line of reasonable length, for a log line.
std::string shown(std::string_view value) {
    std::string out;
    for (char c : value.substr(0, 40))
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    if (value.size() > 40) out += "...";
    return out;
}
}  // namespace

// One unusable number discards the whole file: the defaults come back, texture included, and the
// problem names the first such value. A maxParticles over the limit is only capped, and is
// reported when nothing worse was found.
ParticleSettings ParticleSettings::fromPlist(std::string_view text, std::string* problem) {
    ParticleSettings s;
    std::string unusable;  // the first value that spoils the file
    std::string capped;
    std::size_t pos = 0;
    // The channels start from the default colour, so a file that names only some of them keeps the
    // rest.
    int r = s.color.r, g = s.color.g, b = s.color.b;
    // Out of range values are clamped and fractions cut off: 0.5 gives 127.
    auto channel = [](double c) { return static_cast<int>(std::clamp(c, 0.0, 1.0) * 255.0); };
    while ((pos = text.find("<key>", pos)) != std::string_view::npos) {
        const auto keyEnd = text.find("</key>", pos);
        if (keyEnd == std::string_view::npos) break;
        const std::string_view key = text.substr(pos + 5, keyEnd - pos - 5);
        std::size_t valueEnd = keyEnd + 6;
        const std::string value(elementAfter(text, keyEnd + 6, &valueEnd));
        pos = valueEnd;
        if (key == "textureFileName") {
            s.texture = value;
            continue;
        }
        static constexpr std::string_view numeric[] = {
            "maxParticles",       "duration",      "particleLifespan", "speed",
            "speedVariance",      "angle",         "angleVariance",    "startParticleSize",
            "finishParticleSize", "startColorRed", "startColorGreen",  "startColorBlue"};
        if (std::find(std::begin(numeric), std::end(numeric), key) == std::end(numeric)) continue;
        const auto number = plistNumber(value);
        const bool isFloat = key != "maxParticles" && key != "duration" &&
                             key != "particleLifespan" && key.rfind("startColor", 0) != 0;
        if (!number || (isFloat && std::fabs(*number) > FLT_MAX)) {
            if (unusable.empty())
                unusable = "\"" + std::string(key) + "\" is \"" + shown(value) +
                           "\", not a number this program can use; using a plain emitter";
            continue;
        }
        const double v = *number;
        if (key == "maxParticles") {
            if (v > kMaxParticles)
                capped = "\"maxParticles\" " + shown(value) + " is over the limit of " +
                         std::to_string(kMaxParticles) + "; using " + std::to_string(kMaxParticles);
            // Clamped while still a double, so the cast to int cannot overflow; 0 becomes 1.
            s.maxParticles = static_cast<int>(std::clamp(v, 1.0, double{kMaxParticles}));
        } else if (key == "duration") {
            s.duration = v;
        } else if (key == "particleLifespan") {
            // The emission rate and the fade divide by the lifespan, so it is kept above zero.
            s.lifespan = std::max(0.05, v);
        } else if (key == "speed") {
            s.speed = static_cast<float>(v);
        } else if (key == "speedVariance") {
            s.speedVariance = static_cast<float>(v);
        } else if (key == "angle") {
            s.angle = static_cast<float>(v);
        } else if (key == "angleVariance") {
            s.angleVariance = static_cast<float>(v);
        } else if (key == "startParticleSize") {
            s.startSize = static_cast<float>(v);
        } else if (key == "finishParticleSize") {
            s.endSize = static_cast<float>(v);
        } else if (key == "startColorRed") {
            r = channel(v);
        } else if (key == "startColorGreen") {
            g = channel(v);
        } else {
            b = channel(v);
        }
    }
    if (problem) *problem = unusable.empty() ? capped : unusable;
    if (!unusable.empty()) return ParticleSettings{};
    s.color = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
               static_cast<std::uint8_t>(b)};
    return s;
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(std::string_view file) {
    ParticleSettings settings;
    // Names already logged: a file is reported once however many emitters use it, and missing and
    // unusable files share the set.
    auto& reported = context().sceneGraph.reportedParticles;
    if (auto text = FileUtils::instance().readText(file)) {
        std::string problem;
        settings = ParticleSettings::fromPlist(*text, &problem);
        if (!problem.empty() && reported.emplace(file).second)
            log("PARTICLES: [%.*s] %s", static_cast<int>(file.size()), file.data(),
                problem.c_str());
    } else if (reported.emplace(file).second) {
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
    // draw puts the emission point at the anchor, and the node's transform puts the anchor on the
    // position, so particles start at the position whatever the content size.
    p->setAnchorPoint({0.5f, 0.5f});
    return p;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.0;
    emitDebt_ = 0.0;
    particles_.clear();
    lookChanged();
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
    // The low bits of such a generator repeat quickly, so they are dropped. With a 32-bit seed 24
    // bits remain, which a float holds exactly, so the result can be 0 but never 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::emitOne() {
    // The random part runs from -1 up to 1, so angle 90 with variance 10 gives 80 to 100 degrees.
    const double a = (settings_.angle + settings_.angleVariance * (random01() * 2.f - 1.f)) *
                     std::numbers::pi / 180.0;
    const float sp = settings_.speed + settings_.speedVariance * (random01() * 2.f - 1.f);
    particles_.push_back(
        {{0.f, 0.f},
         {static_cast<float>(std::cos(a)) * sp, static_cast<float>(std::sin(a)) * sp},
         0.0});
}

void ParticleSystem::update(double dt) {
    // Tested before the expired particles go, so the update that removes the last one is also
    // marked as a change.
    if (!particles_.empty() || active_) lookChanged();
    for (auto& p : particles_) {
        p.age += dt;
        p.pos = p.pos + p.vel * static_cast<float>(dt);
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= settings_.lifespan; });
    if (!active_) return;
    elapsed_ += dt;
    // At this rate births balance deaths when the system is full. A limit of 100 and a lifespan of
    // 2 give 50 per unit of time; a dt of 0.05 owes 2.5, so two are emitted and 0.5 is carried
    // over.
    const double rate = settings_.maxParticles / settings_.lifespan;
    emitDebt_ += rate * dt;
    for (int emitted = 0; emitDebt_ >= 1.0 && emitted < ParticleSettings::kMaxEmittedPerUpdate &&
                          static_cast<int>(particles_.size()) < settings_.maxParticles;
         ++emitted) {
        emitOne();
        emitDebt_ -= 1.0;
    }
    // Whatever a full system or the cap per update left owing is cut to one particle, so no burst
    // follows when room appears.
    if (emitDebt_ > 1.0) emitDebt_ = 1.0;
    // A negative duration never ends. With 0 the system stops after its first update, which has
    // already emitted what it owed.
    if (settings_.duration >= 0.0 && elapsed_ >= settings_.duration) active_ = false;
}

void ParticleSystem::draw(Canvas& canvas, const AffineTransform& world, float opacity) const {
    // Particles live in the emitter's own space, centred on its anchor.
    const Size cs = getContentSize();
    const Vec2 centre{cs.width * getAnchorPoint().x, cs.height * getAnchorPoint().y};
    for (const auto& p : particles_) {
        // update drops particles that reach the lifespan, so life stays below 1. With sizes 20 to
        // 10, lifespan 2 and age 0.5, life is 0.25, the size 17.5 and the alpha three quarters of
        // the opacity.
        const double life = p.age / settings_.lifespan;
        const float size = static_cast<float>(settings_.startSize +
                                              (settings_.endSize - settings_.startSize) * life);
        const float alpha = opacity * static_cast<float>(1.0 - life);
        const Rect quad{centre.x + p.pos.x - size / 2, centre.y + p.pos.y - size / 2, size, size};
        // Without a usable picture each particle is a plain rectangle, where drawImage would put a
        // labelled box on every one.
        if (texture_ && texture_->size.width > 0.f) {
            canvas.drawImage(texture_.get(), settings_.texture, world, quad, {0.f, 0.f, 1.f, 1.f},
                             settings_.color, alpha);
        } else {
            canvas.drawRect(world, quad, settings_.color, alpha);
        }
    }
}

}  // namespace engine
