// A simple particle emitter made from a ".plist" description: it emits while active, for
// `duration` seconds (-1: until stopped), and its particles fly and fade over their lifespan.
// Its random numbers are its own, so particles never disturb the game's random sequence.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

struct Texture;

struct ParticleSettings {
    int maxParticles = 40;
    double duration = -1.0;  // seconds of emission; -1 emits until stopped
    double lifespan = 0.8;   // seconds
    float speed = 120.f;     // design units per second
    float speedVariance = 40.f;
    float angle = 90.f;  // degrees, 0 = right, counter-clockwise
    float angleVariance = 180.f;
    float startSize = 24.f;
    float endSize = 4.f;
    Color3B color{255, 230, 120};
    std::string texture;  // image name, may be empty (drawn as squares)

    // Live particles of one emitter at most, and new ones in one update: a file asking for
    // millions would take gigabytes and seconds per frame.
    static constexpr int kMaxParticles = 2000;
    static constexpr int kMaxEmittedPerUpdate = 500;

    // Reads the keys it knows from a plist dictionary; unknown keys are ignored. A value that
    // is not a number this program can use (not a number, infinite, past a float's range)
    // gives the default settings, and `problem` says which key held what; a count above
    // kMaxParticles is capped, which `problem` also tells. `problem` stays empty otherwise.
    static ParticleSettings fromPlist(std::string_view text, std::string* problem = nullptr);
};

class ParticleSystem : public Node {
  public:
    // A missing or unreadable file, or one with a bad number, gives an emitter with default
    // settings (logged once, naming the file and the value).
    static std::shared_ptr<ParticleSystem> create(std::string_view file);
    static std::shared_ptr<ParticleSystem> create(const ParticleSettings& settings);

    void resetSystem();  // starts emitting afresh
    void stopSystem();   // stops emitting; live particles fade out
    bool isActive() const { return active_; }
    const std::string& getFile() const { return file_; }
    const ParticleSettings& settings() const { return settings_; }
    // The picture each particle is drawn with; null when drawn as squares.
    const Texture* getTexture() const { return texture_.get(); }
    std::size_t particleCount() const { return particles_.size(); }

    void onEnter() override;
    void update(double dt) override;
    void draw(Canvas& canvas, const AffineTransform& world, float opacity) const override;

  private:
    struct Particle {
        Vec2 pos, vel;
        double age = 0.0;
    };
    float random01();
    void emitOne();

    ParticleSettings settings_;
    std::string file_;
    std::shared_ptr<Texture> texture_;
    std::vector<Particle> particles_;
    bool active_ = true;
    double elapsed_ = 0.0;
    double emitDebt_ = 0.0;
    std::uint32_t seed_ = 12345u;
};

}  // namespace engine
