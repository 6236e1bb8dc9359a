// How the sound's layers are mixed, the same for every backend: spoken lines above the
// effects, the music under both, and a limiter on the sum, so that sounds playing together
// keep their headroom and never clip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::mix {

enum class Layer { Music, Effect, Voice };

// Each layer's gain on its sounds (0..1), before the headroom below.
struct Gains {
    float music = 0.6f;
    float effects = 0.5f;
    float voices = 1.f;
    // While a spoken line plays, effects are turned down once more by this.
    float effectsUnderVoice = 0.5f;
};
inline constexpr Gains kGains{};

// Everything is mixed at this fraction of full scale, so a sum of several loud sounds still
// fits; the limiter makes up the gain and holds the peaks under kCeiling.
inline constexpr float kHeadroom = 0.5f;
inline constexpr float kCeiling = 0.89f;  // of full scale: 1 dB below it
inline constexpr double kReleaseSeconds = 0.3;

float gainOf(Layer layer);

// Which files are spoken lines: any whose path holds one of these parts ("/speaking/").
// The game says so once at start; until then every effect counts as an effect.
void setVoiceFiles(std::vector<std::string> parts);
Layer layerOfEffect(std::string_view file);

// A peak limiter over interleaved 16-bit samples: multiplies by `makeUp`, and where that would
// pass the ceiling lowers the gain at once, letting it recover over the release time.
class Limiter {
  public:
    Limiter(int rate, int channels, float makeUp = 1.f / kHeadroom);
    void process(std::int16_t* samples, std::size_t frames);
    float gain() const { return gain_; }

  private:
    int channels_;
    float makeUp_;
    float gain_ = 1.f;
    float release_;  // per frame: how much of the way back to 1 the gain goes
};

}  // namespace engine::mix
